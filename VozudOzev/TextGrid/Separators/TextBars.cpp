#include "VozudOzev/TextGrid/Separators/TextBars.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace VozudOzev {

namespace {

using Mark = BorderText::Mark;

// A short mark of punctuation standing for a value (":", "=", "::="); bars and corners are
// border characters of their own.
bool valueMark(const std::string& text, size_t maxBytes)
{
    if (text.empty() || text.size() > maxBytes)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && std::ispunct(u) != 0 && c != '|' && c != '+';
    });
}

bool onBar(double y, const std::vector<Mark>& bars)
{
    return std::any_of(bars.begin(), bars.end(), [&](const Mark& m) { return m.top <= y && y <= m.bottom; });
}

// The value marks the reading gave between the first and last bar (and a line past them)
// at the bars' place, on lines of their own.
std::vector<OCRWord> marksAt(double x, const std::vector<Mark>& bars, const std::vector<OCRLine>& input, double h,
                             const TextBars::Tuning& p)
{
    const double top = bars.front().top - p.lineReach * h;
    const double bottom = bars.back().bottom + p.lineReach * h;
    std::vector<OCRWord> marks;
    for (const OCRLine& line : input)
        for (const OCRWord& w : line.words) {
            const double mid = w.bbox.midY();
            if (mid >= top && mid <= bottom && !onBar(mid, bars) && valueMark(w.text, p.maxMarkBytes) &&
                w.bbox.x - p.reach * h <= x && x <= w.bbox.maxX() + p.reach * h)
                marks.push_back(w);
        }
    return marks;
}

// Whether the lines still hold a word over the mark's box.
bool present(const OCRWord& mark, const std::vector<OCRLine>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [&](const OCRLine& line) {
        return std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
            return w.bbox.x < mark.bbox.maxX() && mark.bbox.x < w.bbox.maxX() && w.bbox.y < mark.bbox.maxY() &&
                   mark.bbox.y < w.bbox.maxY();
        });
    });
}

// Whether the ink at the place runs down nearly every pixel row from the first bar to the
// last, as a drawn rule does; glyphs leave the blanks between lines.
bool ruleInk(double x, const std::vector<Mark>& bars, const Image& image, double h, const TextBars::Tuning& p)
{
    const double top = bars.front().top;
    const double bottom = std::max_element(bars.begin(), bars.end(), [](const Mark& a, const Mark& b) {
                              return a.bottom < b.bottom;
                          })->bottom;
    const InkMask mask = InkMask::of(image, BBox{x - 0.5 * p.inkWidth * h, top, p.inkWidth * h, bottom - top});
    if (mask.empty())
        return false;
    int inked = 0;
    for (int y = 0; y < mask.height; ++y)
        inked += mask.rowCount(y) > 0 ? 1 : 0;
    return inked >= p.ruleRows * mask.height;
}

// The bar as the reading gave it: the word it was read in, whole when it was the bar alone.
OCRWord barWord(const Mark& m, const std::vector<OCRLine>& input)
{
    for (const OCRLine& line : input)
        for (const OCRWord& w : line.words)
            if (w.text == "|" && w.bbox.x - 1 <= m.x && m.x <= w.bbox.maxX() + 1 && w.bbox.y < m.bottom &&
                m.top < w.bbox.maxY())
                return w;
    // Cut out of a longer word, or read as a lookalike: put back as a bar, flagged.
    return OCRWord{"|", BBox{m.x - 1, m.top, 2, m.bottom - m.top}, 0, true};
}

// The word put into the line it stands on, in reading order, or on a line of its own: a line
// whose words it stands among before one it stands beside.
bool putBack(const OCRWord& word, std::vector<OCRLine>& lines)
{
    auto best = lines.end();
    double most = 0;
    bool among = false;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const double overlap = std::min(it->bbox.maxY(), word.bbox.maxY()) - std::max(it->bbox.y, word.bbox.y);
        const bool inside = it->bbox.x < word.bbox.midX() && word.bbox.midX() < it->bbox.maxX();
        if (overlap > 0 && (inside && !among ? true : inside == among && overlap > most)) {
            most = overlap;
            best = it;
            among = inside;
        }
    }
    if (best == lines.end()) {
        lines.push_back(OCRLine{word.text, word.bbox, word.confidence, {word}});
        return true;
    }
    auto at = std::find_if(best->words.begin(), best->words.end(),
                           [&](const OCRWord& w) { return w.bbox.midX() > word.bbox.midX(); });
    best->words.insert(at, word);
    refitLine(*best);
    return false;
}

