#include "VozudOzev/TextGrid/Chrome/SheetLetterBar.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/TextGrid/Chrome/ScreenChrome.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace VozudOzev {

namespace {

struct RowFill {
    int value = 0;  // the row's most common grey
    int count = 0;  // pixels within a few levels of it
};

RowFill fillOf(const std::vector<std::uint8_t>& grey, int width, int y)
{
    std::array<int, 256> histogram{};
    for (int x = 0; x < width; ++x)
        ++histogram[grey[static_cast<size_t>(y) * width + x]];
    const int mode = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    int count = 0;
    for (int v = std::max(0, mode - 3); v <= std::min(255, mode + 3); ++v)
        count += histogram[static_cast<size_t>(v)];
    return {mode, count};
}

double medianHeight(const std::vector<OCRLine>& lines)
{
    std::vector<double> heights;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            heights.push_back(w.bbox.h);
    return upperMedian(heights);
}

std::vector<OCRWord> wordsOn(const std::vector<OCRLine>& lines, int y0, int y1)
{
    std::vector<OCRWord> out;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.bbox.midY() >= y0 && w.bbox.midY() < y1)
                out.push_back(w);
    std::sort(out.begin(), out.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
    return out;
}

// A table's column rule read as a bar: a word of vertical border characters reaching past
// the filled band it crosses. A letter bar's own section lines and its letters ("I" read
// as "|") stay within the bar.
bool ruleThrough(const OCRWord& w, int y0, int y1)
{
    const std::u32string cps = Unicode::decode(w.text);
    return !cps.empty() && std::all_of(cps.begin(), cps.end(), BorderText::isVerticalBorder) &&
           (w.bbox.y < y0 || w.bbox.maxY() > y1);
}

std::vector<std::string> textsOf(const std::vector<OCRWord>& words)
{
    std::vector<std::string> texts;
    for (const OCRWord& w : words)
        texts.push_back(w.text);
    return texts;
}

}  // namespace

std::optional<std::pair<int, int>> SheetLetterBar::band(const Image& image, const std::vector<OCRLine>& lines,
                                                          double h)
{
    const int W = image.width;
    const int H = image.height;
    if (W < 8 || H < 4 || image.rgb.size() < static_cast<size_t>(W) * H * 3 || !(h > 0))
        return std::nullopt;
    double top = INFINITY;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            top = std::min(top, w.bbox.y);
    std::vector<double> mids;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.bbox.midY() < top + 1.5 * h)
                mids.push_back(w.bbox.midY());
    if (mids.empty())
        return std::nullopt;
    const int centre = std::clamp(static_cast<int>(upperMedian(mids)), 0, H - 1);
    const std::vector<std::uint8_t> grey = image.grey();
    // A light fill: white is the cells' own ground, a dark one is a theme's or a header's.
    const RowFill fill = fillOf(grey, W, centre);
    if (fill.value < 170 || fill.value > 250 || fill.count < W / 2)
        return std::nullopt;
    auto same = [&](int y) {
        const RowFill f = fillOf(grey, W, y);
        return std::abs(f.value - fill.value) <= 4 && f.count >= W / 2;
    };
    int y0 = centre;
    while (y0 > 0 && same(y0 - 1))
        --y0;
    int y1 = centre + 1;
    while (y1 < H && same(y1))
        ++y1;
    if (y1 - y0 < 0.8 * h || y1 - y0 > 3 * h)
        return std::nullopt;
    return std::pair{y0, y1};
}

int SheetLetterBar::reread(std::vector<OCRLine>& lines, const Image& image, const Reader& read)
{
    const double h = medianHeight(lines);
    const std::optional<std::pair<int, int>> rows = band(image, lines, h);
    if (!rows)
        return 0;
    const auto [y0, y1] = *rows;
    const std::vector<OCRWord> onBar = wordsOn(lines, y0, y1);
    // Letters read well already, a header's words, or only the rules of a table whose
    // filled header the bar is: nothing to read again.
    if (onBar.empty() || ScreenChrome::columnLetters(textsOf(onBar)) ||
        std::all_of(onBar.begin(), onBar.end(), [&](const OCRWord& w) { return ruleThrough(w, y0, y1); }) ||
        std::any_of(onBar.begin(), onBar.end(), [](const OCRWord& w) {
            return Unicode::graphemes(w.text).size() >= 4 && w.confidence >= 0.75;
        }))
        return 0;

    const std::vector<OCRWord> letters = SheetLetterBar::letters(image, y0, y1, read);
    if (letters.empty())
        return 0;

    for (OCRLine& line : lines) {
        if (std::erase_if(line.words, [&](const OCRWord& w) { return w.bbox.midY() >= y0 && w.bbox.midY() < y1; }) &&
            !line.words.empty())
            refitLine(line);
    }
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    lines.insert(lines.begin(), lineOf(letters));
    return static_cast<int>(letters.size());
}

