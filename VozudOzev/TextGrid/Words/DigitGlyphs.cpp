#include "VozudOzev/TextGrid/Words/DigitGlyphs.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace VozudOzev {

namespace {

using Tuning = DigitGlyphs::Tuning;

bool digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// One digit glyph of a word: where it stands, what it was read as, and its picture (ink
// darkness over its box with a pixel of page round it).
struct Digit {
    size_t line = 0, word = 0, at = 0;
    char32_t reading = 0;
    int w = 0, h = 0;
    std::vector<float> ink;
    double inkSum = 0;
    std::vector<float> columns, rows;  // ink per column and per row
};

// The least, over a pixel's shift either way, of the profiles' difference: the differing
// ink of two pictures is at least that, found at a glance.
double profileDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    const int na = static_cast<int>(a.size());
    const int nb = static_cast<int>(b.size());
    double best = -1;
    for (int shift = -1; shift <= 1; ++shift) {
        double sum = 0;
        for (int i = std::min(0, shift); i < std::max(na, nb + shift); ++i) {
            const float va = i >= 0 && i < na ? a[static_cast<size_t>(i)] : 0.f;
            const int j = i - shift;
            const float vb = j >= 0 && j < nb ? b[static_cast<size_t>(j)] : 0.f;
            sum += std::abs(va - vb);
        }
        best = best < 0 ? sum : std::min(best, sum);
    }
    return best;
}

// The picture of a glyph's box with a pixel round it: each grey's distance from the page
// round the glyph (the median of the border), so tinted cells compare with plain ones.
Digit pictureOf(const std::vector<std::uint8_t>& grey, int W, int H, const WordGlyphs::Glyph& g)
{
    Digit d;
    const int x0 = g.x0 - 1;
    const int y0 = g.y0 - 1;
    d.w = g.x1 - g.x0 + 2;
    d.h = g.y1 - g.y0 + 2;
    const auto at = [&](int x, int y) -> std::optional<int> {
        if (x < 0 || y < 0 || x >= W || y >= H)
            return std::nullopt;
        return grey[static_cast<size_t>(y) * W + x];
    };
    std::vector<int> border;
    for (int y = y0; y < y0 + d.h; ++y)
        for (int x = x0; x < x0 + d.w; ++x)
            if ((y == y0 || x == x0 || y == y0 + d.h - 1 || x == x0 + d.w - 1) && at(x, y))
                border.push_back(*at(x, y));
    if (border.empty())
        return d;
    std::nth_element(border.begin(), border.begin() + border.size() / 2, border.end());
    const int page = border[border.size() / 2];
    d.ink.assign(static_cast<size_t>(d.w) * d.h, 0.f);
    d.columns.assign(static_cast<size_t>(d.w), 0.f);
    d.rows.assign(static_cast<size_t>(d.h), 0.f);
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            const float v = static_cast<float>(std::abs(at(x0 + x, y0 + y).value_or(page) - page));
            d.ink[static_cast<size_t>(y) * d.w + x] = v;
            d.columns[static_cast<size_t>(x)] += v;
            d.rows[static_cast<size_t>(y)] += v;
            d.inkSum += v;
        }
    return d;
}

// The digits of a word whose glyphs stand one for each character and whose digits are all
// about as tall (otherwise a glyph is cut in two or run into the next one).
void digitsOf(const std::vector<OCRLine>& lines, size_t l, size_t w, const Image& image,
              const std::vector<std::uint8_t>& grey, double h, const Tuning& t, std::vector<Digit>& out)
{
    const OCRWord& word = lines[l].words[w];
    const std::u32string cps = Unicode::decode(word.text);
    if (std::none_of(cps.begin(), cps.end(), digit))
        return;
    const std::vector<WordGlyphs::Glyph> glyphs = WordGlyphs::seen(image, word.bbox, h, t).glyphs;
    if (glyphs.size() != cps.size())
        return;
    int tallest = 0;
    int lowest = 1 << 30;
    for (size_t i = 0; i < cps.size(); ++i)
        if (digit(cps[i])) {
            tallest = std::max(tallest, glyphs[i].y1 - glyphs[i].y0);
            lowest = std::min(lowest, glyphs[i].y1 - glyphs[i].y0);
        }
    if (lowest < t.minHeightShare * tallest)
        return;
    for (size_t i = 0; i < cps.size(); ++i)
        if (digit(cps[i])) {
            Digit d = pictureOf(grey, image.width, image.height, glyphs[i]);
            if (d.inkSum <= 0)
                continue;
            d.line = l;
            d.word = w;
            d.at = i;
            d.reading = cps[i];
            out.push_back(std::move(d));
        }
}

