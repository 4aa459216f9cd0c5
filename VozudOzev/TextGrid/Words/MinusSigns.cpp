/*
 * Restores the minus sign in table cells whose numbers start with a hyphen. restore finds a hyphen
 * before a digit, after any spaces, parentheses or dollar signs. minusInk then reads the ink of
 * the padded cell box, sizes the digits from their tall blobs, and requires the leftmost blob to
 * be a thin level bar that wide.
 */
#include "VozudOzev/TextGrid/Words/MinusSigns.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Repair/CellInk.hpp"

#include <algorithm>
#include <optional>

namespace VozudOzev {

namespace {

// The byte where the number's hyphen stands: "-4.2", "(-4.2)", "$-4"; nothing otherwise.
std::optional<size_t> leadingHyphen(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '(' || text[i] == '$'))
        ++i;
    if (i + 1 < text.size() && text[i] == '-' && text[i + 1] >= '0' && text[i + 1] <= '9')
        return i;
    return std::nullopt;
}

// Whether the first ink of the cell is a level bar at the digits' middle at least
// minusFrom of their height wide.
bool minusInk(const Image& image, const BBox& box, const MinusSigns::Tuning& t)
{
    const double pad = std::max(2.0, t.padInHeights * box.h);
    const CellInk::Inside inside =
        CellInk::inside(image, {box.x - pad, box.y - pad, box.w + 2 * pad, box.h + 2 * pad}, CellInk::Rules::removed);
    int tallest = 0;
    for (const CellInk::Blob& b : inside.blobs)
        if (!b.touchesEdge)
            tallest = std::max(tallest, b.height());
    // A glyph under five pixels tall is too little ink to measure a bar against.
    if (tallest < 5)
        return false;
    std::vector<double> tops, bottoms;
    // Only blobs at least glyphShare of the tallest count, so a low bar or dot does not set the
    // digits' band.
    for (const CellInk::Blob& b : inside.blobs)
        if (!b.touchesEdge && b.height() >= t.glyphShare * tallest) {
            tops.push_back(b.y0);
            bottoms.push_back(b.y1);
        }
    if (tops.size() < 2)
        return false;
    const double top = upperMedian(tops);
    const double h = upperMedian(bottoms) - top + 1;
    const CellInk::Blob* first = nullptr;
    for (const CellInk::Blob& b : inside.blobs)
        if (!b.touchesEdge && (!first || b.x0 < first->x0))
            first = &b;
    if (!first)
        return false;
    const double mid = (first->y0 + first->y1) / 2.0;
    // With h of 12 and the default tuning, the bar may be at most 3 pixels thick and must be at
    // least 1.5 times that long and 8.4 wide, with its middle between top + 3.6 and top + 9.
    return first->height() <= std::max(2.0, t.barThickness * h) && first->width() >= t.barLength * first->height() &&
           mid >= top + 0.3 * h && mid <= top + 0.75 * h && first->width() >= t.minusFrom * h;
}

}  // namespace

int MinusSigns::restore(Table& table, const Image& image, const Tuning& tuning)
{
    int changed = 0;
    for (Cell& c : table.cells) {
        const std::optional<size_t> at = leadingHyphen(c.text);
        // Cells without a box are skipped, since there is no ink to measure.
        if (!at || !c.bbox || !minusInk(image, *c.bbox, tuning))
            continue;
        // Only the hyphen's byte is swapped, so any prefix and the digits stay as read.
        c.text.replace(*at, 1, "\u2212");
        ++changed;
    }
    return changed;
}

}  // namespace VozudOzev