std::vector<OCRWord> SheetLetterBar::letters(const Image& image, int y0, int y1, const Reader& read)
{
    const int W = image.width;
    if (W < 1 || y0 < 0 || y1 <= y0 || y1 > image.height ||
        image.rgb.size() < static_cast<size_t>(W) * image.height * 3)
        return {};
    const int bh = y1 - y0;
    const std::vector<std::uint8_t> grey = image.grey();
    const int fill = fillOf(grey, W, y0).value;
    // The bar on a margin of its own fill, as a reading expects around a line.
    const int margin = std::max(4, bh / 2);
    Image strip(W + 2 * margin, bh + 2 * margin);
    for (std::uint8_t& v : strip.rgb)
        v = static_cast<std::uint8_t>(fill);
    for (int x = 0; x < W; ++x) {
        // A section line runs the bar's whole height and would read as an "I".
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            ink += std::abs(grey[static_cast<size_t>(y) * W + x] - fill) >= 20 ? 1 : 0;
        if (ink >= 0.8 * bh)
            continue;
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* from = image.pixel(x, y);
            std::uint8_t* to = strip.pixel(x + margin, y - y0 + margin);
            std::copy(from, from + 3, to);
        }
    }
    constexpr double scale = 3.0;
    const std::optional<Image> big = strip.scaled(scale);
    if (!big)
        return {};
    std::vector<OCRLine> again = read(*big);
    std::vector<OCRWord> found;
    for (OCRLine& line : again)
        for (OCRWord& w : line.words) {
            w.bbox = BBox{w.bbox.x / scale - margin, w.bbox.y / scale - margin + y0, w.bbox.w / scale, w.bbox.h / scale};
            found.push_back(w);
        }
    std::sort(found.begin(), found.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
    if (found.size() < 2 || !ScreenChrome::columnLetters(textsOf(found)))
        return {};
    return found;
}

OCRLine SheetLetterBar::lineOf(const std::vector<OCRWord>& letters)
{
    OCRLine bar;
    if (letters.empty())
        return bar;
    bar.bbox = letters.front().bbox;
    bar.confidence = 1;
    for (const OCRWord& w : letters) {
        bar.bbox = bar.bbox.unite(w.bbox);
        bar.confidence = std::min(bar.confidence, w.confidence);
        bar.text += (bar.text.empty() ? "" : " ") + w.text;
    }
    bar.words = letters;
    return bar;
}

std::optional<std::pair<int, int>> SheetLetterBar::bandAtTop(const Image& image)
{
    constexpr int firstRows = 4;  // the bar starts in one of these
    constexpr int tallest = 60;
    const int W = image.width;
    if (W < 8 || image.height < 16 || image.rgb.size() < static_cast<size_t>(W) * image.height * 3)
        return std::nullopt;
    // Every page is looked at, and only its top rows matter: enough to tell a bar too tall.
    const Image top = image.cropped(0, 0, W, firstRows + tallest + 1);
    const int H = top.height;
    const std::vector<std::uint8_t> grey = top.grey();
    auto barFill = [&](int y) {
        const RowFill f = fillOf(grey, W, y);
        return f.value >= 170 && f.value <= 250 && f.count >= W / 2 ? f.value : -1;
    };
    // The bar heads the capture: a filled band further down is a table's own row.
    int y0 = 0;
    while (y0 < firstRows && barFill(y0) < 0)
        ++y0;
    const int fill = y0 < firstRows ? barFill(y0) : -1;
    if (fill < 0)
        return std::nullopt;
    int y1 = y0 + 1;
    while (y1 < H && std::abs(barFill(y1) - fill) <= 4)
        ++y1;
    if (y1 - y0 < 8 || y1 - y0 > tallest)
        return std::nullopt;
    // Section lines across the bar's height, and in the sections between them, ink: a
    // letter or two in the middle of each, where a header's sections hold words.
    const int bh = y1 - y0;
    std::vector<int> inkIn(static_cast<size_t>(W), 0);
    for (int x = 0; x < W; ++x)
        for (int y = y0; y < y1; ++y)
            inkIn[static_cast<size_t>(x)] += std::abs(grey[static_cast<size_t>(y) * W + x] - fill) >= 40 ? 1 : 0;
    auto isLine = [&](int x) { return inkIn[static_cast<size_t>(x)] >= 0.8 * bh; };
    std::vector<int> lines;  // the first column of each section line
    for (int x = 0; x < W; ++x)
        if (isLine(x) && (x == 0 || !isLine(x - 1)))
            lines.push_back(x);
    int inked = 0;
    int letterLike = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        int l = lines[i];
        while (l < W && isLine(l))
            ++l;
        const int r = lines[i + 1];
        int a = r;
        int b = l - 1;
        for (int x = l; x < r; ++x)
            if (inkIn[static_cast<size_t>(x)] > 0) {
                a = std::min(a, x);
                b = std::max(b, x);
            }
        if (b < a)
            continue;
        ++inked;
        const bool narrow = b - a + 1 <= bh;
        const bool centred = std::abs((a + b) / 2.0 - (l + r - 1) / 2.0) <= 0.2 * (r - l);
        letterLike += narrow && centred ? 1 : 0;
    }
    if (letterLike < 2 || 4 * letterLike < 3 * inked)
        return std::nullopt;
    return std::pair{y0, y1};
}

Image SheetLetterBar::paintedOut(const Image& image, int y0, int y1)
{
    Image out = image;
    const int W = image.width;
    const int H = image.height;
    if (W <= 0 || y0 >= y1 || image.rgb.size() < static_cast<size_t>(W) * H * 3)
        return out;
    std::array<size_t, 256> histogram{};
    for (std::uint8_t g : image.grey())
        ++histogram[g];
    const auto ground = static_cast<int>(std::max_element(histogram.begin(), histogram.end()) - histogram.begin());
    for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
        std::fill_n(out.pixel(0, y), static_cast<size_t>(W) * 3, static_cast<std::uint8_t>(ground));
    return out;
}

}  // namespace VozudOzev
