#include "VozudOzev/TextGrid/Words/StemGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/Readings.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/TextGrid/Words/SameInkWords.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>

namespace VozudOzev {

namespace {

using Tuning = StemGlyphs::Tuning;

bool stem(char32_t c)
{
    return c == U'I' || c == U'l' || c == U'1';
}

// A digit beside a "1" makes it one; another "1" does not ("ll" is read "11" too).
bool otherDigit(char32_t c)
{
    return c >= U'0' && c <= U'9' && c != U'1';
}

// One stem glyph of a word: where it is drawn and what it was read as.
struct Stem {
    size_t line = 0, word = 0, at = 0;
    BBox box;
    char32_t reading = 0;
    bool digit = false;  // a "1" beside other digits: the digit's own picture
};

// The stem glyphs of the lines' words whose glyphs stand one for each character: those
// beside other digits, and those standing apart, with no letter or digit either side.
std::vector<Stem> stemsOf(const std::vector<OCRLine>& lines, const Image& image, double h, const Tuning& t)
{
    std::vector<Stem> out;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w) {
            const OCRWord& word = lines[l].words[w];
            const std::u32string cps = Unicode::decode(word.text);
            // The stems the text shows first: the word's ink is looked at only for those.
            std::vector<std::pair<size_t, bool>> wanted;  // place, and whether a digit's
            for (size_t i = 0; i < cps.size(); ++i) {
                const char32_t before = i > 0 ? cps[i - 1] : U' ';
                const char32_t after = i + 1 < cps.size() ? cps[i + 1] : U' ';
                const bool digit = cps[i] == U'1' && (otherDigit(before) || otherDigit(after));
                const bool apart = !Unicode::isAlphanumeric(before) && !Unicode::isAlphanumeric(after);
                if (stem(cps[i]) && (digit || apart))
                    wanted.emplace_back(i, digit);
            }
            if (wanted.empty())
                continue;
            const std::vector<WordGlyphs::Glyph> glyphs = WordGlyphs::seen(image, word.bbox, h, t).glyphs;
            if (glyphs.size() != cps.size())
                continue;
            for (const auto& [i, digit] : wanted) {
                const WordGlyphs::Glyph& g = glyphs[i];
                // Some page round the ink: a stem's own box is all ink, which the mask takes for
                // the page.
                const BBox box{g.x0 - t.margin, g.y0 - t.margin, g.x1 - g.x0 + 2 * t.margin,
                               g.y1 - g.y0 + 2 * t.margin};
                out.push_back({l, w, i, box, cps[i], digit});
            }
        }
    return out;
}

size_t root(std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The stems in groups of one picture. Two digits are not compared: a group matters for the
// stems standing apart in it, and pages of figures hold many digits.
std::map<size_t, std::vector<size_t>> groupsOf(const std::vector<Stem>& stems, const Image& image, const Tuning& t)
{
    SameInkWords::Tuning same;
    same.maxDifference = t.maxDifference;
    same.maxLocalDifference = t.maxLocalDifference;
    same.maxSizeDifference = t.maxSizeDifference;
    std::vector<size_t> parent(stems.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < stems.size(); ++i)
        for (size_t j = i + 1; j < stems.size(); ++j)
            if (!(stems[i].digit && stems[j].digit) && root(parent, i) != root(parent, j) &&
                SameInkWords::sameInk(image, stems[i].box, stems[j].box, same))
                parent[root(parent, i)] = root(parent, j);
    std::map<size_t, std::vector<size_t>> groups;
    for (size_t i = 0; i < stems.size(); ++i)
        groups[root(parent, i)].push_back(i);
    return groups;
}

// The letter a group's pictures are where a digit's picture as tall stands elsewhere and none
// of them is drawn like it: the letter read most, and more than once (nothing on a tie). With
// a digit's picture among them nothing is known: in small type a capital's picture and the
// digit's can be one.
std::optional<char32_t> decided(const std::vector<Stem>& stems, const std::vector<size_t>& group, const Tuning& t)
{
    if (std::any_of(group.begin(), group.end(), [&](size_t i) { return stems[i].digit; }))
        return std::nullopt;
    const double height = stems[group.front()].box.h;
    if (std::none_of(stems.begin(), stems.end(),
                     [&](const Stem& s) { return s.digit && std::abs(s.box.h - height) <= t.maxSizeDifference; }))
        return std::nullopt;
    const auto count = [&](char32_t c) {
        return std::count_if(group.begin(), group.end(), [&](size_t i) { return stems[i].reading == c; });
    };
    const auto capitals = count(U'I');
    const auto small = count(U'l');
    if (capitals == small || static_cast<double>(std::max(capitals, small)) < t.minReadings)
        return std::nullopt;
    return capitals > small ? U'I' : U'l';
}

}  // namespace

int StemGlyphs::agree(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                      const Tuning& t)
{
    if (image.empty())
        return 0;
    const std::vector<Stem> stems = stemsOf(lines, image, h, t);
    Readings readings;
    for (const auto& [key, group] : groupsOf(stems, image, t)) {
        const std::optional<char32_t> reading = group.size() > 1 ? decided(stems, group, t) : std::nullopt;
        for (size_t i : group) {
            const Stem& s = stems[i];
            if (!reading || s.reading == *reading)
                continue;
            const OCRWord& w = lines[s.line].words[s.word];
            auto [it, fresh] = readings.try_emplace(&w, Unicode::decode(w.text));
            it->second[s.at] = *reading;
        }
    }
    return rewriteReadings(lines, readings, t.confidence, changed);
}

}  // namespace VozudOzev
