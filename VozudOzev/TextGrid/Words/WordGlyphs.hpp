#pragma once

#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <optional>

#include <vector>

namespace VozudOzev {

// The glyphs of a word's ink, left to right: its connected strokes, those that share most of
// their columns taken together (a dot over its stem; italic neighbours only lean into each
// other's columns). Ink running on out of the looked-at box on the left, top or foot, or
// taller than text, is a table's rule or the line above or below, no glyph of the word.
struct WordGlyphs {
    struct Glyph {
        int x0 = 0;
        int x1 = 0;  // exclusive, image pixels
        int y0 = 0;
        int y1 = 0;  // exclusive
    };

    // How a word's box is looked at for its glyphs (the passes reading a glyph of a word take
    // these with their own tuning).
    struct Look {
        double inkShare = 0.4;   // of the strongest contrast: ink
        double reach = 0.3;      // of the word's height looked at above and below its box ...
        double side = 2;         // ... and pixels beside it
        double sameGlyph = 0.5;  // of the narrower one's columns two strokes share: one glyph
        double maxGlyph = 1.5;   // text heights: taller ink is a rule

        // These fields by name, in the parameters `Tuning` of a pass built on them.
        template <class Tuning>
        static auto fields()
        {
            return std::to_array<PassField<Tuning>>({{"inkShare", &Tuning::inkShare},
                                                     {"reach", &Tuning::reach},
                                                     {"side", &Tuning::side},
                                                     {"sameGlyph", &Tuning::sameGlyph},
                                                     {"maxGlyph", &Tuning::maxGlyph}});
        }
    };

    // The box looked at round a word's box.
    static BBox around(const BBox& word, const Look& look);

    // The ink in the box looked at round `word` and its glyphs; no glyphs where there is no
    // ink. `h` is the text height.
    struct Seen {
        InkMask mask;
        std::vector<Glyph> glyphs;
    };
    static Seen seen(const Image& image, const BBox& word, double h, const Look& look);

    // The glyphs of the ink in `mask` (a word's box with some room round it); `h` is the text
    // height, `sameGlyph` the share of the narrower one's columns two strokes share to be one
    // glyph, `maxGlyph` the text heights a glyph is tall at most.
    static std::vector<Glyph> of(const InkMask& mask, double h, double sameGlyph, double maxGlyph);

    // The word's last mark: of the small strokes (at most `maxWidth` px wide) inside its last
    // glyph (which holds the letter before too when a mark touches it), the one standing
    // lowest, at the glyph's right; none when ink goes on to the right of it.
    static std::optional<Glyph> lastMark(const InkMask& mask, const Glyph& last, double maxWidth);
};

}  // namespace VozudOzev
