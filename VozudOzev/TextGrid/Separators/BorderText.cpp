#include "VozudOzev/TextGrid/Separators/BorderText.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/OCR/TextHeight.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

namespace VozudOzev {

namespace {

constexpr std::u32string_view verticals = U"|│┃║¦┆┊╎╏";
constexpr std::u32string_view junctions = U"+┼├┤┌┐└┘┬┴╋┣┫┏┓┗┛┳┻╔╗╚╝╠╣╦╩╬╞╡╪╟╢╫╒╕╘╛╓╖╙╜╤╧╥╨";
constexpr std::u32string_view rules = U"-─━═=_‒–—╌╍┄┅";

bool isRuleChar(char32_t cp)
{
    return rules.find(cp) != std::u32string_view::npos;
}

bool isJunction(char32_t cp)
{
    return junctions.find(cp) != std::u32string_view::npos;
}

// A word that is nothing but border: bars and junctions of any length, rule characters
// only as a run of three or more (a lone dash is a cell's "-").
bool borderWord(const std::u32string& cps)
{
    if (cps.empty())
        return false;
    bool bar = false;
    for (char32_t cp : cps) {
        if (!BorderText::isBorder(cp))
            return false;
        bar = bar || BorderText::isVerticalBorder(cp) || isJunction(cp);
    }
    return bar || cps.size() >= 3;
}

// A lone "+" between two words of text on a line that is no rule ("a + b"): a sum's sign,
// which a box table never draws there, where its junctions stand on rule lines only.
bool operatorBetweenWords(const std::vector<OCRWord>& words, size_t k)
{
    if (words[k].text != "+" || k == 0 || k + 1 >= words.size())
        return false;
    const auto text = [](const OCRWord& w) {
        const std::u32string cps = Unicode::decode(w.text);
        return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isLetter(c) || Unicode::isNumber(c); });
    };
    return text(words[k - 1]) && text(words[k + 1]);
}

bool hasLetterOrDigit(const std::u32string& cps)
{
    return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isLetter(c) || Unicode::isNumber(c); });
}

// A drawn rule the OCR took for letters ("eee", "tenner", "SN res"): glyphs far wider than
// tall, which no letters or digits are, over more than a short word of the text (`h`, the
// text height) would cover; specks of faint text read as flat words are shorter.
bool stretched(const OCRWord& w, double h)
{
    const std::u32string cps = Unicode::decode(w.text);
    const size_t n = Unicode::graphemes(w.text).size();
    const bool letters = std::any_of(cps.begin(), cps.end(), [](char32_t c) {
        return Unicode::isLetter(c) || Unicode::isNumber(c);
    });
    return n >= 1 && letters && w.bbox.h > 0 && w.bbox.w / static_cast<double>(n) > 2.2 * w.bbox.h &&
           w.bbox.w >= 3 * w.bbox.h && w.bbox.w >= 2.5 * h;
}

// A line read from a drawn rule ("+----+----+" often comes back as "SR ———.-.-...-:", or
// as stretched letters): mostly rule characters, dots and colons, or mostly stretched words.
bool ruleLine(const OCRLine& line, double h)
{
    double stretchedWidth = 0;
    double textWidth = 0;
    bool words = false;
    for (const OCRWord& w : line.words) {
        const std::u32string cps = Unicode::decode(w.text);
        if (borderWord(cps))
            continue;
        textWidth += w.bbox.w;
        stretchedWidth += stretched(w, h) ? w.bbox.w : 0;
        words = words || (hasLetterOrDigit(cps) && !stretched(w, h));
    }
    if (stretchedWidth > 0 && stretchedWidth >= 0.5 * textWidth)
        return true;

    // Dots count as a rule's only on a line of nothing else: beside words they may be a
    // leader ("Item ........ 12", "Croissant......"), filler of the row.
    size_t rule = 0;
    size_t other = 0;
    for (char32_t cp : Unicode::decode(line.text)) {
        if (Unicode::isWhitespace(cp))
            continue;
        if (BorderText::isBorder(cp))
            ++rule;
        else if (cp == U'.' || cp == U':' || cp == U'·' || cp == U'~' || cp == U'…')
            rule += words ? 0 : 1;
        else
            ++other;
    }
    return rule >= 6 && static_cast<double>(rule) >= 0.7 * static_cast<double>(rule + other);
}

}  // namespace

bool BorderText::insidePhrase(const Mark& m, const std::vector<OCRLine>& lines, double reach)
{
    bool left = false;
    bool right = false;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            if (std::min(w.bbox.maxY(), m.bottom) - std::max(w.bbox.y, m.top) <= 0)
                continue;
            left = left || (w.bbox.maxX() <= m.x && m.x - w.bbox.maxX() < reach);
            right = right || (w.bbox.x >= m.x && w.bbox.x - m.x < reach);
        }
    return left && right;
}

bool BorderText::isVerticalBorder(char32_t cp)
{
    return verticals.find(cp) != std::u32string_view::npos;
}

bool BorderText::isBorder(char32_t cp)
{
    return isVerticalBorder(cp) || isJunction(cp) || isRuleChar(cp);
}

