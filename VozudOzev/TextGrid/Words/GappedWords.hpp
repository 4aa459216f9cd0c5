#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// The page's reading runs short figures standing in columns of their own into one word
// ("3.0" for "3", "0" under two headers; "700" over three narrow columns): the blank
// between them is a column gap, wider than any word space or letter gap. Such a word's
// ink is cut at those blanks and each piece read again alone; the word becomes the pieces,
// marked rewritten where their characters are not the word's.
struct GappedWords {
    // Reads the image's box alone; nothing when nothing is read.
    using Reader = std::function<std::optional<std::string>(const BBox&)>;

    struct Params {
        // Of the text height a blank inside a word is wide, at least: a word space is about
        // a third of it and tabular figures leave a narrow "1" less than half.
        double minBlank = 1.0;

        static auto fields() { return std::to_array<PassField<Params>>({{"minBlank", &Params::minBlank}}); }
    };

    // Each word whose ink shows such a blank, its pieces all read again, is parted into
    // them; h is the median word height. Returns how many words were parted.
    static int part(std::vector<OCRLine>& lines, const Image& image, double h, const Reader& read,
                    const Params& p);
};

}  // namespace VozudOzev
