/*
 * Rewrites the dashes between digits in digit-only words from the ink. innerDashes finds each
 * dash's place, inkOf measures the word's box for level bars at mid-height and for the widest
 * upright glyph, and byWidth names each bar by its width against that glyph. The k-th bar from the
 * left stands for the k-th dash, so a word changes only when the counts match. rewriteWords hands
 * read's lambda each word, and the lambda rewrites the text and caps the confidence of those that
 * change.
 */
#include "VozudOzev/TextGrid/Words/InnerDashes.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Repair/CellInk.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace VozudOzev {

namespace {

constexpr std::u32string_view dashes = U"-\u2010\u2011\u2012\u2013\u2014\u2015\u2212";

bool isDash(char32_t c)
{
    return dashes.find(c) != std::u32string_view::npos;
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The places of the reading's dashes, each between two digits, in a word whose letters and
// digits are all digits (its upright glyphs give the digits' width); nothing otherwise, nor
// where a dash opens a number (a minus).
std::optional<std::vector<size_t>> innerDashes(const std::u32string& cps)
{
    std::vector<size_t> at;
    for (size_t i = 0; i < cps.size(); ++i) {
        // Any alphanumeric that is not an ASCII digit rejects the word; other marks such as "."
        // pass unchecked.
        if (Unicode::isAlphanumeric(cps[i]) && !isDigit(cps[i]))
            return std::nullopt;
        if (!isDash(cps[i]))
            continue;
        // One dash at either end or beside a non-digit rejects the whole word: "-5" is a minus,
        // and in "1--2" the first dash faces a dash.
        if (i == 0 || i + 1 == cps.size() || !isDigit(cps[i - 1]) || !isDigit(cps[i + 1]))
            return std::nullopt;
        at.push_back(i);
    }
    if (at.empty())
        return std::nullopt;
    return at;
}

struct WordInk {
    std::vector<double> bars;  // the widths of the level bars at the middle, left to right
    double digitWidth = 0;     // the widest of the upright glyphs about as tall as the tallest
};

WordInk inkOf(const Image& image, const BBox& box, double h, const InnerDashes::Tuning& p, double darkShare)
{
    const CellInk::Inside ink = CellInk::inside(image, box, CellInk::Rules::kept, darkShare);
    WordInk out;
    int tallest = 0;
    for (const CellInk::Blob& b : ink.blobs)
        tallest = std::max(tallest, b.height());
    std::vector<const CellInk::Blob*> bars;
    std::vector<double> uprights;
    for (const CellInk::Blob& b : ink.blobs) {
        const double mid = (b.y0 + b.y1 + 1) / 2.0;
        // The thickness cap is at least 2 px; with h = 20 and maxThickness 0.25 it is 5 px.
        const bool thin = b.height() <= std::max(2.0, p.maxThickness * h);
        // The bar must be at least twice as wide as tall and well filled: a 10 by 3 blob needs 18
        // inked pixels.
        const bool level = b.width() >= 2 * b.height() && b.pixels >= 0.6 * b.width() * b.height();
        if (thin && level && mid >= 0.25 * ink.height && mid <= 0.8 * ink.height)
            bars.push_back(&b);
        else if (b.height() >= 0.7 * tallest && b.height() >= b.width())
            uprights.push_back(b.width());
    }
    // Sorting by left edge pairs each bar with its dash in reading order.
    std::sort(bars.begin(), bars.end(), [](const CellInk::Blob* a, const CellInk::Blob* b) { return a->x0 < b->x0; });
    for (const CellInk::Blob* b : bars)
        out.bars.push_back(b->width());
    if (!uprights.empty())
        out.digitWidth = *std::max_element(uprights.begin(), uprights.end());
    return out;
}

}  // namespace

std::string InnerDashes::byWidth(double width, double digitWidth, const Tuning& p)
{
    // With a 10 px digit, a 6 px bar (0.6) is a hyphen, a 9 px one (0.9) an en dash and a 17 px
    // one (1.7) an em dash.
    const double ratio = width / digitWidth;
    return ratio < p.hyphenBelow ? "-" : ratio < p.enBelow ? "\u2013" : "\u2014";
}

int InnerDashes::read(std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& p)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        std::u32string cps = Unicode::decode(w.text);
        const std::optional<std::vector<size_t>> at = innerDashes(cps);
        if (!at)
            return false;
        // The first measurement uses darkShare 0; a miscount or no upright glyph retries with
        // p.darkShare.
        WordInk ink = inkOf(image, w.bbox, h, p, 0);
        if (ink.bars.size() != at->size() || !(ink.digitWidth > 0))  // glyphs joined by faint edges
            ink = inkOf(image, w.bbox, h, p, p.darkShare);
        if (ink.bars.size() != at->size() || !(ink.digitWidth > 0))
            return false;
        bool rewritten = false;
        for (size_t k = 0; k < at->size(); ++k) {
            const char32_t dash = Unicode::decode(byWidth(ink.bars[k], ink.digitWidth, p)).front();
            // A read U+2010 hyphen counts as matching an ink hyphen, so it is kept.
            if (cps[(*at)[k]] != dash && !(dash == U'-' && cps[(*at)[k]] == U'\u2010')) {
                cps[(*at)[k]] = dash;
                rewritten = true;
            }
        }
        // Returns false when every dash already matches, so the word is not counted.
        if (!rewritten)
            return false;
        w.text = Unicode::encode(cps);
        w.confidence = std::min(w.confidence, p.confidence);
        return true;
    });
}

}  // namespace VozudOzev