namespace {

// A word whose own ink stands upright, as tall as half the text, once rows inked across its
// whole box (a rule it was read over) are set aside: a glyph of text, no piece of a flat rule.
bool uprightInk(const Image& image, const OCRWord& w, double h)
{
    const InkMask mask = InkMask::of(image, w.bbox, 0.4);
    if (mask.empty())
        return false;
    int top = mask.height;
    int bottom = -1;
    for (int y = 0; y < mask.height; ++y) {
        const int n = mask.rowCount(y);
        if (n > 0 && n < 0.8 * mask.width) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return bottom - top + 1 >= 0.5 * h;
}

// A cell's own short value: upright digits, or a dash no wider than the text is tall ("-"
// for nothing), where a rule cut into pieces is flat and runs on. Short letters centred on
// a rule stay its pieces: chrome bars (a sheet's column letters) are read as rules too.
bool cellGlyphs(const Image& image, const OCRWord& w, double h)
{
    if (image.empty())
        return false;
    const std::u32string cps = Unicode::decode(w.text);
    const bool dashes = !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return c == U'-' || c == U'‐' || c == U'–' || c == U'—' || c == U'−';
    });
    const bool digits = !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return Unicode::isNumber(c) || c == U'.' || c == U',';
    });
    return (dashes && w.bbox.w < h) || (digits && uprightInk(image, w, h));
}

// A line of nothing but a cell's upright digits: spaced digits of a row read as one wide
// word ("7   0   0" as "700") stretch like a rule's glyphs, but their ink stands up.
bool digitsOnly(const Image& image, const OCRLine& line, double h)
{
    return !line.words.empty() && std::all_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
        return cellGlyphs(image, w, h);
    });
}

}  // namespace

// The OCR may cut one drawn rule into several lines ("tenner", "te ee", "ent"): a line of
// short words centred within the height of a rule line is more of that rule, unless the
// image shows them as a cell's glyphs (the values of a row whose other cells were read
// over shading as a rule).
bool pieceOfRule(const OCRLine& line, const std::vector<std::pair<double, double>>& rules, double h,
                 const Image& image)
{
    const double cy = line.bbox.y + 0.5 * line.bbox.h;
    const bool within =
        std::any_of(rules.begin(), rules.end(), [&](const auto& r) { return r.first <= cy && cy <= r.second; });
    return within && std::all_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
               return stretched(w, h) || borderWord(Unicode::decode(w.text)) ||
                      (Unicode::graphemes(w.text).size() <= 3 && !cellGlyphs(image, w, h));
           });
}

namespace {

// A line read apart from the text beside it, inside the span of another line's words and
// across one of their boxes: the feet of those glyphs ("2" and the dots of "…" at the foot
// of "02, …"), whose flat ink is no drawn rule. A rule between rows runs past the text.
bool amidText(const OCRLine& line, const std::vector<OCRLine>& lines)
{
    const BBox& box = line.bbox;
    return std::any_of(lines.begin(), lines.end(), [&](const OCRLine& other) {
        if (&other == &line || other.words.empty())
            return false;
        const double x0 = other.words.front().bbox.x;
        const double x1 = other.words.back().bbox.maxX();
        return box.x >= x0 && box.maxX() <= x1 &&
               std::any_of(other.words.begin(), other.words.end(), [&](const OCRWord& w) {
                   return w.bbox.x < box.maxX() && box.x < w.bbox.maxX() && w.bbox.y < box.midY() &&
                          box.midY() < w.bbox.maxY();
               });
    });
}

// How far from the characters' share of the box a bar's rule may stand, in characters.
constexpr double barReach = 1.5;
// Lines of a double rule stand closer than this share of a character.
constexpr double barJoin = 0.4;

// Where ink runs down nearly all the rows of the word's box between x0 and x1, nearest
// their middle: the columns [first, second) of a drawn rule the reading took in with the
// word (a letter's stem is no taller than the text; a box with a rule in it is as tall as
// the rule). Lines less than `join` pixels apart are one double rule.
std::optional<std::pair<int, int>> ruleInside(const Image& image, const BBox& box, double x0, double x1, double join)
{
    const double left = std::max(box.x, x0);
    const double right = std::min(box.maxX(), x1);
    if (!(right - left >= 1) || !(box.h >= 3))
        return std::nullopt;
    const InkMask mask = InkMask::of(image, BBox{left, box.y, right - left, box.h}, 0.4);
    if (mask.empty())
        return std::nullopt;
    std::vector<std::pair<int, int>> groups;
    for (int c = 0; c < mask.width; ++c) {
        int inked = 0;
        for (int y = 0; y < mask.height; ++y)
            inked += mask.at(c, y) ? 1 : 0;
        if (inked < 0.9 * mask.height)
            continue;
        if (!groups.empty() && c - groups.back().second <= join)
            groups.back().second = c + 1;
        else
            groups.emplace_back(c, c + 1);
    }
    if (groups.empty())
        return std::nullopt;
    const double middle = 0.5 * (x0 + x1) - mask.x0;
    const auto nearest = std::min_element(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return std::abs(0.5 * (a.first + a.second) - middle) < std::abs(0.5 * (b.first + b.second) - middle);
    });
    return std::pair<int, int>{mask.x0 + nearest->first, mask.x0 + nearest->second};
}

