#include "VozudOzev/TextGrid/Words/ClippedLines.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

// Whether the edge row of the mask (its first row at the top, its last at the bottom) holds
// a few ink pixels, not a rule, and the ink reaches less than shown pixels in from it.
bool cut(const InkMask& m, bool top, double shown, const ClippedLines::Settings& settings)
{
    if (m.empty() || m.height < 2)
        return false;
    const int edge = top ? 0 : m.height - 1;
    const int onEdge = m.rowCount(edge);
    // A rule runs on unbroken. Ink over most of the row is text only in pieces: bold
    // letters cut through.
    int run = 0;
    int longest = 0;
    int pieces = 0;
    for (int x = 0; x < m.width; ++x) {
        pieces += m.at(x, edge) && run == 0 ? 1 : 0;
        run = m.at(x, edge) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    if (onEdge < settings.minEdgeInk || longest > settings.maxEdgeCover * m.width ||
        (onEdge > settings.maxEdgeCover * m.width && pieces < settings.minPieces))
        return false;
    // The ink's reach from the edge: its farthest row (an accent touching the edge stands
    // apart from its letter, whose ink reaches on).
    int reach = 0;
    for (int k = 0; k < m.height; ++k)
        if (m.rowCount(top ? k : m.height - 1 - k) > 0)
            reach = k + 1;
    return reach < shown;
}

}  // namespace

int ClippedLines::remove(std::vector<OCRLine>& lines, const Image& image, const Settings& settings)
{
    std::vector<double> heights;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            heights.push_back(w.bbox.h);
    const double h = upperMedian(std::move(heights));
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    const size_t before = lines.size();
    std::erase_if(lines,
                  [&](const OCRLine& line) { return !line.words.empty() && cutByEdge(image, line.bbox, h, settings); });
    return static_cast<int>(before - lines.size());
}

bool ClippedLines::cutByEdge(const Image& image, const BBox& b, double h, const Settings& settings)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h) || !std::isfinite(b.y) || !std::isfinite(b.h))
        return false;
    const double H = image.height;
    const bool top = b.y <= settings.near * h;
    const bool bottom = b.maxY() >= H - settings.near * h;
    if (top == bottom)
        return false;
    const BBox box = top ? BBox{b.x, 0, b.w, std::max(0.0, b.maxY())} : BBox{b.x, b.y, b.w, H - b.y};
    return cut(InkMask::of(image, box), top, settings.shownShare * h, settings);
}

int ClippedLines::remove(std::vector<OCRLine>& lines, const Image& image)
{
    return remove(lines, image, Settings{});
}

}  // namespace VozudOzev
