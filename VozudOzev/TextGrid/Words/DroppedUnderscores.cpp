#include "VozudOzev/TextGrid/Words/DroppedUnderscores.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <algorithm>
#include <optional>

namespace VozudOzev {

namespace {

using Tuning = DroppedUnderscores::Tuning;
using Glyph = WordGlyphs::Glyph;

bool letterOrDigit(const std::string& c)
{
    const std::u32string cp = Unicode::decode(c);
    return cp.size() == 1 && (Unicode::isLetter(cp[0]) || (cp[0] >= U'0' && cp[0] <= U'9'));
}

// The place among the word's characters of the one underscore its glyphs show that the
// reading left out; nothing when there is not exactly one.
std::optional<size_t> droppedAt(const OCRWord& w, double h, const Image& image, const Tuning& t)
{
    const std::vector<std::string> chars = Unicode::graphemes(w.text);
    if (chars.size() < 2)
        return std::nullopt;
    const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, t);
    const std::vector<Glyph>& glyphs = seen.glyphs;
    if (glyphs.size() != chars.size() + 1)
        return std::nullopt;
    // The glyphs' foot: where most of them end (descenders go lower).
    std::vector<int> bottoms;
    for (const Glyph& g : glyphs)
        bottoms.push_back(g.y1);
    std::nth_element(bottoms.begin(), bottoms.begin() + bottoms.size() / 2, bottoms.end());
    const int foot = bottoms[bottoms.size() / 2];
    const auto flatAt = [&](size_t k) {
        const Glyph& g = glyphs[k];
        const int tall = g.y1 - g.y0;
        return tall <= std::max(2.0, t.thickness * h) && g.x1 - g.x0 >= std::max(t.minWidth * h, t.length * tall) &&
               g.y0 >= foot - t.foot;
    };
    // Every stroke but one stands where the reading has its underscore, glyph for
    // character: the one left is where it dropped one, between two letters or digits of an
    // identifier (a stop read there is the stroke itself).
    std::optional<size_t> at;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        if (!flatAt(k))
            continue;
        const size_t read = at ? k - 1 : k;  // the character the glyph stands for, if any
        const bool readHere = read < chars.size() && chars[read] == "_";
        if (readHere)
            continue;
        if (at || k == 0 || k + 1 == glyphs.size() || !letterOrDigit(chars[k - 1]) || !letterOrDigit(chars[k]))
            return std::nullopt;
        at = k;
    }
    // And no underscore read where the glyphs show none.
    size_t strokes = 0;
    for (size_t k = 0; k < glyphs.size(); ++k)
        strokes += flatAt(k) ? 1 : 0;
    if (at && strokes != static_cast<size_t>(std::count(chars.begin(), chars.end(), "_")) + 1)
        return std::nullopt;
    return at;
}

}  // namespace

int DroppedUnderscores::read(std::vector<OCRLine>& lines, const Image& image, double h, std::vector<BBox>& changed,
                             const Tuning& t)
{
    return rewriteWords(lines, [&](OCRWord& w) {
        const std::optional<size_t> at = droppedAt(w, h, image, t);
        if (!at)
            return false;
        const std::vector<std::string> chars = Unicode::graphemes(w.text);
        std::string text;
        for (size_t k = 0; k < chars.size(); ++k)
            text += (k == *at ? "_" : "") + chars[k];
        w.text = std::move(text);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
