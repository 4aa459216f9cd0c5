#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace VozudOzev {

// A tilde opening a word of code ("~sregex_section", "~i") is a short wave at mid-height that
// the reading takes for a hyphen, or, beside a table's rule, for a letter ("Mi", "ji"); a
// word read again by itself loses the glyph's own box, so the check on the reading's boxes
// never sees it. The word's first glyph is looked at on the page: where its ink is drawn as
// a tilde (one stroke that waves), the character the reading gave it is a tilde.
struct TildeGlyphs {
    struct Tuning : WordGlyphs::Look {
        double minWave = 1;     // pixels the stroke's middle rises and falls (a row in small type)
        double maxHeight = 0.35; // of the text height a tilde's ink is tall, at most
        double inset = 0.2;     // of the word's height the tilde's middle stands inside its box's top and foot

        static auto fields()
        {
            return joinedFields(WordGlyphs::Look::fields<Tuning>(),
                                std::to_array<PassField<Tuning>>({{"minWave", &Tuning::minWave},
                                                                  {"maxHeight", &Tuning::maxHeight},
                                                                  {"inset", &Tuning::inset}}));
        }
    };

    // The lines with the first character of each word read as a tilde where the word's first
    // glyph is drawn as one: a dash read for it always, another character but a digit only
    // where the word's glyphs stand apart one for each character. The words' boxes go to `changed`
    // (the cells are flagged). `grey` is the page's grey (image.grey()), `h` the text height.
    // Returns how many words changed.
    static int read(std::vector<OCRLine>& lines, const Image& image, const std::vector<std::uint8_t>& grey, double h,
                    std::vector<BBox>& changed, const Tuning& tuning);
};

}  // namespace VozudOzev