// The value column's edges: in the blanks between its words and the nearest words on
// either side along its lines, where such blanks are open all the way down.
std::vector<double> columnEdges(const std::vector<BBox>& column, const std::vector<OCRLine>& lines)
{
    double x0 = column.front().x;
    double x1 = column.front().maxX();
    double top = column.front().y;
    double bottom = column.front().maxY();
    for (const BBox& b : column) {
        x0 = std::min(x0, b.x);
        x1 = std::max(x1, b.maxX());
        top = std::min(top, b.y);
        bottom = std::max(bottom, b.maxY());
    }
    double leftEnd = -1;
    double rightStart = -1;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            if (w.bbox.midY() < top || w.bbox.midY() > bottom)
                continue;
            if (w.bbox.maxX() <= x0)
                leftEnd = leftEnd < 0 ? w.bbox.maxX() : std::max(leftEnd, w.bbox.maxX());
            else if (w.bbox.x >= x1)
                rightStart = rightStart < 0 ? w.bbox.x : std::min(rightStart, w.bbox.x);
        }
    std::vector<double> edges;
    if (leftEnd >= 0 && leftEnd < x0)
        edges.push_back(0.5 * (leftEnd + x0));
    if (rightStart >= 0 && rightStart > x1)
        edges.push_back(0.5 * (x1 + rightStart));
    return edges;
}

// Whether the word's bars are its text: it holds no letter or digit ("||", "|\""), or each
// bar stands between two of its other characters ("off|on"). A bar opening or closing a
// word of letters is a cell's rule touching its text, or a misread "I".
bool textBars(const std::u32string& cps)
{
    const auto bar = [](char32_t c) { return BorderText::isVerticalBorder(c); };
    if (std::none_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isAlphanumeric(c); }))
        return true;
    return !bar(cps.front()) && !bar(cps.back());
}

// The word of the reading the bar was cut out of, where its bars are text: it holds a bar
// and stands over the bar's place on its line.
const OCRWord* wordOf(const Mark& m, const std::vector<OCRLine>& input)
{
    for (const OCRLine& line : input)
        for (const OCRWord& w : line.words) {
            const std::u32string cps = Unicode::decode(w.text);
            if (w.bbox.x - 1 <= m.x && m.x <= w.bbox.maxX() + 1 && w.bbox.y < m.bottom && m.top < w.bbox.maxY() &&
                std::any_of(cps.begin(), cps.end(), [](char32_t c) { return BorderText::isVerticalBorder(c); }))
                return textBars(cps) ? &w : nullptr;
        }
    return nullptr;
}

// Whether ink runs on at the bar's place past its line, above and below: a drawn rule,
// which a bar glyph, ending with the line's text, does not.
bool pastLine(const Mark& m, const Image& image, double h, const TextBars::PhraseTuning& p)
{
    const double band = p.pastLine * h;
    const auto inked = [&](double y) {
        // Room either side, for the page to show round the stroke.
        const InkMask mask = InkMask::of(image, BBox{m.x - band, y, 2 * band, band});
        int rows = 0;
        for (int r = 0; r < mask.height; ++r)
            rows += mask.rowCount(r) > 0 ? 1 : 0;
        return !mask.empty() && rows == mask.height;
    };
    return inked(m.top - band) && inked(m.bottom);
}

// Whether words of the bar's line start within reach after it and none ends within reach
// before it.
bool opensPhrase(const Mark& m, const std::vector<OCRLine>& lines, double reach)
{
    bool after = false, before = false;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            if (w.bbox.y >= m.bottom || m.top >= w.bbox.maxY())
                continue;
            after = after || (w.bbox.x >= m.x && w.bbox.x - m.x <= reach);
            before = before || (w.bbox.maxX() <= m.x && m.x - w.bbox.maxX() <= reach);
        }
    return after && !before;
}

// Takes out of the lines the words standing mostly inside the box (the pieces of a word the
// stripping cut).
void removeInside(const BBox& box, std::vector<OCRLine>& lines)
{
    for (OCRLine& line : lines) {
        const auto inside = [&](const OCRWord& w) {
            const double across = std::min(w.bbox.maxX(), box.maxX()) - std::max(w.bbox.x, box.x);
            const double down = std::min(w.bbox.maxY(), box.maxY()) - std::max(w.bbox.y, box.y);
            return down > 0 && across >= 0.5 * w.bbox.w;
        };
        const size_t before = line.words.size();
        std::erase_if(line.words, inside);
        if (line.words.size() != before && !line.words.empty())
            refitLine(line);
    }
    std::erase_if(lines, [](const OCRLine& line) { return line.words.empty(); });
}

// The word at `box` joined with the words either side where both blanks to them are
// narrower than glue times the line's other blanks (the middle one): "On|Off" in code, whose
// spaces are a whole character wide. Returns the joined word's box.
BBox glued(const BBox& box, std::vector<OCRLine>& lines, double glue)
{
    for (OCRLine& line : lines) {
        std::vector<OCRWord>& words = line.words;
        const auto it = std::find_if(words.begin(), words.end(), [&](const OCRWord& w) { return w.bbox == box; });
        if (it == words.end())
            continue;
        const auto k = static_cast<size_t>(it - words.begin());
        if (k == 0 || k + 1 >= words.size())
            return box;
        std::vector<double> blanks;
        for (size_t i = 1; i < words.size(); ++i)
            if (i != k && i != k + 1)
                blanks.push_back(words[i].bbox.x - words[i - 1].bbox.maxX());
        if (blanks.empty())
            return box;
        const double space = upperMedian(blanks);
        if (!(words[k].bbox.x - words[k - 1].bbox.maxX() < glue * space &&
              words[k + 1].bbox.x - words[k].bbox.maxX() < glue * space))
            return box;
        OCRWord joined = words[k - 1];
        for (size_t i = k; i <= k + 1; ++i) {
            joined.text += words[i].text;
            joined.bbox = joined.bbox.unite(words[i].bbox);
            joined.confidence = std::min(joined.confidence, words[i].confidence);
        }
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(k - 1), words.begin() + static_cast<std::ptrdiff_t>(k + 2));
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(k - 1), joined);
        refitLine(line);
        return joined.bbox;
    }
    return box;
}

}  // namespace

