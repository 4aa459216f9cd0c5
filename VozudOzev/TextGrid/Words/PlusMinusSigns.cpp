/*
 * Turns a one-character word read as "+", "4", "2" or "#" between two numbers into "±" when the
 * ink in and under its box shows a plus over a second bar. `drawn` maps the ink row by row,
 * keeping each row's inked count and extent. It then walks down from the top: a centred stem, a
 * wide bar, narrower rows, a lower bar as long and as centred, and blank rows to the end. `read`
 * applies that test, or `GluedPlusMinus::alone`, to each candidate word. It records each changed
 * box and calls `rejoinWords` on every line that changed.
 */
#include "VozudOzev/TextGrid/Words/PlusMinusSigns.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

struct Row {
    int count = 0;
    int x0 = 0;
    int x1 = -1;
    double middle() const { return (x0 + x1) / 2.0; }
};

bool endsWithDigit(const std::string& t)
{
    return !t.empty() && Unicode::isAsciiDigit(static_cast<unsigned char>(t.back()));
}

bool startsWithDigit(const std::string& t)
{
    return !t.empty() && Unicode::isAsciiDigit(static_cast<unsigned char>(t.front()));
}

bool readForTheSign(const std::string& t)
{
    return t == "+" || t == "4" || t == "2" || t == "#";
}

}  // namespace

bool PlusMinusSigns::drawn(const Image& image, const BBox& box, const Tuning& tuning)
{
    // Grown one pixel left, right and up, and downward by padBelow of the word's height but at
    // least two pixels, because the lower bar can fall under the word's box: h 10 gives 10 + 1 + 5
    // = 16 rows.
    const BBox around{box.x - 1, box.y - 1, box.w + 2, box.h + 1 + std::max(2.0, tuning.padBelow * box.h)};
    const InkMask mask = InkMask::of(image, around);
    if (mask.empty())
        return false;
    // The sign is one glyph: its largest piece and what lies under it within its columns.
    std::vector<Row> rows(static_cast<size_t>(mask.height));
    int left = mask.width;
    int right = -1;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y)) {
                Row& r = rows[static_cast<size_t>(y)];
                r.x0 = r.count == 0 ? x : r.x0;
                r.x1 = x;
                ++r.count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left)
        return false;
    const double width = right - left + 1;
    if (width < 3)
        return false;
    // With width 10 and wideRow 0.6, a row needs at least 6 inked pixels to count as a bar.
    const auto wide = [&](const Row& r) { return r.count >= tuning.wideRow * width; };
    // Top to bottom: a stem (ink, not wide), the plus's bar, rows not wide, the lower bar
    // at the bottom of the ink.
    int y = 0;
    while (y < mask.height && rows[static_cast<size_t>(y)].count == 0)
        ++y;
    const int stemTop = y;
    while (y < mask.height && rows[static_cast<size_t>(y)].count > 0 && !wide(rows[static_cast<size_t>(y)]))
        ++y;
    // The stem must have at least one row and lead straight into a wide row; a blank row or the
    // mask's end before any bar rejects it.
    if (y == stemTop || y >= mask.height || rows[static_cast<size_t>(y)].count == 0)
        return false;
    const Row& bar = rows[static_cast<size_t>(y)];
    // With width 10 and centred 0.15, each stem row's middle may sit at most 1.5 pixels off the
    // bar's middle.
    for (int s = stemTop; s < y; ++s)
        if (std::abs(rows[static_cast<size_t>(s)].middle() - bar.middle()) > tuning.centred * width)
            return false;
    while (y < mask.height && wide(rows[static_cast<size_t>(y)]))
        ++y;
    const int between = y;
    while (y < mask.height && !wide(rows[static_cast<size_t>(y)]))
        ++y;
    // There must be at least one narrower row between the bars, then another wide row.
    if (y >= mask.height || y == between)
        return false;
    // The lower bar as long as the upper one and under it (a serif four's foot is shorter).
    const Row& lower = rows[static_cast<size_t>(y)];
    // With an upper bar of 9 pixels and sameBar 0.8, the lower bar needs at least 8.
    if (lower.count < tuning.sameBar * bar.count || std::abs(lower.middle() - bar.middle()) > tuning.centred * width)
        return false;
    while (y < mask.height && wide(rows[static_cast<size_t>(y)]))
        ++y;
    // Nothing under the lower bar.
    for (; y < mask.height; ++y)
        if (rows[static_cast<size_t>(y)].count > 0)
            return false;
    return true;
}

int PlusMinusSigns::read(std::vector<OCRLine>& lines, const Image& image, std::vector<BBox>& changed,
                         const Tuning& tuning)
{
    int count = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        // Only words with a neighbour on each side are tried, so lines of fewer than three words
        // are skipped.
        for (size_t i = 1; i + 1 < line.words.size(); ++i) {
            OCRWord& w = line.words[i];
            if (!readForTheSign(w.text) || w.bbox.w > tuning.maxWidth * w.bbox.h ||
                !endsWithDigit(line.words[i - 1].text) || !startsWithDigit(line.words[i + 1].text) ||
                !(drawn(image, w.bbox, tuning) || GluedPlusMinus::alone(image, w.bbox, tuning.crisp)))
                continue;
            w.text = "\u00B1";
            w.rewritten = true;
            changed.push_back(w.bbox);
            any = true;
            ++count;
        }
        if (any)
            rejoinWords(line);
    }
    return count;
}

}  // namespace VozudOzev
