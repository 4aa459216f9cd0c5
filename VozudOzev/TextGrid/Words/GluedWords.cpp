#include "VozudOzev/TextGrid/Words/GluedWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/TextGrid/Words/GreyPage.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace VozudOzev {

namespace {

bool isDigit(const std::string& g)
{
    return g.size() == 1 && g[0] >= '0' && g[0] <= '9';
}

// Inside a number: a digit, or a mark that stands between or before digits.
bool inNumber(const std::string& g, bool before)
{
    static const std::vector<std::string> marks{".", ",", "/", ":", "-", "(", ")"};
    static const std::vector<std::string> signs{"$", "€", "¥", "£", "₫"};
    return isDigit(g) || std::find(marks.begin(), marks.end(), g) != marks.end() ||
           (before && std::find(signs.begin(), signs.end(), g) != signs.end());
}

// The page's word space: the lower quartile of the gaps between the words of its lines
// (column gaps are wider than a line height). Nothing with too few to tell.
std::optional<double> wordSpace(const std::vector<OCRLine>& lines, double h)
{
    std::vector<double> gaps;
    for (const OCRLine& line : lines)
        for (size_t i = 1; i < line.words.size(); ++i) {
            const double g = line.words[i].bbox.x - line.words[i - 1].bbox.maxX();
            if (g >= 0 && g < 0.8 * h)
                gaps.push_back(g);
        }
    if (gaps.size() < 5)
        return std::nullopt;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 4), gaps.end());
    return gaps[gaps.size() / 4];
}

// The word's letter spacing: the upper quartile of the blanks between its glyphs (a glued
// word has few spaces among many letters); 0 with fewer than three, too few to tell.
double letterSpacing(const std::vector<std::pair<int, int>>& blanks)
{
    if (blanks.size() < 3)
        return 0;
    std::vector<int> widths;
    for (const auto& [from, to] : blanks)
        widths.push_back(to - from);
    const auto k = static_cast<std::ptrdiff_t>(3 * (widths.size() - 1) / 4);
    std::nth_element(widths.begin(), widths.begin() + k, widths.end());
    return widths[static_cast<size_t>(k)];
}

// The centres of a word's runs of ink, [first, last) parted at its blanks.
std::vector<double> runCentres(const std::vector<std::pair<int, int>>& blanks, int first, int last)
{
    std::vector<double> centres;
    int from = first;
    for (const auto& [b0, b1] : blanks) {
        centres.push_back(0.5 * (from + b0));
        from = b1;
    }
    centres.push_back(0.5 * (from + last));
    return centres;
}

// The median step between a word's glyphs when they stand one to a run of ink and step
// evenly, leaving out the steps across the blanks `across`; nothing otherwise.
std::optional<double> evenStep(const std::vector<std::pair<int, int>>& blanks, int first, int last, size_t glyphs,
                               const std::vector<std::pair<int, int>>& across, const GluedWords::Tuning& t)
{
    if (blanks.size() + 1 != glyphs)
        return std::nullopt;
    const std::vector<double> centres = runCentres(blanks, first, last);
    std::vector<double> steps;
    for (size_t i = 0; i < blanks.size(); ++i)
        if (std::find(across.begin(), across.end(), blanks[i]) == across.end())
            steps.push_back(centres[i + 1] - centres[i]);
    if (steps.empty() || static_cast<double>(steps.size()) < t.minSteps)
        return std::nullopt;
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const bool evenly = median > 0 && std::all_of(steps.begin(), steps.end(), [&](double s) {
                            return std::abs(s - median) <= t.evenShare * median;
                        });
    return evenly ? std::optional<double>(median) : std::nullopt;
}

