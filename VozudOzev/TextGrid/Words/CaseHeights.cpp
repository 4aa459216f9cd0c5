#include "VozudOzev/TextGrid/Words/CaseHeights.hpp"
#include "VozudOzev/TextGrid/Words/Readings.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace VozudOzev {

namespace {

using Tuning = CaseHeights::Tuning;

bool among(std::u32string_view set, char32_t c)
{
    return set.find(c) != std::u32string_view::npos;
}

// Small letters whose capitals are drawn otherwise, standing at the small letters' height.
bool smallReference(char32_t c)
{
    return among(U"aemnr", c);
}

// Capitals and digits drawn unlike any small letter, standing at the capitals' height (round
// ones overshoot it a little): not "1" or "I", which may be an ascender misread.
bool capitalReference(char32_t c)
{
    return among(U"ABDEFHKLMNPRT023456789", c);
}

// Glyphs standing as tall as the capitals or taller: capitals, digits and ascenders.
bool tallLetter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || among(U"bdfhkl", c);
}

// The letters whose two cases differ in size only, as small letters.
char32_t sizeOnly(char32_t c)
{
    const char32_t small = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
    return among(U"cosuvwxz", small) ? small : 0;
}

double middle(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What a line (or the page) shows: the heights of its references of each case and their
// feet.
struct Shown {
    std::vector<double> small, capital, feet;
};

// The heights a line's letters are measured against: its small letters', its capitals' and
// its baseline.
struct Heights {
    double small = 0, capital = 0, foot = 0;
};

std::optional<Heights> heightsOf(const Shown& line, const Shown& page, const Tuning& t)
{
    const auto enough = [&](const std::vector<double>& v) { return static_cast<double>(v.size()) >= t.minReferences; };
    const auto spread = [&](const Heights& x) {
        const double gap = x.capital - x.small;
        return gap >= t.minGap && gap >= t.minGapShare * x.capital;
    };
    if (line.feet.empty())
        return std::nullopt;
    const double foot = middle(line.feet);
    if (enough(line.small) && enough(line.capital)) {
        const Heights x{middle(line.small), middle(line.capital), foot};
        return spread(x) ? std::optional(x) : std::nullopt;
    }
    if (!enough(page.small) || !enough(page.capital))
        return std::nullopt;
    const Heights x{middle(page.small), middle(page.capital), foot};
    if (!spread(x))
        return std::nullopt;
    // The page's heights stand for a line only where those it shows are of the same size.
    const double slack = t.agreement * (x.capital - x.small);
    if ((!line.small.empty() && std::abs(middle(line.small) - x.small) > slack) ||
        (!line.capital.empty() && std::abs(middle(line.capital) - x.capital) > slack))
        return std::nullopt;
    return x;
}

// A word with its glyphs one a character.
struct Measured {
    size_t line = 0, word = 0;
    std::u32string text;
    std::vector<WordGlyphs::Glyph> glyphs;
};

// Whether each glyph of the word whose height its reading tells stands at that height, and
// each letter whose cases differ in size only clearly at one case's: where the ink runs into
// a rule or two letters touch, the glyphs no longer fall on the characters they are paired
// with.
bool heightsAgree(const Measured& m, const Heights& x, const Tuning& t)
{
    const double gap = x.capital - x.small;
    for (size_t i = 0; i < m.text.size(); ++i) {
        const char32_t c = m.text[i];
        const double at = (m.glyphs[i].y1 - m.glyphs[i].y0 - x.small) / gap;
        const bool low = at <= 1 - t.sure, high = at >= t.sure;
        // No case of those letters stands far below the small letters or above the capitals.
        const bool between = at >= t.sure - 1 && at <= 2 - t.sure;
        if (sizeOnly(c) != 0 ? !between || (!low && !high) : (smallReference(c) && !low) || (tallLetter(c) && !high))
            return false;
    }
    return true;
}

// The word `m` with each letter whose cases differ in size only read in the case its height
// shows against `x`, into `readings` where one changed.
void readCases(const Measured& m, const Heights& x, const Tuning& t, Readings& readings, std::vector<OCRLine>& lines)
{
    const double gap = x.capital - x.small;
    std::u32string text = m.text;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t small = sizeOnly(text[i]);
        const WordGlyphs::Glyph& g = m.glyphs[i];
        const double height = g.y1 - g.y0, width = g.x1 - g.x0;
        // A glyph touching its neighbour, too narrow or too wide may be a stroke of a letter or
        // two letters run together.
        const bool touching = (i > 0 && m.glyphs[i - 1].x1 >= g.x0) || (i + 1 < text.size() && g.x1 >= m.glyphs[i + 1].x0);
        if (small == 0 || std::abs(g.y1 - x.foot) > t.maxFoot * gap || touching || width < t.minWidth * height ||
            (small != U'w' && width > t.maxWidth * x.capital))
            continue;
        const double at = (height - x.small) / gap;  // 0 at the small letters' height, 1 at the capitals'
        if (text[i] == small && at >= t.sure)
            text[i] = small - U'a' + U'A';
        else if (text[i] != small && at <= 1 - t.sure)
            text[i] = small;
    }
    if (text != m.text)
        readings.emplace(&lines[m.line].words[m.word], std::move(text));
}

}  // namespace

int CaseHeights::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                      const Tuning& t)
{
    if (image.empty())
        return 0;
    std::vector<Shown> shown(lines.size());
    Shown page;
    std::vector<std::vector<Measured>> words(lines.size());  // each line's words seen glyph by glyph
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w) {
            std::u32string cps = Unicode::decode(lines[l].words[w].text);
            const auto measured = [](char32_t c) { return smallReference(c) || capitalReference(c) || sizeOnly(c) != 0; };
            if (std::none_of(cps.begin(), cps.end(), measured))
                continue;
            WordGlyphs::Seen seen = WordGlyphs::seen(image, lines[l].words[w].bbox, h, t);
            if (seen.glyphs.size() != cps.size())
                continue;
            for (size_t i = 0; i < cps.size(); ++i) {
                const WordGlyphs::Glyph& g = seen.glyphs[i];
                if (smallReference(cps[i]) || capitalReference(cps[i])) {
                    (smallReference(cps[i]) ? shown[l].small : shown[l].capital).push_back(g.y1 - g.y0);
                    shown[l].feet.push_back(g.y1);
                }
            }
            words[l].push_back({l, w, std::move(cps), std::move(seen.glyphs)});
        }
    for (const Shown& s : shown) {
        page.small.insert(page.small.end(), s.small.begin(), s.small.end());
        page.capital.insert(page.capital.end(), s.capital.begin(), s.capital.end());
    }
    Readings readings;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t k = 0; k < words[l].size(); ++k) {
            const Measured& m = words[l][k];
            if (std::none_of(m.text.begin(), m.text.end(), [](char32_t c) { return sizeOnly(c) != 0; }))
                continue;
            const std::optional<Heights> x = heightsOf(shown[l], page, t);
            // The words either side too: a face changing between columns changes the heights.
            const auto agrees = [&](size_t j) {
                return j >= words[l].size() || words[l][j].word + 1 < m.word || words[l][j].word > m.word + 1 ||
                       heightsAgree(words[l][j], *x, t);
            };
            if (!x || !agrees(k - 1) || !agrees(k) || !agrees(k + 1))
                continue;
            readCases(m, *x, t, readings, lines);
        }
    return rewriteReadings(lines, readings, t.confidence, changed);
}

}  // namespace VozudOzev
