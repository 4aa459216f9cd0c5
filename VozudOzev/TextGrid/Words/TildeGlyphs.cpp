#include "VozudOzev/TextGrid/Words/TildeGlyphs.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/Platform/TildeSign.hpp"
#include "VozudOzev/TextGrid/Words/WordGlyphs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace VozudOzev {

namespace {

using Tuning = TildeGlyphs::Tuning;

using Glyph = WordGlyphs::Glyph;

// The commonest grey of the box: the page under the word.
int pageGrey(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& box)
{
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)), 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)), 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, height);
    std::vector<std::uint8_t> inside;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            inside.push_back(grey[static_cast<size_t>(y) * width + x]);
    return InkMask::commonestGrey(inside);
}

bool dashLike(char32_t c)
{
    static constexpr std::u32string_view dashes = U"-\u2010\u2011\u2012\u2013\u2014\u2212";
    return dashes.find(c) != std::u32string_view::npos;
}

// Whether the word's first glyph is drawn as a tilde that the reading gave another character.
bool opensWithTilde(const OCRWord& w, const Image& image, const std::vector<std::uint8_t>& grey, double h,
                    const Tuning& t)
{
    const std::u32string text = Unicode::decode(w.text);
    // A digit read there may be the glyph beside a tilde the reading merged in ("9" for
    // "~2"): it is kept.
    if (text.empty() || text.front() == U'~' || (text.front() >= U'0' && text.front() <= U'9') ||
        Unicode::graphemes(w.text).size() != text.size())
        return false;
    const WordGlyphs::Seen seen = WordGlyphs::seen(image, w.bbox, h, t);
    const std::vector<Glyph>& glyphs = seen.glyphs;
    if (glyphs.empty() || (!dashLike(text.front()) && glyphs.size() != text.size()))
        return false;
    // A tilde is a short stroke about the middle of the text (a letter is as tall as the
    // text's body at least).
    const Glyph& g = glyphs.front();
    const double mid = 0.5 * (g.y0 + g.y1);
    if (g.y1 - g.y0 > t.maxHeight * h || mid < w.bbox.y + t.inset * w.bbox.h || mid > w.bbox.maxY() - t.inset * w.bbox.h)
        return false;
    const BBox box{static_cast<double>(g.x0), static_cast<double>(g.y0), static_cast<double>(g.x1 - g.x0),
                   static_cast<double>(g.y1 - g.y0)};
    TildeSign::Shape shape;
    shape.minWave = t.minWave;
    return TildeSign::drawnAt(grey, image.width, image.height, pageGrey(grey, image.width, image.height, WordGlyphs::around(w.bbox, t)), box,
                              shape);
}

}  // namespace

int TildeGlyphs::read(std::vector<OCRLine>& lines, const Image& image, const std::vector<std::uint8_t>& grey, double h,
                      std::vector<BBox>& changed, const Tuning& t)
{
    if (image.empty() || grey.size() < static_cast<size_t>(image.width) * image.height)
        return 0;
    return rewriteWords(lines, [&](OCRWord& w) {
        if (!opensWithTilde(w, image, grey, h, t))
            return false;
        const std::vector<std::string> letters = Unicode::graphemes(w.text);
        std::string text = "~";
        for (size_t k = 1; k < letters.size(); ++k)
            text += letters[k];
        w.text = std::move(text);
        changed.push_back(w.bbox);
        return true;
    });
}

}  // namespace VozudOzev
