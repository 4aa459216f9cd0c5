#include "VozudOzev/TextGrid/Separators/TextBars.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cctype>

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

// The word put into the line it stands on, in reading order, or on a line of its own.
bool putBack(const OCRWord& word, std::vector<OCRLine>& lines)
{
    auto best = lines.end();
    double most = 0;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const double overlap = std::min(it->bbox.maxY(), word.bbox.maxY()) - std::max(it->bbox.y, word.bbox.y);
        if (overlap > most) {
            most = overlap;
            best = it;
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

}  // namespace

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