// The columns [first, second) between x0 and x1 where the word's box holds ink that is no
// rule (a rule's ink runs down nearly all its rows, or across them); nothing when there is none.
std::optional<std::pair<int, int>> glyphInk(const Image& image, const BBox& box, double x0, double x1)
{
    if (!(x1 - x0 >= 1) || !(box.h >= 3))
        return std::nullopt;
    const InkMask mask = InkMask::of(image, BBox{x0, box.y, x1 - x0, box.h}, 0.4);
    // Rows inked across the whole stretch are a horizontal rule the box takes in.
    std::vector<bool> across(static_cast<size_t>(mask.height), false);
    int rows = 0;
    for (int y = 0; y < mask.height; ++y) {
        across[static_cast<size_t>(y)] = mask.rowCount(y) >= 0.9 * mask.width;
        rows += across[static_cast<size_t>(y)] ? 0 : 1;
    }
    int first = -1;
    int last = -1;
    for (int c = 0; c < mask.width; ++c) {
        int inked = 0;
        for (int y = 0; y < mask.height; ++y)
            inked += mask.at(c, y) && !across[static_cast<size_t>(y)] ? 1 : 0;
        if (inked > 0 && inked < 0.9 * rows) {
            first = first < 0 ? c : first;
            last = c;
        }
    }
    if (first < 0)
        return std::nullopt;
    return std::pair<int, int>{mask.x0 + first, mask.x0 + last + 1};
}

// The pieces of a word between the bars read in it, into `pieces`, and the bars' places,
// into `marks`; whether a piece holds text. A bar between two pieces of text is cut where
// the image shows its rule: the pieces' boxes shared out by characters would put a letter
// on the rule's other side ("desktop||l:10").
bool cutAtBars(const OCRWord& w, const Image& image, std::vector<OCRWord>& pieces,
               std::vector<BorderText::Mark>& marks, double top, double bottom)
{
    const std::u32string cps = Unicode::decode(w.text);
    const double perChar = cps.empty() ? 0 : w.bbox.w / static_cast<double>(cps.size());
    bool anyText = false;
    size_t start = 0;
    double from = w.bbox.x;
    const auto at = [&](size_t i) { return w.bbox.x + perChar * static_cast<double>(i); };
    auto flush = [&](size_t end, double to) {
        if (end > start) {
            OCRWord piece = w;
            piece.text = Unicode::encode(cps.substr(start, end - start));
            piece.bbox.x = from;
            piece.bbox.w = std::max(0.0, to - from);
            if (!Unicode::trimmed(piece.text).empty()) {
                pieces.push_back(std::move(piece));
                anyText = true;
            }
        }
    };
    for (size_t i = 0; i < cps.size(); ++i) {
        if (!BorderText::isVerticalBorder(cps[i]))
            continue;
        size_t j = i;
        while (j < cps.size() && BorderText::isVerticalBorder(cps[j]))
            ++j;
        std::optional<std::pair<int, int>> rule;
        if (i > 0 && j < cps.size() && !image.empty())
            rule = ruleInside(image, w.bbox, at(i) - barReach * perChar, at(j) + barReach * perChar,
                              std::max(2.0, barJoin * perChar));
        // The pieces' boxes hold their own ink, short of the rule.
        double to = at(i);
        if (rule) {
            const auto ink = glyphInk(image, w.bbox, from, rule->first - 1);
            to = ink ? ink->second : rule->first;
        }
        flush(i, to);
        for (size_t k = i; k < j; ++k)
            marks.push_back({rule ? 0.5 * (rule->first + rule->second) : at(k) + 0.5 * perChar, top, bottom});
        start = j;
        from = at(j);
        if (rule) {
            const auto ink = glyphInk(image, w.bbox, rule->second + 1, w.bbox.maxX());
            from = ink ? ink->first : rule->second;
        }
        i = j - 1;
    }
    flush(cps.size(), w.bbox.maxX());
    return anyText;
}

// Per column of the mask, the longest run of ink that meets the rows [r0, r1), and in
// `from` where each starts.
std::vector<int> longestRuns(const InkMask& mask, int r0, int r1, std::vector<int>& from)
{
    std::vector<int> run(static_cast<size_t>(mask.width), 0);
    from.assign(static_cast<size_t>(mask.width), 0);
    for (int c = 0; c < mask.width; ++c) {
        for (int y = 0; y < mask.height;) {
            if (!mask.at(c, y)) {
                ++y;
                continue;
            }
            int end = y;
            while (end < mask.height && mask.at(c, end))
                ++end;
            if (end > r0 && y < r1 && end - y > run[static_cast<size_t>(c)]) {
                run[static_cast<size_t>(c)] = end - y;
                from[static_cast<size_t>(c)] = y;
            }
            y = end;
        }
    }
    return run;
}

// A column of bars: where it stands across, and the rows its bars were read on.
struct BarColumn {
    double x = 0;
    double top = 0;
    double bottom = 0;
};

// Bars read on two lines or more, one position per column of them.
std::vector<BarColumn> barColumnsOf(const std::vector<BorderText::Mark>& marks, double h)
{
    std::vector<BorderText::Mark> sorted = marks;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    std::vector<BarColumn> out;
    for (size_t i = 0, j = 0; i < sorted.size(); i = j) {
        double sum = 0;
        BarColumn column{0, sorted[i].top, sorted[i].bottom};
        for (j = i; j < sorted.size() && (j == i || sorted[j].x - sorted[j - 1].x <= 0.6 * h); ++j) {
            sum += sorted[j].x;
            column.top = std::min(column.top, sorted[j].top);
            column.bottom = std::max(column.bottom, sorted[j].bottom);
        }
        column.x = sum / static_cast<double>(j - i);
        if (j - i >= 2)
            out.push_back(column);
    }
    return out;
}

