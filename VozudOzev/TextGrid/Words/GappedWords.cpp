/*
 * Splits words whose ink shows blanks wider than a minimum share of the word height, re-reads each
 * piece through the caller's reader, and puts the pieces in the word's place through replaceWords.
 * Blanks come from GluedWords::blanks, run on a grey copy of the page against the shade around
 * each word's box.
 */
#include "VozudOzev/TextGrid/Words/GappedWords.hpp"

#include "VozudOzev/TextGrid/Words/GluedWords.hpp"
#include "VozudOzev/TextGrid/Words/GreyPage.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

// The text without its blanks: a parting that only adds blanks changes no character.
std::string withoutBlanks(const std::string& text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

}  // namespace

int GappedWords::part(std::vector<OCRLine>& lines, const Image& image, double h, const Reader& read,
                      const Params& p)
{
    // The negated test `!(h >= 4)` also turns away a NaN height, so a page with no usable height,
    // no image or no reader parts nothing.
    if (image.empty() || !(h >= 4) || !std::isfinite(h) || !read)
        return 0;
    const std::vector<std::uint8_t> grey = image.grey();
    const GreyPage page{grey, image.width, image.height};
    return replaceWords(lines, [&](const OCRWord& w, std::vector<OCRWord>& out) {
        const auto [x0, x1, y0, y1] = page.span(w.bbox);
        // Too narrow to hold a wide blank between two inked pieces: with minBlank 1 and h 10, a
        // word under 20 px is skipped.
        if (x1 - x0 < 2 * p.minBlank * h || y1 - y0 < 4)
            return false;
        const int bg = page.surrounding(x0, x1, y0 - 2, y1 + 1);
        std::vector<std::pair<int, int>> gaps = GluedWords::blanks(grey, image.width, x0, x1, y0, y1, bg);
        std::erase_if(gaps, [&](const auto& g) { return g.second - g.first < p.minBlank * h; });
        if (gaps.empty())
            return false;
        std::vector<OCRWord> pieces;
        int from = x0;
        // The loop runs once per gap plus once for the last piece. With a gap [30, 45) in columns
        // [10, 60), the pieces cover [10, 30) and [45, 60), each keeping the word's y and height.
        for (size_t i = 0; i <= gaps.size(); ++i) {
            const int to = i < gaps.size() ? gaps[i].first : x1;
            const BBox box{static_cast<double>(from), w.bbox.y, static_cast<double>(to - from), w.bbox.h};
            const std::optional<std::string> text = read(box);
            // A piece read as nothing would lose its ink's characters: the word stays whole.
            if (!text || text->empty())
                return false;
            pieces.push_back(OCRWord{*text, box, w.confidence});
            from = i < gaps.size() ? gaps[i].second : x1;
        }
        std::string joined;
        for (const OCRWord& piece : pieces)
            joined += piece.text;
        // An earlier rewrite carries over. Blanks are ignored in the comparison, so pieces that
        // differ from the word only by spaces are not marked.
        const bool rewritten = w.rewritten || withoutBlanks(joined) != withoutBlanks(w.text);
        for (OCRWord& piece : pieces) {
            piece.rewritten = rewritten;
            out.push_back(std::move(piece));
        }
        return true;
    });
}

}  // namespace VozudOzev
