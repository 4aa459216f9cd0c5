#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// A column rule drawn tight against a cell's text is read with the word beside it, often as
// one more character of any shape the rule's corner suggests ("Jat least", "\value",
// "[Filter", "710557"). Such a word's box takes the rule in, and beside the rule its ink
// holds fewer glyphs than the reading has characters. The word is read again without the
// rule's ink; when that reading is the word less its character at the rule, the character
// was the rule's and goes, the word marked rewritten. A word read unsure with the rule as a
// bar may have its letters garbled beside it ("|INsEar"): read again without the rule, as
// many glyphs as it has replace them, the word marked rewritten.
struct RuleGlyphs {
    // Reads an image of a word alone; nothing when nothing is read.
    using Reader = std::function<std::optional<std::string>(const Image&)>;

    struct Params {
        double reach = 0.3;   // text heights from the word's box edge a rule's ink may stand
        double onRule = 1;    // pixels past the rule's column the box may stop and still take it in
        double margin = 0.3;  // of the word's ink height, kept above and below it in the crop read again
        double past = 0.1;       // of the word's ink height, a rule's ink runs past it above and below ...
        double pastFloor = 2;    // ... and at least these pixels
        double thickness = 0.4;  // of the word's ink height, a rule is at most as thick
        double unsure = 0.5;     // a word read with the rule as a bar and less sure is read again beside it

        static auto fields()
        {
            return std::to_array<PassField<Params>>(
                {{"reach", &Params::reach},
                 {"onRule", &Params::onRule},
                 {"margin", &Params::margin},
                 {"past", &Params::past},
                 {"pastFloor", &Params::pastFloor},
                 {"thickness", &Params::thickness},
                 {"unsure", &Params::unsure}});
        }
    };

    // The part of the word beside a rule that its box takes in at its start (atStart; its end
    // otherwise), without the rule's ink: nothing when no rule stands there or the ink
    // beside it holds no fewer glyphs than the word's `letters` (h the text height).
    static std::optional<BBox> besideRule(const Image& image, const BBox& word, size_t letters, bool atStart,
                                          double h, const Params& p);

    // Each such word read again beside its rule; where the reading is the word less its
    // character at the rule, that character goes. Returns how many words changed.
    static int reread(std::vector<OCRLine>& lines, const Image& image, double h, const Reader& read,
                      const Params& p);
};

}  // namespace VozudOzev