// A letter shaped like a bar stands on a column of bars within a line's spacing (this many
// text heights) of the rows the bars were read on, or where a drawn rule runs on past the
// letter's rows (by ruleReach text heights both ways): a note under the table whose "l"
// falls where a column rule ran above keeps it.
constexpr double barColumnReach = 1.5;
constexpr double ruleReach = 0.5;

// Whether a pixel column between x0 and x1 holds a run of ink longer than the text height by
// ruleReach text heights: a drawn rule, where a letter ends with the text.
bool ruleRunsPast(const Image& image, const BBox& word, double x0, double x1, double h)
{
    const InkMask mask = InkMask::of(image, BBox{x0, word.y - h, x1 - x0, word.h + 2 * h}, 0.4);
    for (int c = 0; c < mask.width; ++c) {
        int run = 0;
        for (int y = 0; y < mask.height; ++y) {
            run = mask.at(c, y) ? run + 1 : 0;
            if (run >= (1 + ruleReach) * h)
                return true;
        }
    }
    return false;
}

// A bar is also read as one of these ("1]", "51", "}", "I”"). Box tables pad each cell
// with a blank on both sides, so no character of a cell stands on a bar's column.
constexpr std::u32string_view barLookalikes = U"]|[}{Il!1:;'\"”“’‘`¦";
// A rule meeting the cell's bottom rule at its corner reads as a hook before the text
// ("Jstring", "jamanda", "\\V:0"): a lookalike at a word's start only.
constexpr std::u32string_view leadingLookalikes = U"Jj\\";

// The part of the word's box that holds its own ink: a neighbour whose box reaches into it
// ("xid" inside the box of "loldest_active") is none of its glyphs.
BBox ownBox(const OCRLine& line, const OCRWord& w)
{
    BBox own = w.bbox;
    for (const OCRWord& o : line.words) {
        if (&o == &w)
            continue;
        if (o.bbox.x > w.bbox.x && o.bbox.x < own.maxX()) {
            own.w = o.bbox.x - own.x;
        } else if (o.bbox.x < w.bbox.x && o.bbox.maxX() > own.x && o.bbox.maxX() < w.bbox.maxX()) {
            own.w = own.maxX() - o.bbox.maxX();
            own.x = o.bbox.maxX();
        }
    }
    return own;
}

// How far from a lookalike's share of the box a rule inside the word may stand, in characters
// (the shares of narrow digits and letters drift from their ink), and how far a rule's ink
// runs past the glyphs' above and below, at least: of their height, and in pixels.
constexpr double insideReach = 1.5;
constexpr double pastGlyphs = 0.1;
constexpr double pastFloor = 2;

// Whether the image shows a lookalike at the word's start, after the characters the rule
// beside it took, as a glyph of its own: its share of the box lies on the glyphs standing
// apart from the rule ("[1577" with its "1" two pixels off the cell's rule).
bool glyphPastRule(const Image& image, const BBox& own, double column, double near, double cx)
{
    const std::optional<BorderText::BesideRule> b = BorderText::besideRule(image, own, column, near, true, {});
    return b && b->glyphs > 0 && cx >= b->first;
}

// Whether a drawn rule stands inside the word near x, with glyphs of the word on both sides
// and its ink running past theirs above and below: the reading ran across the rule between
// two cells ("1577]utilities"), and a lookalike read there is the rule's ink. A letter's stem
// ("l" of "hello") ends with the text on one side at least. Where the glyphs before the rule
// end and those after it start; nothing when no such rule stands there.
std::optional<std::pair<double, double>> ruleInsideWord(const Image& image, const BBox& own, double x, double reach)
{
    const std::optional<BorderText::BesideRule> before = BorderText::besideRule(image, own, x, reach, false, {});
    const std::optional<BorderText::BesideRule> after = BorderText::besideRule(image, own, x, reach, true, {});
    if (!before || !after || before->glyphs == 0 || after->glyphs == 0)
        return std::nullopt;
    const double past = std::max(pastFloor, pastGlyphs * before->textHeight);
    if (before->top - before->runTop < past || before->runBottom - before->bottom < past)
        return std::nullopt;
    return std::pair<double, double>{before->last, after->first};
}

// A lookalike after the word's first character as the ink shows it: past the characters the
// rule at the word's start took (`first`: all before it went), one on the glyphs beside that
// rule is a glyph of its own; between two glyphs, one on a drawn rule is the rule's ink, the
// word cut there with `cut` where the glyphs before it end and those after it start.
struct PastStart {
    bool onBar = false;
    std::optional<std::pair<double, double>> cut;
};
struct LookalikePlace {
    double cx = 0;       // the middle of its share of the word's box
    double perChar = 0;  // that share's width
    double near = 0;     // how far from it a rule may stand
};
PastStart pastStart(const Image& image, const BBox& own, char32_t cp, const LookalikePlace& at,
                    const BarColumn* column, bool first, bool last)
{
    if (column)
        return {!(first && glyphPastRule(image, own, column->x, at.near, at.cx)), std::nullopt};
    if (first || last || barLookalikes.find(cp) == std::u32string_view::npos)
        return {};
    const auto inside = ruleInsideWord(image, own, at.cx, insideReach * at.perChar);
    return {inside.has_value(), inside};
}

