#pragma once

#include "VozudOzev/Platform/LightShades.hpp"
#include "VozudOzev/Platform/MonospaceCells.hpp"
#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/TextRecognizer.hpp"

#include <memory>
#include <string>
#include <vector>

namespace VozudOzev {

class PageReadings;
class TesseractPool;

// The text recogniser over Tesseract 5 (LSTM). The page is prepared before recognition
// (PreparedPage); boxes are reported in the given image's space. Failures throw
// TextRecognitionError.
class TesseractRecognizer final : public TextRecognizer {
public:
    struct Tuning {
        int pageSegMode = 6;             // one uniform block: keeps lone short numbers
        bool removeRules = true;
        // A long thin run of ink is glyphs run together, not a line, when more than 1 -
        // ruleEvenShare of it lies in at least rulePalePieces pieces paler than ruleEvenness
        // times its darkest tenth (PreparedPage); ruleEvenness 0: every such run is a line.
        double ruleEvenness = 0.5;
        double ruleEvenShare = 0.9;
        int rulePalePieces = 4;
        bool invertDark = true;
        // A lighter shade covering this share of the commonest one is the page (PreparedPage);
        // 0: the commonest shade is.
        double paperShare = 0.5;
        // Light shaded cells made background (LightShades): always, or on a page where one
        // shade covers shadedShare of what the paper does (0: never).
        bool flattenShades = false;
        double shadedShare = 0.5;
        LightShades::Tuning shades;
        double targetGlyphHeight = 20;   // enlarge until the median glyph is about this tall
        double maxUpscale = 3;
        // Enlarged no further than this many pixels: a full-screen capture of small text
        // read at three times its size took well over twice as long as at its own.
        double maxEnlargedPixels = 4'000'000;
        double splitGapFactor = 1.5;     // a gap wider than this many line heights splits a line
        std::string dataPath;            // empty: Tesseract's own default
        MonospaceCells::Tuning cells;    // spaces in monospace runs by character cells
        // Background put round a page whose ink reaches its edge, and at a band's cut edges.
        int edgeMargin = 12;
        PageBands::Tuning bands;         // a tall page read in bands side by side
        // Readings of prepared pages kept to answer the same page again (PageReadings), up to
        // this many prepared pixels: a few pages' worth.
        double keptReadingPixels = 16'000'000;
        // A word at the page's top or bottom row under this share of the word height is a
        // sliver of a line the edge cuts through: no sign of the page's language.
        double edgeSliverShare = 0.5;
    };

    TesseractRecognizer();
    explicit TesseractRecognizer(Tuning tuning);

    std::vector<TextObservation> perform(const Image& image, const RecognitionRequest& request) const override;

    // How much the page is enlarged before recognition.
    static double preparationScale(const Image& image, const Tuning& tuning);

    // Tesseract's language string for a list of BCP-47 tags, by primary subtag.
    static std::string languageString(const std::vector<std::string>& languages);

    const Tuning& tuning() const { return tuning_; }

private:
    Tuning tuning_;
    std::shared_ptr<TesseractPool> pool_;  // idle Tesseract instances, lent to one call at a time
    std::shared_ptr<PageReadings> readings_;
};

}  // namespace VozudOzev
