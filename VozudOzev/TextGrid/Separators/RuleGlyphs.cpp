#include "VozudOzev/TextGrid/Separators/RuleGlyphs.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev {

namespace {

// The box of the word's glyphs beside the rule its box takes in at its start (atStart; its
// end otherwise), without the rule's ink, when the ink beside the rule holds `glyphs` of them
// (fewer than `letters` when `fewer`, as many otherwise).
std::optional<BBox> glyphsBesideRule(const Image& image, const BBox& word, size_t letters, bool fewer, bool atStart,
                                     double h, const RuleGlyphs::Params& p)
{
    if (letters < 2 || !(h > 0))
        return std::nullopt;
    const BorderText::RuleStrokes strokes;
    const double edge = atStart ? word.x : word.maxX();
    const std::optional<BorderText::BesideRule> b =
        BorderText::besideRule(image, word, edge, p.reach * h, atStart, strokes);
    if (!b || b->glyphs == 0 || (fewer ? b->glyphs >= letters : b->glyphs != letters) ||
        b->loose > strokes.loose * b->textHeight)
        return std::nullopt;
    // A cell's rule runs past the word's ink above and below it (a text set close to the
    // cell's top meets the rule a pixel above it), a letter's stem ("l" ending "all") at most
    // on one side; it is a thin line, where a dark bar is ink all along.
    const double past = std::max(p.pastFloor, p.past * b->textHeight);
    const double above = b->top - b->runTop;
    const double below = b->runBottom - b->bottom;
    if (std::min(above, below) < 1 || above + below < 2 * past || b->thickness > p.thickness * b->textHeight)
        return std::nullopt;
    // The box takes in the rule's column: the reading had its ink.
    const bool takenIn = atStart ? word.x <= b->rule + p.onRule : word.maxX() >= b->rule + 1 - p.onRule;
    if (!takenIn)
        return std::nullopt;
    const double pad = p.margin * b->textHeight;
    // The box without the rule, from a pixel before the glyphs beside it (the rule's own
    // soft edge would read as a bar).
    const double x0 = atStart ? std::max(b->rule + 1, b->first - 1) : word.x - 1;
    const double x1 = atStart ? word.maxX() + 1 : std::min(b->rule, b->last + 1);
    const double y0 = b->top - pad;
    const double y1 = b->bottom + pad;
    return BBox{x0, y0, x1 - x0, y1 - y0};
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Whether a reading beside the rule may replace a garbled one of as many glyphs: it has a
// letter, puts no digit for a letter nor a letter for a digit ("libc6", "11bc6": the
// recogniser's own doubt, no rule's doing), and does more than recase a word whose case
// reads as plain text ("size", "Size").
bool replaces(const std::string& old, const std::string& again)
{
    const std::u32string a = Unicode::decode(old);
    const std::u32string b = Unicode::decode(again);
    if (a.size() != b.size() || std::none_of(b.begin(), b.end(), [](char32_t c) { return Unicode::isLetter(c); }))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((isDigit(a[i]) && Unicode::isLetter(b[i])) || (Unicode::isLetter(a[i]) && isDigit(b[i])))
            return false;
    if (Unicode::lowercased(old) != Unicode::lowercased(again))
        return true;
    const auto lower = [](char32_t c) { return Unicode::isLowercase(c); };
    const auto upper = [](char32_t c) { return Unicode::isLetter(c) && !Unicode::isLowercase(c); };
    const bool plain = std::none_of(a.begin(), a.end(), upper) || std::none_of(a.begin(), a.end(), lower) ||
                       std::none_of(a.begin() + 1, a.end(), upper);
    return !plain;
}

// A bar is also read as one of these at a word's end beside its rule.
bool lookalike(const std::string& g)
{
    constexpr std::u32string_view lookalikes = U"]|[}{Il!1:;'\"”“’‘`¦";
    const std::u32string cps = Unicode::decode(g);
    return cps.size() == 1 && lookalikes.find(cps.front()) != std::u32string_view::npos;
}

// Whether the reading beside the rule is the word with its character at the rule's end
// replaced by a letter or digit no bar looks like, the rest as read.
bool takesPlace(const std::vector<std::string>& word, const std::vector<std::string>& again, bool atStart)
{
    if (again.size() != word.size() || again.empty())
        return false;
    const std::string& end = atStart ? again.front() : again.back();
    const std::u32string cps = Unicode::decode(end);
    if (cps.size() != 1 || !(Unicode::isLetter(cps.front()) || Unicode::isNumber(cps.front())) || lookalike(end))
        return false;
    return atStart ? std::equal(word.begin() + 1, word.end(), again.begin() + 1)
                   : std::equal(word.begin(), word.end() - 1, again.begin());
}

}  // namespace

std::optional<BBox> RuleGlyphs::besideRule(const Image& image, const BBox& word, size_t letters, bool atStart,
                                           double h, const Params& p)
{
    return glyphsBesideRule(image, word, letters, true, atStart, h, p);
}

int RuleGlyphs::reread(std::vector<OCRLine>& lines, const Image& image, double h, const Reader& read,
                       const Params& p)
{
    if (image.empty())
        return 0;
    int changed = 0;
    for (OCRLine& line : lines) {
        bool any = false;
        for (OCRWord& w : line.words) {
            for (const bool atStart : {true, false}) {
                std::vector<std::string> glyphs = Unicode::graphemes(w.text);
                // Bars read at the word's end are border text, taken out with the border
                // characters; of a double rule the inner line may come as a letter after them.
                std::string bars;
                const auto isBar = [](const std::string& g) {
                    const std::u32string cps = Unicode::decode(g);
                    return !cps.empty() && BorderText::isVerticalBorder(cps.front());
                };
                while (!glyphs.empty() && isBar(atStart ? glyphs.front() : glyphs.back())) {
                    bars = atStart ? bars + glyphs.front() : glyphs.back() + bars;
                    glyphs.erase(atStart ? glyphs.begin() : glyphs.end() - 1);
                }
                if (glyphs.size() < 2)
                    continue;
                std::optional<BBox> box = besideRule(image, w.bbox, glyphs.size(), atStart, h, p);
                // A word read unsure with the rule as a bar may have its letters garbled by
                // the rule beside them ("|INsEar"): read alone, as many glyphs replace them.
                const bool garbled = !box && !bars.empty() && w.confidence < p.unsure;
                // A word whose character at the rule is a bar's lookalike while the ink beside
                // the rule holds as many glyphs as it has characters read the rule for a glyph
                // it lost ("[5" for "25"): read alone, the lost glyph takes that character's place.
                const bool swapped = !box && !garbled && bars.empty() && lookalike(atStart ? glyphs.front() : glyphs.back());
                if (garbled || swapped)
                    box = glyphsBesideRule(image, w.bbox, glyphs.size(), false, atStart, h, p);
                if (!box)
                    continue;
                const int x0 = std::max(0, static_cast<int>(std::floor(box->x)));
                const int y0 = std::max(0, static_cast<int>(std::floor(box->y)));
                const int x1 = std::min(image.width, static_cast<int>(std::ceil(box->maxX())));
                const int y1 = std::min(image.height, static_cast<int>(std::ceil(box->maxY())));
                if (x1 - x0 < 2 || y1 - y0 < 2)
                    continue;
                if (!garbled && !swapped)
                    glyphs.erase(atStart ? glyphs.begin() : glyphs.end() - 1);
                std::string rest;
                for (const std::string& g : glyphs)
                    rest += g;
                const std::optional<std::string> reading = read(image.cropped(x0, y0, x1, y1));
                if (!reading)
                    continue;
                std::string again = Unicode::trimmed(*reading);
                // A word read alone may come back recased ("Sum" for "sum"): the letters it
                // confirms keep the case the line gave them.
                if (!garbled && !swapped && again != rest && Unicode::lowercased(again) == Unicode::lowercased(rest))
                    again = rest;
                if (garbled ? again == rest || Unicode::graphemes(again).size() != glyphs.size() || !replaces(rest, again)
                            : swapped ? !takesPlace(glyphs, Unicode::graphemes(again), atStart)
                                      : again != rest)
                    continue;
                w.text = atStart ? bars + again : again + bars;
                // The box from the rule on holds the glyphs' own ink; bars kept keep theirs.
                if (bars.empty()) {
                    const double from = atStart ? std::max(w.bbox.x, box->x) : w.bbox.x;
                    const double to = atStart ? w.bbox.maxX() : std::min(w.bbox.maxX(), box->maxX());
                    w.bbox.x = from;
                    w.bbox.w = to - from;
                }
                w.rewritten = true;
                any = true;
                ++changed;
            }
        }
        if (any)
            rejoinWords(line);
    }
    return changed;
}

}  // namespace VozudOzev