// Whether the blank is the room a narrow glyph leaves in its character cell: the word's
// glyphs step evenly but across its wide blanks, and across this one by less than a space
// would make.
bool roomInCell(const std::vector<std::pair<int, int>>& blanks, int first, int last, size_t glyphs,
                const std::pair<int, int>& blank, const std::vector<std::pair<int, int>>& wide,
                const GluedWords::Tuning& t)
{
    const std::optional<double> step = evenStep(blanks, first, last, glyphs, wide, t);
    if (!step)
        return false;
    const std::vector<double> centres = runCentres(blanks, first, last);
    const auto i = static_cast<size_t>(std::find(blanks.begin(), blanks.end(), blank) - blanks.begin());
    return i < blanks.size() && centres[i + 1] - centres[i] < t.spaceStep * *step;
}

bool isOpening(const std::string& g)
{
    return g == "(" || g == "[" || g == "{";
}

std::string closingOf(const std::string& g)
{
    return g == "(" ? ")" : g == "[" ? "]" : g == "{" ? "}" : "";
}

// The letters with a blank wherever `again` has one between two of them (not inside a
// number), when `again` holds the same letters but for their marks and for decimal marks.
std::optional<std::string> blanksOf(const std::string& again, const std::vector<std::string>& letters)
{
    std::string out;
    size_t k = 0;
    bool pending = false;
    bool blank = false;
    for (const std::string& g : Unicode::graphemes(again)) {
        if (g == " ") {
            pending = k > 0;
            continue;
        }
        // A decimal or group mark between two digits is small enough for the page's reading
        // to lose; read enlarged, it is seen.
        const bool mark = (g == "," || g == ".") && k > 0 && k < letters.size() && isDigit(letters[k - 1]) &&
                          isDigit(letters[k]) && !pending;
        if (mark) {
            out += g;
            continue;
        }
        if (k >= letters.size() || Unicode::withoutMarks(g) != Unicode::withoutMarks(letters[k]))
            return std::nullopt;
        // Tabular figures leave a narrow "1" wide blanks: no blank is taken inside a number.
        // Nor before a full stop or a comma, which text sets against what it ends: the
        // blank there is the mark's own side bearing, widened ("~.someRange").
        // Nor inside an empty pair of brackets or before one, a call's ("creat()").
        const bool closing = letters[k] == "." || letters[k] == ",";
        const bool emptyPair =
            (k + 1 < letters.size() && isOpening(letters[k]) && letters[k + 1] == closingOf(letters[k])) ||
            (k > 0 && isOpening(letters[k - 1]) && letters[k] == closingOf(letters[k - 1]));
        if (pending && !closing && !emptyPair && !(inNumber(letters[k - 1], true) && inNumber(letters[k], false))) {
            out += ' ';
            blank = true;
        }
        pending = false;
        out += letters[k++];
    }
    if (!blank || k != letters.size())
        return std::nullopt;
    return out;
}

// The word's text parted at its blanks. Where the reading found as many blanks as the ink
// shows, each piece ends at its blank; otherwise the box is shared out by characters.
void partedWords(const OCRWord& w, const std::string& text, const std::vector<std::pair<int, int>>& wide,
                 std::vector<OCRWord>& out)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    size_t letters = 0;
    for (const std::string& piece : pieces)
        letters += Unicode::graphemes(piece).size();
    const double per = w.bbox.w / static_cast<double>(std::max<size_t>(letters, 1));
    double x = w.bbox.x;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool atBlanks = wide.size() + 1 == pieces.size();
        const double to = i + 1 == pieces.size() ? w.bbox.maxX()
                          : atBlanks             ? wide[i].first
                                                 : x + per * static_cast<double>(Unicode::graphemes(pieces[i]).size());
        out.push_back(OCRWord{pieces[i], BBox{x, w.bbox.y, to - x, w.bbox.h}, w.confidence});
        x = atBlanks && i + 1 < pieces.size() ? wide[i].second : to;
    }
}

