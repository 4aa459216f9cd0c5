#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace VozudOzev {

// Which pixels of a small box are ink, on light or dark pages alike: the box's most common
// grey is the page, and ink is what stands out from it by a good part of the strongest
// contrast there (antialiased strokes, a faint dot inside a zero, count as ink).
struct InkMask {
    int x0 = 0;  // the box clamped to the image, in image pixels
    int y0 = 0;
    int width = 0;
    int height = 0;
    int contrast = 0;       // the strongest difference from the page in the box
    std::vector<bool> ink;  // width * height, row after row

    static InkMask of(const Image& image, const BBox& box, double share = 0.3);
    // The same over a grey page (width * height bytes) whose page grey is known.
    static InkMask of(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& box, int page,
                      double share);

    // The strongest difference from the page grey over the pixels [x0, x1) x [y0, y1) of a grey
    // page `width` pixels wide (0 over an empty rectangle).
    static int contrastIn(const std::vector<std::uint8_t>& grey, int width, int page, int x0, int y0, int x1,
                          int y1);

    // The page grey of a small box's greys: the middle of the commonest band of eight levels
    // (the lowest band of a tie), so the noise of a flat page does not split its vote.
    static int commonestGrey(const std::vector<std::uint8_t>& grey);

    bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Ink pixels in the row y (mask coordinates).
    int rowCount(int y) const;

    // The runs of inked columns, each [from, to) in image pixels, left to right; rows with ink
    // in lineShare of the width or more (a rule drawn through the box) count for none.
    struct ColumnRun {
        int from = 0;
        int to = 0;
    };
    std::vector<ColumnRun> columnRuns(std::optional<double> lineShare = std::nullopt) const;

    // The 8-connected ink components, each as its bounding box in mask coordinates and its size.
    struct Component {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
        int pixels = 0;
    };
    std::vector<Component> components() const;
};

}  // namespace VozudOzev
