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

// A note mark set small and raised after a word ("decimal[a]", "Total*", a linked "[2]")
// is read at the word's scale, where its brackets pass for "l" or "I" and its letter for
// anything, and it spoils the letters' reading too. Such a word is read again in two
// pieces, the letters alone and the mark alone, each enlarged at its own scale; the word
// then reads as its ink shows, and is flagged.
struct RaisedMarks {
    // Reads an image of a word alone; nothing when nothing is read.
    using Reader = std::function<std::optional<std::string>(const Image&)>;

    struct Params {
        double clear = 0.2;       // of the letters' height: the mark's foot above their baseline
        double topReach = 0.25;   // of the letters' height: the mark's top at most this below theirs
        double maxHeight = 1.5;   // of the letters' height: a smaller font, its brackets may be taller
        double maxWidth = 2.0;    // of the letters' height: wider is text, not a mark
        double minLetterHeight = 6;  // pixels: letters smaller tell no baseline

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"clear", &Params::clear},
                                                     {"topReach", &Params::topReach},
                                                     {"maxHeight", &Params::maxHeight},
                                                     {"maxWidth", &Params::maxWidth},
                                                     {"minLetterHeight", &Params::minLetterHeight}});
        }
    };

    // Where a word's ink ends in a raised small mark: its columns and rows within the image.
    struct Mark {
        int x0 = 0, x1 = 0;  // [x0, x1)
        int y0 = 0, y1 = 0;  // [y0, y1), without a link's underline
        int baseline = 0;    // the letters' foot row
        int top = 0;         // the letters' top row
        int letters = 0;     // the first column of the letters: a cell's bar before them left out
        bool bar = false;    // a bar stands before the letters
        // An upright stroke as tall as the mark at its start or end, apart from the rest:
        // a bracket, which the reading must give as one.
        bool opens = false, closes = false;
    };

    // The raised mark that ends the word's ink, or nothing.
    static std::optional<Mark> find(const Image& image, const BBox& word, const Params& p);

    // Each word ending in a raised mark read again in its two pieces; where the mark reads
    // as a note mark (its brackets as brackets where its ink shows them) and the word so
    // differs, that reading replaces the word's text, the word marked rewritten. Returns how
    // many words changed.
    static int reread(std::vector<OCRLine>& lines, const Image& image, const Reader& read, const Params& p);
};

}  // namespace VozudOzev
