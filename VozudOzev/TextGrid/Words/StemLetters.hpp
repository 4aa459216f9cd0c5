#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// A glyph drawn as one upright stem inside a word is read "I", "l" or "1" by the letters round
// it, which mislead in names joined in capitals ("TransactionId" read "Transactionld") and
// in values ("pat1" read "patl"). Where the neighbours leave no doubt ("XIC", "value", "179"),
// the page shows what each stem looks like in its face; a stem read otherwise that is drawn
// exactly like the stems of one kind, where the page draws those of its own reading otherwise,
// takes their reading. Faces that draw two of them alike give no answer and change nothing.
// Where no sure stem is drawn like it, a stem inside a word that its neighbours leave open is
// read "I" or "l" by its height, where the face sets its capitals' height clearly below its
// ascenders' ("GtkTreeIter" read "GtkTreelter").
struct StemLetters {
    struct Tuning : WordGlyphs::Look {
        double maxSizeDifference = 0.4; // px two stems' heights (their faint ends counted) may differ by
        double ends = 0.15;            // of its height looked at above and below a stem for its faint ends
        double maxWidthDifference = 1; // px their widths may differ by
        double maxDifference = 0.25;   // px per row of height their outlines may differ by
        double maxWidth = 0.6;         // of its height a stem's ink is wide at most
        double nearSize = 0.2;         // of its height within which the reading's own stems are compared
        double minReadings = 2;        // stems sure by their neighbours that show a picture's reading
        double minDigitHeight = 10;    // px a stem read a letter stands at least to be read a one
        double confidence = 0.5;       // a word read again here is never surer than this
        double strokeSlack = 1;        // px a glyph's upright stroke may fall short of its ink and measure its height
        double minHeightGap = 0.3;     // px the ascenders stand above the capitals, at least, for heights to tell them
        double maxWeightDifference = 1; // px the strokes measuring a stem's height may be heavier or lighter
        double maxGapShare = 0.1;      // of the capitals' height the ascenders stand above them, at most
        double maxSpread = 0.25;       // of that gap glyphs of one height stand from each other, at most
        double heightShare = 0.2;      // of that gap a stem stands from their height at most to be read as theirs

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"maxSizeDifference", &Tuning::maxSizeDifference},
                                                                  {"ends", &Tuning::ends},
                                                                  {"maxWidthDifference", &Tuning::maxWidthDifference},
                                                                  {"maxDifference", &Tuning::maxDifference},
                                                                  {"maxWidth", &Tuning::maxWidth},
                                                                  {"nearSize", &Tuning::nearSize},
                                                                  {"minReadings", &Tuning::minReadings},
                                                                  {"minDigitHeight", &Tuning::minDigitHeight},
                                                                  {"confidence", &Tuning::confidence},
                                                                  {"strokeSlack", &Tuning::strokeSlack},
                                                                  {"minHeightGap", &Tuning::minHeightGap},
                                                                  {"maxWeightDifference", &Tuning::maxWeightDifference},
                                                                  {"maxGapShare", &Tuning::maxGapShare},
                                                                  {"maxSpread", &Tuning::maxSpread},
                                                                  {"heightShare", &Tuning::heightShare}}));
        }
    };

    // The reading the neighbours of the stem at `at` of `text` leave no doubt of ("XIC": I,
    // "value": l, "179": 1), or 0.
    static char32_t sureByNeighbours(const std::u32string& text, size_t at);

    // The lines' stems read again as the sure stems drawn alike with them; the rewritten words'
    // boxes go to `changed` (the cells are flagged). `h` is the text height. Returns how many
    // words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                    const Tuning& tuning);
};

}  // namespace VozudOzev
