#include "VozudOzev/TextGrid/Words/StemLetters.hpp"
#include "VozudOzev/TextGrid/Words/Readings.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <map>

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

// The stem glyphs of the words whose glyphs stand one for each character.
std::vector<Stem> stemsOf(const std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& t)
{
    std::vector<Stem> out;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w) {
            const OCRWord& word = lines[l].words[w];
            const std::u32string cps = Unicode::decode(word.text);
            if (std::none_of(cps.begin(), cps.end(), stem))
                continue;
            const WordGlyphs::Seen seen = WordGlyphs::seen(image, word.bbox, h, t);
            if (seen.glyphs.size() != cps.size())
                continue;
            for (size_t i = 0; i < cps.size(); ++i) {
                const WordGlyphs::Glyph& g = seen.glyphs[i];
                const auto alnum = [&](size_t j) { return j < cps.size() && Unicode::isAlphanumeric(cps[j]); };
                Stem s{.line = l, .word = w, .at = i, .reading = cps[i], .sure = StemLetters::sureByNeighbours(cps, i),
                       .apart = !(i > 0 && alnum(i - 1)) && !alnum(i + 1), .height = g.y1 - g.y0,
                       .width = g.x1 - g.x0};
                if (stem(cps[i]) && s.width <= t.maxWidth * s.height && outline(seen.mask, g, s)) {
                    s.tall = tallness(image, g, t.ends);
                    out.push_back(std::move(s));
                }
            }
        }
    return out;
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
char32_t agreed(const std::vector<Stem>& stems, size_t s, const Tuning& t)
{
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
    int all = 0;
    std::pair<char32_t, int> best{0, 0};
    for (const auto& [c, n] : votes) {
        all += n;
        if (n > best.second)
            best = {c, n};
    }
    // One reading among the sure stems drawn alike, none of them its own.
    if (best.first == 0 || best.first == stems[s].reading || votes[stems[s].reading] > 0 || best.second < t.minReadings ||
        best.second < all || static_cast<double>(own.size()) < t.minReadings)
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
    std::vector<Stem> stems = stemsOf(lines, image, h, t);
    for (size_t i = 0; i < stems.size(); ++i)
        for (size_t j = i + 1; j < stems.size(); ++j)
            if (stems[i].sure != 0 && stems[j].sure != 0 && alike(stems[i], stems[j], t)) {
                stems[i].alikeSure += stems[j].sure;
                stems[j].alikeSure += stems[i].sure;
            }
    Readings readings;
    for (size_t i = 0; i < stems.size(); ++i) {
        // Where its own neighbours are sure, the pictures may only bear them out ("g1obal").
        const char32_t c = stems[i].apart ? 0 : agreed(stems, i, t);
        if (c == 0 || (stems[i].sure != 0 && c != stems[i].sure))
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