// The crop of [x0, x1) x [y0, y1) padded by pad, each of the blanks made `extra` columns
// wider with the page's colour.
Image widened(const Image& image, int x0, int x1, int y0, int y1, int pad, const std::vector<std::pair<int, int>>& wide,
              int extra)
{
    const int cx0 = std::max(0, x0 - pad);
    const int cx1 = std::min(image.width, x1 + pad);
    const int cy0 = std::max(0, y0 - pad);
    const int cy1 = std::min(image.height, y1 + pad);
    std::vector<int> source;
    for (int x = cx0; x < cx1; ++x) {
        source.push_back(x);
        for (const auto& [from, to] : wide)
            if (x == (from + to) / 2)
                source.insert(source.end(), static_cast<size_t>(extra), x);
    }
    Image out(static_cast<int>(source.size()), cy1 - cy0);
    for (int y = cy0; y < cy1; ++y)
        for (size_t i = 0; i < source.size(); ++i) {
            const std::uint8_t* p = image.pixel(source[i], y);
            std::copy(p, p + 3, out.pixel(static_cast<int>(i), y - cy0));
        }
    return out;
}

// The first and one past the last inked column of [x0, x1), by the blanks between them.
std::pair<int, int> inkedSpan(const std::vector<std::pair<int, int>>& blanks, int x0, int x1,
                              const std::vector<std::uint8_t>& grey, int width, int y0, int y1, int bg)
{
    const GreyPage page{grey, width, y1};
    auto inked = [&](int x) {
        for (int y = y0; y < y1; ++y)
            if (std::abs(page.at(x, y) - bg) >= 60)
                return true;
        return false;
    };
    int first = blanks.empty() ? x0 : blanks.front().first;
    while (first > x0 && inked(first - 1))
        --first;
    int last = blanks.empty() ? x1 : blanks.back().second;
    while (last < x1 && inked(last))
        ++last;
    return {first, last};
}

// The new reading without a bar before it that the word does not hold: the crop's margin
// takes in the rule of the cell's left edge ("|A new").
std::string withoutBars(const std::string& again, const std::vector<std::string>& letters)
{
    static const std::vector<std::string> bars{"|", "¦", "│"};
    auto bar = [](const std::string& g) { return std::find(bars.begin(), bars.end(), g) != bars.end(); };
    std::vector<std::string> gs = Unicode::graphemes(again);
    if (letters.empty())
        return again;
    while (!gs.empty() && bar(gs.front()) && gs.front() != letters.front())
        gs.erase(gs.begin());
    std::string out;
    for (const std::string& g : gs)
        out += g;
    return Unicode::trimmed(out);
}

// A word's ink: the box's span, its blanks and the inked columns [first, last).
struct WordInk {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    int bg = 0;
    std::vector<std::pair<int, int>> blanks;
    int first = 0;
    int last = 0;
};

WordInk inkOf(const GreyPage& page, const std::vector<std::uint8_t>& grey, int width, const BBox& box)
{
    WordInk ink;
    const GreyPage::Span span = page.span(box);
    ink.x0 = span.x0;
    ink.x1 = span.x1;
    ink.y0 = span.y0;
    ink.y1 = span.y1;
    ink.bg = page.surrounding(ink.x0, ink.x1, ink.y0 - 2, ink.y1 + 1);
    ink.blanks = GluedWords::blanks(grey, width, ink.x0, ink.x1, ink.y0, ink.y1, ink.bg);
    std::tie(ink.first, ink.last) = inkedSpan(ink.blanks, ink.x0, ink.x1, grey, width, ink.y0, ink.y1, ink.bg);
    return ink;
}

// Whether most words whose glyphs stand one to a run of ink step evenly: the page is set in
// character cells, whose passes settle its spaces by the pitch.
bool setInCells(const std::vector<OCRLine>& lines, const GreyPage& page, const std::vector<std::uint8_t>& grey,
                int width, const GluedWords::Tuning& t)
{
    int counted = 0;
    int even = 0;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            const size_t glyphs = Unicode::graphemes(w.text).size();
            if (static_cast<double>(glyphs) < t.minSteps + 1 || w.text.find(' ') != std::string::npos)
                continue;
            const WordInk ink = inkOf(page, grey, width, w.bbox);
            if (ink.blanks.size() + 1 != glyphs)
                continue;
            ++counted;
            even += evenStep(ink.blanks, ink.first, ink.last, glyphs, {}, t) ? 1 : 0;
        }
    return counted > 0 && even > t.cellPageShare * counted;
}

}  // namespace

