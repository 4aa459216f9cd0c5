#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <vector>

namespace VozudOzev {

// A capture's top or bottom edge cutting through a line of text: the caption over the
// table or the note under it, of which only a sliver is in the picture. What the reading
// makes of a sliver is no row of the table.
struct ClippedLines {
    struct Settings {
        double near = 0.5;         // the line's box starts this many text heights from the edge, at most
        double shownShare = 0.9;   // and its ink shows less than this share of the text height
        int minEdgeInk = 2;        // ink pixels on the edge's pixel row under the line, at least
        double maxEdgeCover = 0.6;  // and no unbroken run over this share of its width (a rule along the edge is no text)
        int minPieces = 3;          // ink over more than that share: in this many pieces at least (letters cut through)
    };

    // Takes the lines the edge cuts out of lines, text heights being the median word
    // height. Returns how many lines were taken out.
    static int remove(std::vector<OCRLine>& lines, const Image& image, const Settings& settings);
    // The same with the default settings.
    static int remove(std::vector<OCRLine>& lines, const Image& image);

    // Whether box, at the image's top or bottom edge, holds only a sliver of text the edge
    // cuts through, text height h: a line read there would be taken out.
    static bool cutByEdge(const Image& image, const BBox& box, double h, const Settings& settings);
};

}  // namespace VozudOzev