// The word with the bar lookalikes that stand on a column of bars taken out, its pieces into
// `kept`, unless the image shows the lookalike as a glyph of its own beside the drawn rule
// there: a tightly padded ruled cell sets its first letter a pixel or two from its rule.
// Whether any went.
bool dropWordLookalikes(BorderText& out, const OCRLine& line, const OCRWord& w, const std::vector<BarColumn>& columns,
                        double h, const Image& image, std::vector<OCRWord>& kept)
{
    const std::u32string cps = Unicode::decode(w.text);
    const double perChar = cps.empty() ? 0 : w.bbox.w / static_cast<double>(cps.size());
    const double near = std::max(0.5 * perChar, 0.35 * h);
    std::u32string text;
    double x0 = 0;
    double x1 = 0;
    auto flush = [&] {
        if (!Unicode::trimmed(Unicode::encode(text)).empty()) {
            OCRWord piece = w;
            piece.text = Unicode::encode(text);
            piece.bbox.x = x0;
            piece.bbox.w = x1 - x0;
            kept.push_back(std::move(piece));
        }
        text.clear();
    };
    const size_t letters = static_cast<size_t>(
        std::count_if(cps.begin(), cps.end(), [](char32_t c) { return !Unicode::isWhitespace(c); }));
    BBox glyphBox = w.bbox;
    bool glyphKept = false;
    bool changed = false;
    double resumeAt = w.bbox.x;  // where the glyphs after a rule inside the word start
    const BBox own = ownBox(line, w);
    for (size_t i = 0; i < cps.size(); ++i) {
        const double cx = w.bbox.x + perChar * (static_cast<double>(i) + 0.5);
        // The column of bars the character stands on, looked for only for a bar's
        // look-alike: near the rows bars were read on, or where a drawn rule runs past.
        const auto onColumn = [&](const BarColumn& c) {
            const bool nearBars = w.bbox.midY() >= c.top - barColumnReach * h &&
                                  w.bbox.midY() <= c.bottom + barColumnReach * h;
            return std::abs(c.x - cx) <= near &&
                   (nearBars || image.empty() || ruleRunsPast(image, w.bbox, cx - perChar, cx + perChar, h));
        };
        const bool lookalike = barLookalikes.find(cps[i]) != std::u32string_view::npos ||
                               (i == 0 && leadingLookalikes.find(cps[i]) != std::u32string_view::npos);
        const auto column = lookalike ? std::find_if(columns.begin(), columns.end(), onColumn) : columns.end();
        bool onBar = column != columns.end();
        if (i > 0 && !image.empty()) {
            const PastStart past = pastStart(image, own, cps[i], {cx, perChar, near}, onBar ? &*column : nullptr,
                                             text.empty(), i + 1 == cps.size());
            glyphKept = glyphKept || (onBar && !past.onBar);
            onBar = past.onBar;
            x1 = past.cut ? std::min(x1, past.cut->first) : x1;
            resumeAt = past.cut ? past.cut->second : resumeAt;
        }
        // Only at the word's ends: a rule stands beside a cell's text, not inside it.
        if (onBar && !image.empty() && (i == 0 || i + 1 == cps.size())) {
            std::optional<double> from = BorderText::glyphsBesideRule(image, own, letters, column->x, near, i == 0);
            if (!from)
                from = BorderText::boxClearOfRule(image, own, column->x, near, i == 0, {});
            if (from) {
                onBar = false;
                glyphKept = true;
                // The box from the rule's side on is the glyphs' own, not the rule's.
                if (i == 0)
                    glyphBox = BBox{*from, w.bbox.y, glyphBox.maxX() - *from, w.bbox.h};
                else
                    glyphBox.w = *from - glyphBox.x;
            }
        }
        if (onBar) {
            flush();
            if (!BorderText::isVerticalBorder(cps[i]))
                out.dropped.push_back(w.bbox);
            changed = true;
            continue;
        }
        if (text.empty())
            x0 = std::max(w.bbox.x + perChar * static_cast<double>(i), resumeAt);
        text += cps[i];
        x1 = w.bbox.x + perChar * static_cast<double>(i + 1);
    }
    if (glyphKept)
        out.besideRules.push_back(w.bbox);
    if (text.size() == cps.size()) {
        kept.push_back(w);
        kept.back().bbox = glyphBox;
    } else {
        flush();
    }
    return changed;
}

// The words of each line with the bar lookalikes that stand on a column of bars taken out.
void dropBarLookalikes(BorderText& out, double h, const Image& image)
{
    const std::vector<BarColumn> columns = barColumnsOf(out.vertical, h);
    if (columns.empty())
        return;
    for (OCRLine& line : out.lines) {
        std::vector<OCRWord> kept;
        bool changed = false;
        for (const OCRWord& w : line.words)
            changed = dropWordLookalikes(out, line, w, columns, h, image, kept) || changed;
        if (!changed)
            continue;
        line.words = std::move(kept);
        rejoinWords(line);
    }
    std::erase_if(out.lines, [](const OCRLine& l) { return l.words.empty(); });
}

