#include "VozudOzev/TextGrid/Words/StemLetters.hpp"
#include "VozudOzev/TextGrid/Words/Readings.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace VozudOzev {

namespace {

using Tuning = StemLetters::Tuning;

bool stem(char32_t c)
{
    return c == U'I' || c == U'l' || c == U'1';
}

enum class Kind { Stem, Capital, Small, Vowel, Digit, Other };

Kind kindOf(char32_t c)
{
    if (stem(c))
        return Kind::Stem;
    if (c >= U'A' && c <= U'Z')
        return Kind::Capital;
    if (c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u' || c == U'y')
        return Kind::Vowel;
    if (c >= U'a' && c <= U'z')
        return Kind::Small;
    if (c >= U'0' && c <= U'9')
        return Kind::Digit;
    return Kind::Other;
}

// One stem glyph of a word: its reading, the reading its neighbours leave no doubt of, and its
// outline row by row (how far its ink reaches past the stem's usual edges on either side).
struct Stem {
    size_t line = 0, word = 0, at = 0;
    char32_t reading = 0, sure = 0;
    bool apart = false;  // no letter or digit either side: agreeStemGlyphs reads those
    int height = 0, width = 0;
    double tall = 0;  // its height with the antialiased rows at its ends counted by their share of ink
    double stroke = 0;  // its height by its upright stroke (strokeOf), 0 where the stroke is no measure
    int weight = 0;     // its stroke's weight
    bool flag = false;  // ink reaching out at its top on the left only: a one's flag or an l's serif
    std::vector<int> left, right;
    std::u32string alikeSure;  // the readings of the sure stems drawn like it
};

int middle(std::vector<int> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The outline of the glyph `g` in the word's ink; false where it has a row without ink (two
// strokes, no stem).
bool outline(const InkMask& mask, const WordGlyphs::Glyph& g, Stem& s)
{
    std::vector<int> lo, hi;
    for (int y = g.y0; y < g.y1; ++y) {
        int a = g.x1, b = g.x0 - 1;
        for (int x = g.x0; x < g.x1; ++x)
            if (mask.at(x - mask.x0, y - mask.y0)) {
                a = std::min(a, x);
                b = std::max(b, x);
            }
        if (b < a)
            return false;
        lo.push_back(a);
        hi.push_back(b);
    }
    const int l = middle(lo), r = middle(hi);
    for (size_t i = 0; i < lo.size(); ++i) {
        s.left.push_back(l - lo[i]);
        s.right.push_back(hi[i] - r);
    }
    return true;
}

// The height of the glyph `g` with its faint ends: each row beside it counted by how far its
// darkest pixel stands from the page, against the strongest contrast of the glyph.
double tallness(const Image& image, const WordGlyphs::Glyph& g, double reach)
{
    const int pad = std::max(1, static_cast<int>(std::lround(reach * (g.y1 - g.y0))));
    const int y0 = std::max(0, g.y0 - pad), y1 = std::min(image.height, g.y1 + pad);
    const int x0 = std::max(0, g.x0), x1 = std::min(image.width, g.x1);
    const std::vector<std::uint8_t> all = image.cropped(x0 - 2, y0, x1 + 2, y1).grey();  // cropped keeps to the image
    const int page = InkMask::commonestGrey(all);
    std::vector<int> rows;
    int contrast = 0;
    for (int y = y0; y < y1; ++y) {
        int most = 0;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            const int grey = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
            most = std::max(most, std::abs(grey - page));
        }
        rows.push_back(most);
        contrast = std::max(contrast, most);
    }
    double sum = 0;
    for (int v : rows)
        sum += contrast > 0 ? static_cast<double>(v) / contrast : 0;
    return sum;
}

// The height of the glyph `g` by its heaviest upright stroke (the two neighbouring columns
// holding most of its ink): each row counted by its ink there against the stroke's middle
// rows, so a stroke standing between pixels or a bar over it ("T") measures as a plain stem.
// Capitals and ascenders stand on the baseline, so their heights compare their tops. Its
// weight: the pixels inked across the stroke a quarter of the way up (a bold face's are more).
// No height where the stroke falls short of the glyph's ink (a leaning or rounded face).
struct Stroke {
    double height = 0;
    int weight = 0;
};

Stroke strokeOf(const Image& image, const WordGlyphs::Glyph& g, double reach, double slack)
{
    const int pad = std::max(1, static_cast<int>(std::lround(reach * (g.y1 - g.y0))));
    const int y0 = std::max(0, g.y0 - pad), y1 = std::min(image.height, g.y1 + pad);
    const int x0 = std::max(0, g.x0), x1 = std::min(image.width, g.x1);
    if (x1 <= x0 || g.y1 <= g.y0 || g.y0 < y0 || g.y1 > y1)
        return {};
    // The page from the rows above and below the glyph: a bold capital's box is mostly ink.
    std::vector<std::uint8_t> around = image.cropped(x0 - 2, y0, x1 + 2, g.y0).grey();
    const std::vector<std::uint8_t> below = image.cropped(x0 - 2, g.y1, x1 + 2, y1).grey();
    around.insert(around.end(), below.begin(), below.end());
    if (around.empty())
        return {};
    const int page = InkMask::commonestGrey(around);
    const auto ink = [&](int x, int y) {
        if (x >= x1)
            return 0;
        const std::uint8_t* p = image.pixel(x, y);
        return std::abs((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000 - page);
    };
    int column = x0;
    long most = -1;
    for (int x = x0; x < x1; ++x) {
        long sum = 0;
        for (int y = g.y0; y < g.y1; ++y)
            sum += ink(x, y) + ink(x + 1, y);
        if (sum > most) {
            most = sum;
            column = x;
        }
    }
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y)
        rows.push_back(ink(column, y) + ink(column + 1, y));
    const int full = middle(std::vector<int>(rows.begin() + (g.y0 - y0), rows.begin() + (g.y1 - y0)));
    if (full <= 0)
        return {};
    Stroke stroke;
    for (int v : rows)
        stroke.height += std::min(1.0, static_cast<double>(v) / full);
    if (stroke.height + slack < g.y1 - g.y0)
        return {};
    // A pixel inked at least half: a quarter of the two columns' full ink.
    const int y = g.y1 - 1 - (g.y1 - g.y0) / 4;
    for (int x = std::max(x0, column - 3); x < std::min(x1, column + 5); ++x)
        stroke.weight += 4 * ink(x, y) >= full ? 1 : 0;
    return stroke;
}

// Letters whose heaviest upright stroke is their stem, standing as tall as the face's capitals
// or its ascenders, flat at the top and on the baseline (a bowl's side can outweigh the stem).
bool capitalStroke(char32_t c)
{
    return std::u32string_view(U"EFHKLT").find(c) != std::u32string_view::npos;
}

bool ascenderStroke(char32_t c)
{
    return c == U'h' || c == U'k';
}

// A stem-like glyph sure of its reading by its neighbours but too wide to be a stem (a one
// with its foot): the page draws that reading otherwise than a stem.
struct Wide {
    char32_t sure = 0;
    double tall = 0;
};

// What the page shows of its stems: the stem glyphs of the words whose glyphs stand one for
// each character, the wide ones, and the heights of its capitals' and ascenders' strokes.
struct PageStems {
    std::vector<Stem> stems;
    std::vector<Wide> wide;
    std::vector<Stroke> capitals, ascenders;
};

// Whether the stem may be read by its height: inside a word, its neighbours leaving it open.
bool heightOpen(const Stem& s)
{
    return !s.apart && s.sure == 0 && (s.reading == U'I' || s.reading == U'l');
}

PageStems stemsOf(const std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& t)
{
    PageStems out;
    // Words without a stem are looked at for the heights only when a stem is open to them.
    std::vector<std::pair<size_t, size_t>> others;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w) {
            const OCRWord& word = lines[l].words[w];
            const std::u32string cps = Unicode::decode(word.text);
            if (std::none_of(cps.begin(), cps.end(), stem)) {
                if (std::any_of(cps.begin(), cps.end(), [](char32_t c) { return capitalStroke(c) || ascenderStroke(c); }))
                    others.emplace_back(l, w);
                continue;
            }
            const WordGlyphs::Seen seen = WordGlyphs::seen(image, word.bbox, h, t);
            if (seen.glyphs.size() != cps.size())
                continue;
            for (size_t i = 0; i < cps.size(); ++i) {
                const WordGlyphs::Glyph& g = seen.glyphs[i];
                if (capitalStroke(cps[i]) || ascenderStroke(cps[i])) {
                    if (const Stroke st = strokeOf(image, g, t.ends, t.strokeSlack); st.height > 0)
                        (capitalStroke(cps[i]) ? out.capitals : out.ascenders).push_back(st);
                    continue;
                }
                if (!stem(cps[i]))
                    continue;
                const auto alnum = [&](size_t j) { return j < cps.size() && Unicode::isAlphanumeric(cps[j]); };
                Stem s{.line = l, .word = w, .at = i, .reading = cps[i], .sure = StemLetters::sureByNeighbours(cps, i),
                       .apart = !(i > 0 && alnum(i - 1)) && !alnum(i + 1), .height = g.y1 - g.y0,
                       .width = g.x1 - g.x0};
                if (s.width > t.maxWidth * s.height) {
                    if (s.sure != 0)
                        out.wide.push_back({s.sure, tallness(image, g, t.ends)});
                    continue;
                }
                if (!outline(seen.mask, g, s))
                    continue;
                s.tall = tallness(image, g, t.ends);
                const Stroke st = strokeOf(image, g, t.ends, t.strokeSlack);
                s.stroke = st.height;
                s.weight = st.weight;
                const size_t top = std::min(s.left.size(), static_cast<size_t>(std::max(1.0, std::round(t.ends * s.height))));
                const int leftTop = *std::max_element(s.left.begin(), s.left.begin() + static_cast<long>(top));
                const int rightTop = *std::max_element(s.right.begin(), s.right.begin() + static_cast<long>(top));
                s.flag = leftTop > rightTop;
                if (s.sure == U'l' && s.stroke > 0)
                    out.ascenders.push_back(st);
                else if (s.sure == U'I' && s.stroke > 0)
                    out.capitals.push_back(st);
                out.stems.push_back(std::move(s));
            }
        }
    if (std::none_of(out.stems.begin(), out.stems.end(), heightOpen))
        return out;
    for (const auto& [l, w] : others) {
        const OCRWord& word = lines[l].words[w];
        const std::u32string cps = Unicode::decode(word.text);
        const WordGlyphs::Seen seen = WordGlyphs::seen(image, word.bbox, h, t);
        if (seen.glyphs.size() != cps.size())
            continue;
        for (size_t i = 0; i < cps.size(); ++i)
            if (capitalStroke(cps[i]) || ascenderStroke(cps[i]))
                if (const Stroke st = strokeOf(image, seen.glyphs[i], t.ends, t.strokeSlack); st.height > 0)
                    (capitalStroke(cps[i]) ? out.capitals : out.ascenders).push_back(st);
    }
    return out;
}

// The reading the height of the stem `s` shows: "I" where it stands as tall as the page's
// capitals, "l" as its ascenders, where the face sets the two clearly apart and several glyphs
// stand at each height (0 where nothing is known). The heights nearest the stem's are taken:
// a page may mix faces and sizes, and where one face's capitals stand at another's
// ascenders, the two come out as one.
char32_t byHeight(const Stem& s, const PageStems& page, const Tuning& t)
{
    // Only strokes of its own weight: a bold header's capitals beside the text's ascenders
    // are two faces.
    const auto ofWeight = [&](const std::vector<Stroke>& all) {
        std::vector<double> v;
        for (const Stroke& x : all)
            if (std::abs(x.weight - s.weight) <= t.maxWeightDifference)
                v.push_back(x.height);
        return v;
    };
    const std::vector<double> allCapitals = ofWeight(page.capitals), allAscenders = ofWeight(page.ascenders);
    if (s.stroke <= 0 || allCapitals.empty() || allAscenders.empty())
        return 0;
    const auto nearest = [&](const std::vector<double>& all) {
        return *std::min_element(all.begin(), all.end(), [&](double a, double b) {
            return std::abs(a - s.stroke) < std::abs(b - s.stroke);
        });
    };
    const double nearCapital = nearest(allCapitals), nearAscender = nearest(allAscenders);
    if (nearAscender - nearCapital < t.minHeightGap)
        return 0;
    const auto around = [&](const std::vector<double>& all, double centre) {
        std::vector<double> v;
        for (double x : all)
            if (std::abs(x - centre) <= t.maxSpread * (nearAscender - nearCapital))
                v.push_back(x);
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<double> capitals = around(allCapitals, nearCapital);
    const std::vector<double> ascenders = around(allAscenders, nearAscender);
    if (static_cast<double>(std::min(capitals.size(), ascenders.size())) < t.minReadings)
        return 0;
    const double capital = capitals[capitals.size() / 2], ascender = ascenders[ascenders.size() / 2];
    const double gap = ascender - capital;
    // Farther apart they are two faces' heights, the capitals of a code font beside the text's.
    if (gap < t.minHeightGap || gap > t.maxGapShare * capital)
        return 0;
    // A stem as tall as the capitals with a flag is the digit one as often as the capital.
    if (std::abs(s.stroke - capital) <= t.heightShare * gap && !s.flag)
        return U'I';
    if (std::abs(s.stroke - ascender) <= t.heightShare * gap)
        return U'l';
    return 0;
}

// Whether two stems are one picture: as tall, about as wide, and reaching out of the stem
// alike row by row (a flag, a serif). Outlines, not pixels, are compared: where a stem
// stands between pixels its width changes, not its shape.
bool alike(const Stem& a, const Stem& b, const Tuning& t)
{
    if (std::abs(a.tall - b.tall) > t.maxSizeDifference || std::abs(a.width - b.width) > t.maxWidthDifference)
        return false;
    const size_t rows = std::min(a.left.size(), b.left.size());
    double off = 0;
    for (size_t i = 0; i < rows; ++i)
        off += std::abs(a.left[i] - b.left[i]) + std::abs(a.right[i] - b.right[i]);
    return off <= t.maxDifference * a.height;
}

// The reading the sure stems drawn like `s` agree on, where the page draws the stems sure of
// its own reading otherwise (0 where nothing is known).
char32_t agreed(const PageStems& page, size_t s, const Tuning& t)
{
    const std::vector<Stem>& stems = page.stems;
    std::map<char32_t, int> votes;
    std::vector<size_t> own;  // the stems sure of its reading, near its size, drawn otherwise
    for (size_t i = 0; i < stems.size(); ++i) {
        if (i == s || stems[i].sure == 0)
            continue;
        if (alike(stems[s], stems[i], t))
            ++votes[stems[i].sure];
        else if (stems[i].sure == stems[s].reading && std::abs(stems[i].tall - stems[s].tall) <=
                                                           t.nearSize * std::max(stems[i].tall, stems[s].tall))
            own.push_back(i);
    }
    // The sure glyphs of its reading too wide for a stem are drawn otherwise as well.
    const auto wide = std::count_if(page.wide.begin(), page.wide.end(), [&](const Wide& w) {
        return w.sure == stems[s].reading && std::abs(w.tall - stems[s].tall) <= t.nearSize * std::max(w.tall, stems[s].tall);
    });
    int all = 0;
    std::pair<char32_t, int> best{0, 0};
    for (const auto& [c, n] : votes) {
        all += n;
        if (n > best.second)
            best = {c, n};
    }
    // One reading among the sure stems drawn alike, none of them its own.
    if (best.first == 0 || best.first == stems[s].reading || votes[stems[s].reading] > 0 || best.second < t.minReadings ||
        best.second < all || static_cast<double>(own.size()) + static_cast<double>(wide) < t.minReadings)
        return 0;
    // Where one of those is drawn like a sure stem of the other reading, the page does not
    // keep the two apart (small type, two faces mixed).
    const bool mixed = std::any_of(own.begin(), own.end(), [&](size_t i) {
        return stems[i].alikeSure.find(best.first) != std::u32string::npos;
    });
    return mixed ? 0 : best.first;
}

}  // namespace

char32_t StemLetters::sureByNeighbours(const std::u32string& text, size_t at)
{
    const Kind before = at > 0 ? kindOf(text[at - 1]) : Kind::Other;
    const Kind after = at + 1 < text.size() ? kindOf(text[at + 1]) : Kind::Other;
    const auto either = [&](Kind k) { return before == k || after == k; };
    const bool small = either(Kind::Small) || either(Kind::Vowel);
    if (either(Kind::Digit) && !small && !either(Kind::Capital))
        return U'1';
    // A capital beside a capital, in a word of capitals ("INSERT") or between two ("XIC").
    if (either(Kind::Capital) && !small && !either(Kind::Digit)) {
        const bool capitalsOnly = std::none_of(text.begin(), text.end(), [](char32_t c) {
            const Kind k = kindOf(c);
            return k == Kind::Small || k == Kind::Vowel;
        });
        const auto capitals = std::count_if(text.begin(), text.end(), [](char32_t c) { return kindOf(c) == Kind::Capital; });
        if ((before == Kind::Capital && after == Kind::Capital) || (capitalsOnly && capitals >= 2))
            return U'I';
    }
    // A small vowel after it, with no capital or digit before: a name's capital is seldom
    // followed by a vowel ("Id", "Input", "Icon"), and a digit ends a word ("sha1").
    const bool opens = before == Kind::Small || before == Kind::Vowel || before == Kind::Stem || before == Kind::Other;
    if (after == Kind::Vowel && opens)
        return U'l';
    return 0;
}

int StemLetters::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                      const Tuning& t)
{
    if (image.empty())
        return 0;
    PageStems page = stemsOf(lines, image, h, t);
    std::vector<Stem>& stems = page.stems;
    for (size_t i = 0; i < stems.size(); ++i)
        for (size_t j = i + 1; j < stems.size(); ++j)
            if (stems[i].sure != 0 && stems[j].sure != 0 && alike(stems[i], stems[j], t)) {
                stems[i].alikeSure += stems[j].sure;
                stems[j].alikeSure += stems[i].sure;
            }
    Readings readings;
    for (size_t i = 0; i < stems.size(); ++i) {
        // Where its own neighbours are sure, the pictures may only bear them out ("g1obal").
        char32_t c = stems[i].apart ? 0 : agreed(page, i, t);
        // Where no sure stem is drawn like it, its height may tell a capital from an ascender.
        if (c == 0 && heightOpen(stems[i]))
            c = byHeight(stems[i], page, t);
        if (c == 0 || c == stems[i].reading || (stems[i].sure != 0 && c != stems[i].sure))
            continue;
        // Small, a one's flag is a pixel or two and an l's serif looks the same: a letter is
        // not made the digit by likeness.
        if (c == U'1' && stems[i].reading != U'1' && stems[i].tall < t.minDigitHeight)
            continue;
        const Stem& s = stems[i];
        const OCRWord& w = lines[s.line].words[s.word];
        auto [it, fresh] = readings.try_emplace(&w, Unicode::decode(w.text));
        it->second[s.at] = c;
    }
    return rewriteReadings(lines, readings, t.confidence, changed);
}

}  // namespace VozudOzev
