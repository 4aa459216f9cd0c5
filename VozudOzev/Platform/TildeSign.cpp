/*
 * Tells a tilde from a hyphen by the glyph's pixels, so that a hyphen the recogniser read can
 * become a tilde again. columnsOf reduces the glyph's box to its first and last inked row in each
 * column. drawnAt accepts only one unbroken stroke, clearly taller than thick, whose middle rises
 * and falls along its length. restore applies that test to each hyphen of a word whose graphemes
 * match its symbols one to one.
 */
#include "VozudOzev/Platform/TildeSign.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace VozudOzev::TildeSign {

namespace {

// One inked column of the glyph: its first and last inked rows.
struct Column {
    int top = 0;
    int bottom = 0;
    bool solid = true;  // inked all the way between
};

std::vector<Column> columnsOf(const std::vector<std::uint8_t>& grey, int width, int height, int background,
                              const BBox& box)
{
    // The box is widened by one pixel at each side and two above and below, clamped to the image,
    // so ink just outside the recogniser's box is still seen.
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)) - 1, 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())) + 1, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)) - 2, 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())) + 2, 0, height);
    const int strongest = InkMask::contrastIn(grey, width, background, x0, y0, x1, y1);
    std::vector<Column> columns;
    // A glyph whose strongest contrast is under 60 gives no columns, which drawnAt then rejects
    // through minColumns.
    if (strongest < 60)
        return columns;
    // Ink is anything at least half the strongest contrast from the background: a strongest of 180
    // takes every pixel 90 or more away.
    const int threshold = strongest / 2;
    for (int x = x0; x < x1; ++x) {
        int top = -1;
        int bottom = -1;
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            if (std::abs(grey[static_cast<size_t>(y) * width + x] - background) >= threshold) {
                if (top < 0)
                    top = y;
                bottom = y;
                ++inked;
            }
        if (top >= 0)
            columns.push_back({top, bottom, inked == bottom - top + 1});
    }
    return columns;
}

}  // namespace

bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const Shape& shape)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || !(box.w > 0 && box.h > 0))
        return false;
    const std::vector<Column> columns = columnsOf(grey, width, height, background, box);
    const int n = static_cast<int>(columns.size());
    if (n < shape.minColumns)
        return false;
    int top = columns.front().top;
    int bottom = columns.front().bottom;
    std::vector<int> thick;
    for (const Column& c : columns) {
        if (!c.solid)
            return false;  // two strokes down a column: "=", not one stroke
        top = std::min(top, c.top);
        bottom = std::max(bottom, c.bottom);
        thick.push_back(c.bottom - c.top + 1);
    }
    // The median column thickness stands for the stroke's thickness; with an even count,
    // nth_element at n / 2 takes the upper of the two middle values.
    std::nth_element(thick.begin(), thick.begin() + n / 2, thick.end());
    const int stroke = thick[static_cast<size_t>(n / 2)];
    const int tall = bottom - top + 1;
    // With 16 columns over ink 6 rows tall and stroke 3, the checks are 16 ≥ 9, 6 ≥ 4 and 6 ≥
    // 3.75, so the glyph goes on to the wave test.
    if (n < shape.minLength * tall || tall < stroke + shape.minRise || tall < shape.minTaller * stroke)
        return false;
    // The stroke's middle up and down its length, the antialiased ends left out: a bar's
    // stays on one row.
    const int end = std::max(1, static_cast<int>(shape.ends * n));
    // top + bottom is twice a column's middle row, which keeps half rows whole; high takes the
    // least sum (the topmost middle) and low the greatest.
    double high = columns[static_cast<size_t>(end)].top + columns[static_cast<size_t>(end)].bottom;
    double low = high;
    for (int i = end; i < n - end; ++i) {
        const double twice = columns[static_cast<size_t>(i)].top + columns[static_cast<size_t>(i)].bottom;
        high = std::min(high, twice);
        low = std::max(low, twice);
    }
    // With 16 columns, end is 2 and columns 2 to 13 are compared; for a stroke 3 thick, the middle
    // must move at least max(1.5, 1.05) = 1.5 rows.
    return (low - high) / 2 >= std::max(shape.minWave, shape.waveOfStroke * stroke);
}

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background)
{
    const std::vector<std::string> letters = Unicode::graphemes(word.text);
    // Index i must name the same character in both lists, so a word whose counts differ is left as
    // read.
    if (symbols.size() != letters.size())
        return;
    replaceLetters(word, letters, [&](size_t i) -> std::optional<std::string> {
        if (letters[i] == "-" && symbols[i].text == "-" && DongSign::boxOfItsOwn(symbols, i) &&
            drawnAt(grey, width, height, background, symbols[i].box, {}))
            return "~";
        return std::nullopt;
    });
}

}  // namespace VozudOzev::TildeSign
