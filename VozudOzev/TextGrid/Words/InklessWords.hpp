#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <vector>

namespace VozudOzev {

// The reading now and then puts a mark ("_", "__") in a blank between two phrases, where
// the page shows no ink at all; in a table it runs on the cell beside it ("_ the proxy
// password"). A word of marks only whose box is flat page is no text, on a page whose other
// words show their ink where the reading put them.
struct InklessWords {
    struct Params {
        double minContrast = 24;  // grey levels: a box whose strongest difference from its page is under this holds no ink
        double minSize = 2;       // pixels: boxes narrower or lower tell nothing of their ink
        double inkedShare = 0.8;  // of the page's words of letters or digits, at least, showing ink where read

        static auto fields()
        {
            return std::to_array<PassField<Params>>({{"minContrast", &Params::minContrast},
                                                     {"minSize", &Params::minSize},
                                                     {"inkedShare", &Params::inkedShare}});
        }
    };

    // Takes such words out of the lines (lines left empty go) and returns their boxes.
    static std::vector<BBox> remove(std::vector<OCRLine>& lines, const Image& image, const Params& params);
};

}  // namespace VozudOzev
