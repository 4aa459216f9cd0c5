/*
 * Restores full stops that the recogniser read as a hyphen, an underscore or a low quote, by
 * looking at the glyph's own pixels. restore lines a word's graphemes up with its symbol boxes and
 * takes the boxes of its letters and digits as the reference for size and baseline. It then asks
 * drawnAt about each candidate, and replaceLetters rewrites only those that pass. drawnAt accepts
 * one unbroken, roughly square mark that is small beside the word's median height and stands on
 * its median baseline.
 */
#include "VozudOzev/Platform/PeriodSign.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace VozudOzev::PeriodSign {

namespace {

// Takes the vector by value because nth_element reorders it. For an even count it gives the upper
// middle value, e.g. {10, 20, 30, 40} gives 30.
double middleOf(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

bool drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
             const std::vector<BBox>& others, const Shape& shape)
{
    // A grey buffer smaller than width times height, an empty box, or fewer reference boxes than
    // shape.minOthers all give false before any pixel is read.
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || !(box.w > 0 && box.h > 0) ||
        static_cast<int>(others.size()) < shape.minOthers)
        return false;
    std::vector<double> feet;
    std::vector<double> heights;
    for (const BBox& o : others) {
        feet.push_back(o.maxY());
        heights.push_back(o.h);
    }
    const double baseline = middleOf(feet);
    const double tall = middleOf(heights);
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height);
    const int strongest = InkMask::contrastIn(grey, width, background, x0, y0, x1, y1);
    if (strongest < 60)
        return false;
    // Ink is judged against this box's own strongest contrast: with 200 and inkShare 0.5, pixels
    // 100 or more away from the background count.
    const int threshold = static_cast<int>(shape.inkShare * strongest);
    // The extent starts inverted, so it stays empty (right < left) when no pixel reaches the
    // threshold.
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    std::vector<bool> inkedColumn(static_cast<size_t>(std::max(0, x1 - x0)), false);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::abs(grey[static_cast<size_t>(y) * width + x] - background) >= threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                inkedColumn[static_cast<size_t>(x - x0)] = true;
            }
    if (right < left)
        return false;
    // One mark: no blank column between its first and last.
    for (int x = left; x <= right; ++x)
        if (!inkedColumn[static_cast<size_t>(x - x0)])
            return false;
    const double w = right - left + 1;
    const double h = bottom - top + 1;
    // bottom + 1 is the edge below the last inked row, measured as the other boxes' feet are. With
    // a median height of 30, a 6 by 5 mark passes if its foot is within 4.5 pixels of the
    // baseline; a 12 by 5 bar fails because 12 > 1.6 × 5.
    return w <= shape.maxAspect * h && h <= shape.maxAspect * w && h <= shape.maxHeight * tall &&
           std::abs(bottom + 1 - baseline) <= shape.baseline * tall;
}

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const Shape& shape)
{
    // What the recogniser makes of a full stop set apart in a monospace cell.
    static const std::set<std::string> readings{"-", "\u201E", "\u201A", "_"};
    const std::vector<std::string> letters = Unicode::graphemes(word.text);
    // Letters and boxes must pair one to one; otherwise the word is left as read.
    if (symbols.size() != letters.size())
        return;
    // The letters and digits show the baseline and the size of the word's characters.
    std::vector<BBox> others;
    for (size_t i = 0; i < letters.size(); ++i)
        if (Unicode::hasAlphanumeric(letters[i]))
            others.push_back(symbols[i].box);
    replaceLetters(word, letters, [&](size_t i) -> std::optional<std::string> {
        if (readings.count(letters[i]) > 0 && symbols[i].text == letters[i] && DongSign::boxOfItsOwn(symbols, i) &&
            drawnAt(grey, width, height, background, symbols[i].box, others, shape))
            return ".";
        return std::nullopt;
    });
}

}  // namespace VozudOzev::PeriodSign