// Which readings the glyphs drawn like each digit were given: per digit, the count of each
// other reading among them, or nothing when one of them was read as the digit itself.
std::vector<std::optional<std::map<char32_t, int>>> likenesses(const std::vector<Digit>& digits, const Tuning& t)
{
    const size_t n = digits.size();
    std::vector<std::map<char32_t, int>> others(n);
    std::vector<bool> same(n, false);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const Digit& a = digits[i];
            const Digit& b = digits[j];
            if (std::abs(a.w - b.w) > t.maxSizeDifference || std::abs(a.h - b.h) > t.maxSizeDifference)
                continue;
            // The differing ink is at least the difference of the sums and of the profiles:
            // most pairs end here.
            const double allowed = t.maxDifference * (a.inkSum + b.inkSum);
            if (std::abs(a.inkSum - b.inkSum) > allowed || (a.reading == b.reading && same[i] && same[j]) ||
                profileDifference(a.columns, b.columns) > allowed || profileDifference(a.rows, b.rows) > allowed)
                continue;
            if (DigitGlyphs::difference(a.ink, a.w, a.h, b.ink, b.w, b.h) > t.maxDifference)
                continue;
            if (a.reading == b.reading) {
                same[i] = same[j] = true;
            } else {
                ++others[i][b.reading];
                ++others[j][a.reading];
            }
        }
    std::vector<std::optional<std::map<char32_t, int>>> out(n);
    for (size_t i = 0; i < n; ++i)
        if (!same[i] && !others[i].empty())
            out[i] = std::move(others[i]);
    return out;
}

}  // namespace

double DigitGlyphs::difference(const std::vector<float>& a, int aw, int ah, const std::vector<float>& b, int bw,
                               int bh)
{
    const auto inkAt = [](const std::vector<float>& p, int w, int h, int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h ? p[static_cast<size_t>(y) * w + x] : 0.f;
    };
    double best = 1;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double differ = 0;
            double both = 0;
            for (int y = std::min(0, dy); y < std::max(ah, bh + dy); ++y)
                for (int x = std::min(0, dx); x < std::max(aw, bw + dx); ++x) {
                    const float va = inkAt(a, aw, ah, x, y);
                    const float vb = inkAt(b, bw, bh, x - dx, y - dy);
                    differ += std::abs(va - vb);
                    both += std::max(va, vb);
                }
            if (both > 0)
                best = std::min(best, differ / both);
        }
    return best;
}

DigitGlyphs::Outcome DigitGlyphs::agree(std::vector<OCRLine>& lines, const Image& image,
                                        const std::vector<std::uint8_t>& grey, double h, std::vector<BBox>& changed,
                                        const Tuning& t)
{
    Outcome outcome;
    if (image.empty() || grey.size() != static_cast<size_t>(image.width) * image.height)
        return outcome;
    std::vector<Digit> digits;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w)
            digitsOf(lines, l, w, image, grey, h, t, digits);
    if (digits.size() < 2 || static_cast<double>(digits.size()) > t.maxGlyphs)
        return outcome;
    const auto likeness = likenesses(digits, t);
    std::map<std::pair<size_t, size_t>, std::u32string> readings;
    std::map<std::pair<size_t, size_t>, bool> doubted;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Drawn like more than one other digit: the picture tells nothing.
        if (!likeness[i] || likeness[i]->size() != 1)
            continue;
        const auto [reading, count] = *likeness[i]->begin();
        const Digit& d = digits[i];
        const std::pair<size_t, size_t> key{d.line, d.word};
        doubted[key] = true;
        if (count >= t.minRewrite) {
            auto [it, fresh] = readings.try_emplace(key, Unicode::decode(lines[d.line].words[d.word].text));
            it->second[d.at] = reading;
        }
    }
    for (const auto& [key, yes] : doubted) {
        OCRWord& w = lines[key.first].words[key.second];
        w.confidence = std::min(w.confidence, t.confidence);
        outcome.doubted += readings.count(key) ? 0 : 1;
    }
    outcome.rewritten = rewriteWords(lines, [&](OCRWord& w) {
        for (const auto& [key, text] : readings)
            if (&lines[key.first].words[key.second] == &w) {
                w.text = Unicode::encode(text);
                changed.push_back(w.bbox);
                return true;
            }
        return false;
    });
    return outcome;
}

}  // namespace VozudOzev