// The text between two places of a line: from its first word's start to its last one's
// end, and the widest blank between its words.
struct SpanOfWords {
    double first = 0;
    double last = 0;
    double widestBlank = 0;
};

// The words of the lines whose middle lies between top and bottom, in x0..x1; nothing
// without words there.
std::optional<SpanOfWords> wordsBetween(const std::vector<OCRLine>& lines, double top, double bottom, double x0,
                                        double x1)
{
    std::vector<BBox> boxes;
    for (const OCRLine& line : lines)
        if (line.bbox.midY() >= top && line.bbox.midY() <= bottom)
            for (const OCRWord& w : line.words)
                if (w.bbox.midX() > x0 && w.bbox.midX() < x1)
                    boxes.push_back(w.bbox);
    if (boxes.empty())
        return std::nullopt;
    std::sort(boxes.begin(), boxes.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    SpanOfWords span{boxes.front().x, boxes.front().maxX(), 0};
    for (const BBox& b : boxes) {
        span.widestBlank = std::max(span.widestBlank, b.x - span.last);
        span.last = std::max(span.last, b.maxX());
    }
    return span;
}

// The bars read on each line the reading gave, left to right, as indices: the line's words
// are those of the lines whose middle lies on it.
std::vector<std::vector<size_t>> barsOfLines(const std::vector<BorderText::Mark>& v)
{
    std::vector<std::vector<size_t>> bars;
    for (size_t i = 0; i < v.size(); ++i) {
        const auto same = std::find_if(bars.begin(), bars.end(), [&](const std::vector<size_t>& b) {
            return v[b.front()].top == v[i].top && v[b.front()].bottom == v[i].bottom;
        });
        if (same == bars.end())
            bars.push_back({i});
        else
            same->push_back(i);
    }
    for (std::vector<size_t>& b : bars)
        std::sort(b.begin(), b.end(), [&](size_t a, size_t c) { return v[a].x < v[c].x; });
    return bars;
}

// Bars at the sides of boxes drawn around words (BorderText::WordBoxes) moved out of the
// bars into boxSides, and with them the bars at a box's starting place that hug the phrase
// after them (a box whose other side went unread).
void dropWordBoxes(BorderText& out, double h, const BorderText::WordBoxes& p)
{
    const std::vector<BorderText::Mark>& v = out.vertical;
    const std::vector<std::vector<size_t>> bars = barsOfLines(v);
    std::vector<std::pair<size_t, size_t>> hugged;
    for (size_t li = 0; li < bars.size(); ++li)
        for (size_t k = 0; k + 1 < bars[li].size(); ++k) {
            const size_t a = bars[li][k];
            const size_t b = bars[li][k + 1];
            const auto span = wordsBetween(out.lines, v[a].top, v[a].bottom, v[a].x, v[b].x);
            if (span && span->first - v[a].x <= p.hug * h && v[b].x - span->last <= p.hug * h &&
                span->widestBlank <= p.wordSpace * h)
                hugged.emplace_back(a, b);
        }
    std::vector<bool> box(v.size(), false);
    std::vector<double> starts;
    for (const auto& [a, b] : hugged)
        if (std::any_of(hugged.begin(), hugged.end(), [&](const std::pair<size_t, size_t>& o) {
                return std::abs(v[o.first].x - v[a].x) <= p.place * h && std::abs(v[o.second].x - v[b].x) > p.spread * h;
            })) {
            box[a] = box[b] = true;
            starts.push_back(v[a].x);
        }
    for (size_t li = 0; li < bars.size(); ++li)
        for (size_t i : bars[li]) {
            const auto after =
                wordsBetween(out.lines, v[i].top, v[i].bottom, v[i].x, std::numeric_limits<double>::infinity());
            box[i] = box[i] || (after && after->first - v[i].x <= p.hug * h &&
                                std::any_of(starts.begin(), starts.end(),
                                            [&](double s) { return std::abs(s - v[i].x) <= p.place * h; }));
        }
    std::vector<BorderText::Mark> kept;
    for (size_t i = 0; i < v.size(); ++i)
        (box[i] ? out.boxSides : kept).push_back(v[i]);
    out.vertical = std::move(kept);
}

}  // namespace

namespace {

// A box that took in the cell's rules above and below holds none of the word past them: its
// rows [r0, r1) narrowed to those between the rows inked across `cover` of the mask nearest
// its middle, so that a column rule need only run those.
void rowsBetweenRules(const InkMask& mask, int& r0, int& r1, double cover)
{
    const auto across = [&](int y) { return mask.rowCount(y) >= cover * mask.width; };
    const int middle = (r0 + r1) / 2;
    for (int y = middle - 1; y >= r0; --y)
        if (across(y)) {
            r0 = y + 1;
            break;
        }
    for (int y = middle; y < r1; ++y)
        if (across(y)) {
            r1 = y;
            break;
        }
}

}  // namespace