std::vector<BBox> TextBars::restoreInPhrases(BorderText& border, const std::vector<OCRLine>& input,
                                             const Image& image, const std::vector<double>& separators, double h,
                                             const PhraseTuning& p)
{
    std::vector<BBox> out;
    std::vector<Mark> kept;
    for (const Mark& m : border.vertical) {
        const bool parts = std::any_of(separators.begin(), separators.end(),
                                       [&](double x) { return std::abs(x - m.x) < p.separatorReach * h; });
        // A bar alone at its place, no other line's bar under or over it, is no column's
        // edge either ("!!binary |", a cell holding "|"); one opening a phrase is a short
        // rule at the cell's edge.
        const bool lone = std::none_of(border.vertical.begin(), border.vertical.end(), [&](const Mark& o) {
            return &o != &m && std::abs(o.x - m.x) < p.loneReach * h;
        }) && !opensPhrase(m, border.lines, p.phraseReach * h);
        const OCRWord* word = parts || !(lone || BorderText::insidePhrase(m, border.lines, p.phraseReach * h)) ||
                                      pastLine(m, image, h, p)
                                  ? nullptr
                                  : wordOf(m, input);
        if (!word) {
            kept.push_back(m);
            continue;
        }
        // Two bars of one word put it back once.
        if (std::find(out.begin(), out.end(), word->bbox) == out.end()) {
            removeInside(word->bbox, border.lines);
            putBack(*word, border.lines);
            out.push_back(word->bbox);
            glued(word->bbox, border.lines, p.glue);
        }
    }
    border.vertical = std::move(kept);
    if (!out.empty())
        std::stable_sort(border.lines.begin(), border.lines.end(),
                         [](const OCRLine& a, const OCRLine& b) { return a.bbox.y < b.bbox.y; });
    return out;
}

TextBars::Kept TextBars::restore(BorderText& border, const std::vector<OCRLine>& input, const Image& image,
                                 double h, const Tuning& p)
{
    std::vector<Mark> sorted = border.vertical;
    std::sort(sorted.begin(), sorted.end(), [](const Mark& a, const Mark& b) { return a.x < b.x; });
    std::vector<Mark> kept;
    Kept result;
    std::vector<BBox>& out = result.words;
    bool newLines = false;
    size_t i = 0;
    while (i < sorted.size()) {
        size_t j = i + 1;
        while (j < sorted.size() && sorted[j].x - sorted[j - 1].x <= p.groupGap * h)
            ++j;
        std::vector<Mark> bars(sorted.begin() + static_cast<std::ptrdiff_t>(i),
                               sorted.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
        std::sort(bars.begin(), bars.end(), [](const Mark& a, const Mark& b) { return a.top < b.top; });
        double x = 0;
        for (const Mark& m : bars)
            x += m.x / static_cast<double>(bars.size());
        const auto phrased = std::count_if(bars.begin(), bars.end(),
                                           [&](const Mark& m) { return BorderText::insidePhrase(m, border.lines, p.phraseReach * h); });
        const std::vector<OCRWord> marks = static_cast<double>(bars.size()) < p.minBars ||
                                                   2 * static_cast<size_t>(phrased) >= bars.size()
                                               ? std::vector<OCRWord>{}
                                               : marksAt(x, bars, input, h, p);
        if (static_cast<double>(marks.size()) < p.minMarks || ruleInk(x, bars, image, h, p)) {
            kept.insert(kept.end(), bars.begin(), bars.end());
            continue;
        }
        // Marks read as bar lookalikes went out with the bars: back as they were read.
        for (const OCRWord& w : marks)
            if (!present(w, border.lines)) {
                newLines = putBack(w, border.lines) || newLines;
                out.push_back(w.bbox);
            }
        const size_t first = out.size();
        for (const Mark& m : bars) {
            const OCRWord word = barWord(m, input);
            newLines = putBack(word, border.lines) || newLines;
            out.push_back(word.bbox);
        }
        std::vector<BBox> column(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        for (const OCRWord& w : marks)
            column.push_back(w.bbox);
        const std::vector<double> edges = columnEdges(column, border.lines);
        result.edges.insert(result.edges.end(), edges.begin(), edges.end());
    }
    if (out.empty())
        return result;
    if (newLines)
        std::stable_sort(border.lines.begin(), border.lines.end(),
                         [](const OCRLine& a, const OCRLine& b) { return a.bbox.y < b.bbox.y; });
    border.vertical = kept;
    return result;
}

}  // namespace VozudOzev