std::vector<std::pair<int, int>> GluedWords::blanks(const std::vector<std::uint8_t>& grey, int width, int x0, int x1,
                                                     int y0, int y1, int bg)
{
    const GreyPage page{grey, width, y1};
    std::vector<std::pair<int, int>> out;
    int start = -1;
    bool inked = false;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y)
            ink = std::abs(page.at(x, y) - bg) >= 60;
        if (ink) {
            if (inked && start >= 0)
                out.emplace_back(start, x);
            start = -1;
            inked = true;
        } else if (inked && start < 0) {
            start = x;
        }
    }
    return out;
}

int GluedWords::part(std::vector<OCRLine>& lines, const Image& image, double h, const Reader& reread,
                     const Tuning& tuning)
{
    if (image.empty() || !(h >= 4) || !std::isfinite(h) || !reread)
        return 0;
    const int W = image.width;
    const int H = image.height;
    const std::vector<std::uint8_t> grey = image.grey();
    const GreyPage page{grey, W, H};
    const std::optional<double> space = wordSpace(lines, h);
    if (!space)
        return 0;
    const bool cellPage = setInCells(lines, page, grey, W, tuning);
    return replaceWords(lines, [&](const OCRWord& w, std::vector<OCRWord>& words) {
        const std::vector<std::string> letters = Unicode::graphemes(w.text);
        const WordInk ink = inkOf(page, grey, W, w.bbox);
        const auto& [x0, x1, y0, y1, bg, all, first, last] = ink;
        // Numbers are written without blanks; a sign after one may stand apart.
        const bool digitsOnly = std::all_of(letters.begin(), letters.end(), [](const std::string& g) {
            return isDigit(g) || g == "." || g == "," || g == "-";
        });
        // A word set in monospace cells had its spaces settled by them: the blank beside a
        // narrow glyph there is the glyph's own side room.
        if (letters.size() < 2 || digitsOnly || w.cells || w.text.find(' ') != std::string::npos || x1 - x0 < h ||
            y1 - y0 < 4)
            return false;
        std::vector<std::pair<int, int>> wide = all;
        // Letters of a small font may stand nearly a word space apart; not quite. Nor is a
        // blank under twice the word's own letter spacing (a faint bold header's letters
        // stand apart all along).
        const double spacing = letterSpacing(all);
        std::erase_if(wide, [&](const auto& g) {
            const int width = g.second - g.first;
            return width < 2 || width < 0.7 * *space || width < 0.2 * h || width < 2.0 * spacing;
        });
        // On a page not set in cells, a word that is keeps the room of its narrow glyphs.
        const std::vector<std::pair<int, int>> candidates = wide;
        if (!cellPage)
            std::erase_if(wide, [&](const auto& g) {
                return roomInCell(all, first, last, letters.size(), g, candidates, tuning);
            });
        if (wide.empty())
            return false;
        const int pad = std::max(3, static_cast<int>(0.3 * h));
        const std::optional<std::string> again =
            reread(widened(image, x0, x1, y0, y1, pad, wide, static_cast<int>(std::ceil(0.5 * h))));
        // The page's reading saw the letters with their marks better than a crop does.
        std::optional<std::string> text = again ? blanksOf(Unicode::trimmed(*again), letters) : std::nullopt;
        if (again && !text)
            text = blanksOf(withoutBars(Unicode::trimmed(*again), letters), letters);
        if (!text)
            return false;
        partedWords(w, *text, wide, words);
        return true;
    });
}

}  // namespace VozudOzev