bool BorderText::flatInk(const Image& image, const BBox& box, double h)
{
    if (!(h >= 4) || box.w < 4 * h)
        return false;
    const InkMask mask = InkMask::of(image, box, 0.4);
    if (mask.empty())
        return false;
    std::vector<int> rows(static_cast<size_t>(mask.height));
    int total = 0;
    for (int y = 0; y < mask.height; ++y) {
        rows[static_cast<size_t>(y)] = mask.rowCount(y);
        total += rows[static_cast<size_t>(y)];
    }
    if (total == 0)
        return false;
    const int band = std::max(2, static_cast<int>(std::lround(0.2 * h)));
    int best = 0;
    for (int y = 0; y < mask.height; ++y) {
        int sum = 0;
        for (int k = y; k < std::min(mask.height, y + band); ++k)
            sum += rows[static_cast<size_t>(k)];
        best = std::max(best, sum);
    }
    const int widest = *std::max_element(rows.begin(), rows.end());
    return best >= 0.75 * total && widest >= 0.35 * mask.width;
}

std::optional<BorderText::BesideRule> BorderText::besideRule(const Image& image, const BBox& word, double x,
                                                             double reach, bool atStart, const RuleStrokes& p)
{
    if (image.empty() || !(word.h >= 3) || !(reach > 0) || !std::isfinite(x))
        return std::nullopt;
    // The word's rows and as much again above and below it, for a rule's run past them.
    const double left = std::min(word.x, x - reach);
    const double right = std::max(word.maxX(), x + reach);
    const InkMask mask = InkMask::of(image, BBox{left, word.y - word.h, right - left, 3 * word.h}, p.inkShare);
    if (mask.empty())
        return std::nullopt;
    int r0 = std::clamp(static_cast<int>(std::floor(word.y)) - mask.y0, 0, mask.height);
    int r1 = std::clamp(static_cast<int>(std::ceil(word.maxY())) - mask.y0, 0, mask.height);
    rowsBetweenRules(mask, r0, r1, p.cover);
    if (r1 - r0 < 3)
        return std::nullopt;
    const auto width = static_cast<size_t>(mask.width);
    // Rows inked across the whole box are a horizontal rule the box takes in, no text.
    std::vector<bool> textRow(static_cast<size_t>(mask.height), false);
    for (int y = r0; y < r1; ++y)
        textRow[static_cast<size_t>(y)] = mask.rowCount(y) < p.cover * mask.width;
    // Per column: the longest run of ink that meets the word's rows, and whether the word's
    // rows hold ink there.
    std::vector<int> runFrom;
    const std::vector<int> run = longestRuns(mask, r0, r1, runFrom);
    std::vector<bool> inked(width, false);
    int textTop = INT_MAX;
    int textBottom = -1;
    for (int c = 0; c < mask.width; ++c) {
        for (int y = r0; y < r1; ++y)
            inked[static_cast<size_t>(c)] = inked[static_cast<size_t>(c)] || (textRow[static_cast<size_t>(y)] && mask.at(c, y));
    }
    const auto covering = [&](int c) { return run[static_cast<size_t>(c)] >= p.cover * (r1 - r0); };
    // The height of the word's own ink: its columns that do not run the whole word.
    for (int c = 0; c < mask.width; ++c) {
        if (!inked[static_cast<size_t>(c)] || covering(c))
            continue;
        for (int y = r0; y < r1; ++y)
            if (textRow[static_cast<size_t>(y)] && mask.at(c, y)) {
                textTop = std::min(textTop, y);
                textBottom = std::max(textBottom, y);
            }
    }
    if (textBottom < 0)
        return std::nullopt;
    const double textHeight = textBottom - textTop + 1;
    const auto rule = [&](int c) { return covering(c) && run[static_cast<size_t>(c)] >= p.longer * textHeight; };
    // The rule beside the word on its side at x: the innermost of its columns (a double rule
    // has two lines).
    const int lo = std::clamp(static_cast<int>(std::floor(x - reach)) - mask.x0, 0, mask.width - 1);
    const int hi = std::clamp(static_cast<int>(std::ceil(x + reach)) - mask.x0, 0, mask.width - 1);
    int edge = -1;
    for (int c = lo; c <= hi; ++c)
        if (rule(c) && (atStart || edge < 0))
            edge = c;
    if (edge < 0)
        return std::nullopt;
    const int wordFrom = std::clamp(static_cast<int>(std::floor(word.x)) - mask.x0, 0, mask.width - 1);
    const int wordTo = std::clamp(static_cast<int>(std::ceil(word.maxX())) - mask.x0 - 1, 0, mask.width - 1);
    const int from = atStart ? edge + 1 : wordFrom;
    const int to = atStart ? wordTo : edge - 1;
    size_t glyphs = 0;
    bool inGlyph = false;
    int first = -1;
    int last = -1;
    for (int c = from; c <= to; ++c) {
        const bool glyph = inked[static_cast<size_t>(c)] && !rule(c);
        glyphs += glyph && !inGlyph ? 1 : 0;
        inGlyph = glyph;
        first = glyph && first < 0 ? c : first;
        last = glyph ? c : last;
    }
    BesideRule out;
    out.rule = mask.x0 + edge;
    out.runTop = mask.y0 + runFrom[static_cast<size_t>(edge)];
    out.runBottom = out.runTop + run[static_cast<size_t>(edge)];
    for (int c = edge; c >= 0 && c < mask.width && rule(c); c += atStart ? -1 : 1)
        out.thickness += 1;
    out.glyphs = glyphs;
    out.textHeight = textHeight;
    out.top = mask.y0 + textTop;
    out.bottom = mask.y0 + textBottom + 1.0;
    if (first >= 0) {
        out.first = mask.x0 + first;
        out.last = mask.x0 + last + 1.0;
        out.loose = atStart ? wordTo - last : first - wordFrom;
    }
    return out;
}

std::optional<double> BorderText::glyphsBesideRule(const Image& image, const BBox& word, size_t letters, double x,
                                                   double reach, bool atStart, const RuleStrokes& p)
{
    if (letters == 0)
        return std::nullopt;
    const std::optional<BesideRule> b = besideRule(image, word, x, reach, atStart, p);
    // The reading's box ends where its ink does: one far wider than its glyphs (a garbled
    // reading over a whole cell) tells nothing of which of its letters the rule is.
    if (!b || b->glyphs < letters || b->glyphs == 0 || b->loose > p.loose * b->textHeight)
        return std::nullopt;
    return atStart ? b->first : b->last;
}

std::optional<double> BorderText::boxClearOfRule(const Image& image, const BBox& word, double x, double reach,
                                                 bool atStart, const RuleStrokes& p)
{
    const std::optional<BesideRule> b = besideRule(image, word, x, reach, atStart, p);
    if (!b || b->glyphs == 0)
        return std::nullopt;
    const double slack = p.boxSlack * b->textHeight;
    // The rule's innermost column spans [rule, rule + 1): blank between it and the near
    // glyph, and the box short of it.
    const double glyph = atStart ? b->first : b->last;
    const double side = atStart ? word.x : word.maxX();
    const bool clear = atStart ? glyph - (b->rule + 1) >= p.clear && side >= b->rule + 1
                               : b->rule - glyph >= p.clear && side <= b->rule;
    if (!clear || std::abs(glyph - side) > slack)
        return std::nullopt;
    return glyph;
}

std::optional<double> BorderText::glyphsBesideRule(const Image& image, const BBox& word, size_t letters, double x,
                                                   double reach, bool atStart)
{
    return glyphsBesideRule(image, word, letters, x, reach, atStart, RuleStrokes{});
}

BorderText BorderText::strip(const std::vector<OCRLine>& input)
{
    return strip(input, Image{});
}

BorderText BorderText::strip(const std::vector<OCRLine>& input, const Image& image)
{
    BorderText out;
    const double h = TextHeight::median(input);
    auto drawnRule = [&](const OCRLine& line) {
        return (ruleLine(line, h) && !digitsOnly(image, line, h)) ||
               (!image.empty() && flatInk(image, line.bbox, h) && !amidText(line, input));
    };
    std::vector<std::pair<double, double>> ruleSpans;
    for (const OCRLine& line : input)
        if (drawnRule(line))
            ruleSpans.emplace_back(line.bbox.y, line.bbox.y + line.bbox.h);
    for (const OCRLine& line : input) {
        const double top = line.bbox.y;
        const double bottom = line.bbox.y + line.bbox.h;
        if (drawnRule(line) || pieceOfRule(line, ruleSpans, h, image)) {
            out.horizontal.push_back(0.5 * (top + bottom));
            // Letters and digits of a line whose ink is no flat stroke went out on the
            // reading's word only.
            if (image.empty() || !flatInk(image, line.bbox, h))
                for (const OCRWord& w : line.words)
                    if (hasLetterOrDigit(Unicode::decode(w.text)) && !stretched(w, h))
                        out.dropped.push_back(w.bbox);
            continue;
        }
        OCRLine kept = line;
        kept.words.clear();
        bool anyBorder = false;
        bool anyRule = false;  // rule characters or junctions: a drawn horizontal line
        bool anyText = false;
        for (size_t k = 0; k < line.words.size(); ++k) {
            const OCRWord& w = line.words[k];
            const std::u32string cps = Unicode::decode(w.text);
            const double perChar = cps.empty() ? 0 : w.bbox.w / static_cast<double>(cps.size());
            if (borderWord(cps) && !operatorBetweenWords(line.words, k)) {
                anyBorder = true;
                bool bar = false;
                for (char32_t cp : cps) {
                    bar = bar || isVerticalBorder(cp) || isJunction(cp);
                    anyRule = anyRule || isRuleChar(cp) || isJunction(cp);
                }
                // A long run of rule characters with junctions is a drawn rule line, not a bar;
                // so is a "bar" wider than it is tall (a stretch of a rule read as "|").
                if (bar && cps.size() <= 2 && perChar <= w.bbox.h)
                    out.vertical.push_back({w.bbox.x + 0.5 * w.bbox.w, top, bottom});
                continue;
            }
            // Cut the word at bars: "|foo", "foo|", "foo|bar".
            anyText = cutAtBars(w, image, kept.words, out.vertical, top, bottom) || anyText;
            anyBorder = anyBorder || std::any_of(cps.begin(), cps.end(), isVerticalBorder);
        }
        if (!anyText) {
            if (anyRule)
                out.horizontal.push_back(0.5 * (top + bottom));
            continue;
        }
        if (anyBorder) {
            std::string text;
            BBox box = kept.words.front().bbox;
            for (const OCRWord& w : kept.words) {
                if (!text.empty())
                    text += ' ';
                text += w.text;
                box = box.unite(w.bbox);
            }
            kept.text = std::move(text);
            kept.bbox = box;
        }
        out.lines.push_back(std::move(kept));
    }
    dropWordBoxes(out, h, WordBoxes{});
    dropBarLookalikes(out, h, image);
    return out;
}

}  // namespace VozudOzev
