#include "VozudOzev/TextGrid/Words/InkSpaces.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace VozudOzev {

namespace {

using Tuning = InkSpaces::Tuning;

// A run of inked columns [from, to) in image pixels and the word whose box holds its middle
// (-1 for none: a glyph the reading left out, or a rule).
struct Run {
    int from = 0;
    int to = 0;
    int owner = -1;
    int rowBlank = -1;  // the narrowest blank to the next run along a row both ink; -1 for none
};

// A blank between two runs of one phrase: its width and the runs either side.
struct Blank {
    int width = 0;
    size_t left = 0;  // the run before it; the run after is left + 1
};

bool isDigit(const std::string& g)
{
    return g.size() == 1 && g[0] >= '0' && g[0] <= '9';
}

bool letterOrDigit(const std::string& g)
{
    const std::u32string cps = Unicode::decode(g);
    return !cps.empty() && (Unicode::isLetter(cps.front()) || isDigit(g));
}


bool oneLine(const OCRWord& a, const OCRWord& b, const Tuning& t)
{
    const double shared = std::min(a.bbox.maxY(), b.bbox.maxY()) - std::max(a.bbox.y, b.bbox.y);
    return shared >= t.minOverlap * std::min(a.bbox.h, b.bbox.h);
}

// The narrowest blank between the ink of two runs along one row that both ink: wider than
// the columns' blank where a glyph leans over its neighbour's side room (an overhanging "f",
// the feet of an "A" under the bar of a "t"). Rows inked right across tell nothing.
int rowBlankOf(const InkMask& mask, const Run& a, const Run& b, const Tuning& t)
{
    int best = -1;
    for (int y = 0; y < mask.height; ++y) {
        if (mask.rowCount(y) >= t.lineRow * mask.width)
            continue;
        int right = -1;
        for (int x = a.from - mask.x0; x < a.to - mask.x0; ++x)
            if (mask.at(x, y))
                right = x;
        int left = -1;
        for (int x = b.from - mask.x0; x < b.to - mask.x0 && left < 0; ++x)
            if (mask.at(x, y))
                left = x;
        if (right >= 0 && left >= 0 && (best < 0 || left - right - 1 < best))
            best = left - right - 1;
    }
    return best;
}

// The runs of inked columns over the words [from, to) of a line, each given to its word.
// Rows inked right across are a rule or an underline and tell no letters apart.
std::vector<Run> runsOf(const Image& image, const std::vector<OCRWord>& words, size_t from, size_t to, double h,
                        const Tuning& t)
{
    const double slack = std::max(1.0, t.boxSlack * h);
    double top = words[from].bbox.y;
    double bottom = words[from].bbox.maxY();
    for (size_t i = from; i < to; ++i) {
        top = std::min(top, words[i].bbox.y);
        bottom = std::max(bottom, words[i].bbox.maxY());
    }
    std::vector<Run> runs;
    // A phrase taller than a line holds ink of another line in its columns.
    if (bottom - top > t.maxHeight * h)
        return runs;
    const double x0 = words[from].bbox.x - slack;
    const InkMask mask = InkMask::of(image, BBox{x0, top, words[to - 1].bbox.maxX() + slack - x0, bottom - top},
                                     t.inkShare);
    if (mask.width < 3 || mask.height < 3)
        return runs;
    for (const InkMask::ColumnRun& c : mask.columnRuns(t.lineRow)) {
        Run run{c.from, c.to, -1};
        const double middle = 0.5 * (run.from + run.to);
        for (size_t i = from; i < to; ++i)
            if (middle >= words[i].bbox.x - slack && middle <= words[i].bbox.maxX() + slack) {
                run.owner = static_cast<int>(i);
                break;
            }
        runs.push_back(run);
    }
    for (size_t r = 0; r + 1 < runs.size(); ++r)
        runs[r].rowBlank = rowBlankOf(mask, runs[r], runs[r + 1], t);
    return runs;
}

// Where the graphemes `a` and `b` meet inside a word, a wide blank is still no space: between
// two figures (tabular figures leave a narrow "1" wide blanks), before a stop, comma, colon
// or semicolon, beside a narrow glyph (a quote, bar, bracket, slash, stem) whose cell or side
// room leaves a blank as wide as a space in code and figures.
bool mayPart(const std::string& a, const std::string& b)
{
    static const std::string roomy = "'\"`|*ijlI1!()[]{}/-";
    const auto numeric = [](const std::string& g) { return isDigit(g) || g == "." || g == ","; };
    const auto mark = [](const std::string& g) {
        return (g.size() == 1 && roomy.find(g[0]) != std::string::npos) || g == "\u2018" || g == "\u2019" ||
               g == "\u201C" || g == "\u201D";
    };
    return !(numeric(a) && numeric(b)) && b != "." && b != "," && b != ";" && b != ":" && !mark(a) && !mark(b);
}

// Whether two words a letter gap apart are one. Two letters may still be two words ("of
// each" under an overhanging f), and a word after a closing mark stands a space from it
// ("[a] This" under the bar of the T); a mark hugging its neighbour is one with it.
bool mayJoin(const std::string& left, const std::string& right)
{
    if (left.empty() || right.empty())
        return false;
    const std::string a = Unicode::graphemes(left).back();
    const std::string b = Unicode::graphemes(right).front();
    static const std::string closing = ".,;:!?)]}";
    const bool closed = a.size() == 1 && closing.find(a[0]) != std::string::npos && letterOrDigit(b);
    return !(letterOrDigit(a) && letterOrDigit(b)) && !closed;
}

// A grapheme's share of a line's advance in proportional type, roughly: enough to tell
// which of its glyphs a blank follows when glyphs touch or fall apart in several runs.
double advanceOf(const std::string& g, const Tuning& t)
{
    static const std::string narrow = "ijlI.,:;!|'`()[]{}*-\"/ft1r";
    static const std::string wide = "mwMW@%";
    if (g.size() == 1 && narrow.find(g[0]) != std::string::npos)
        return t.narrowAdvance;
    if (g.size() == 1 && wide.find(g[0]) != std::string::npos)
        return t.wideAdvance;
    return 1;
}

// Whether the blank [from, to) of a word whose ink spans [first, last) falls where the
// advances of its graphemes put the break before grapheme k, within a share of a glyph.
bool fallsAt(const std::vector<std::string>& g, size_t k, int first, int last, int from, int to, const Tuning& t)
{
    double before = 0;
    double all = 0;
    for (size_t i = 0; i < g.size(); ++i) {
        all += advanceOf(g[i], t);
        before += i < k ? advanceOf(g[i], t) : 0;
    }
    const double glyphs = static_cast<double>(last - first - (to - from));
    if (glyphs <= 0 || all <= 0)
        return false;
    const double expected = first + glyphs * before / all;
    return std::abs(from - expected) <= t.placeShare * glyphs / static_cast<double>(g.size());
}

// The words of a phrase with the spaces its ink shows: words[i] joined to the next where
// `join[i]`, and each word parted before the graphemes `cuts[i]` names.
struct Decision {
    std::vector<bool> join;
    std::vector<std::vector<size_t>> cuts;
    std::vector<std::vector<std::pair<int, int>>> cutAt;  // the blank of each cut, image columns
};

bool isLetter(const std::string& g)
{
    const std::u32string cps = Unicode::decode(g);
    return !cps.empty() && Unicode::isLetter(cps.front());
}

// Whether a run of ink lies inside its word's box: a run reaching over a neighbour's box
// (letters run together with an underline, a shaded code span) does not measure a blank.
bool insideBox(const Run& run, const OCRWord& w, double slack)
{
    return run.from >= w.bbox.x - slack && run.to <= w.bbox.maxX() + slack;
}

// Words the reading parted between two letters ("co mment", "Descrip tion") whose blank is
// a letter gap of the phrase: no wider than most blanks inside its words, the two glyphs
// facing across it along one row (an overhanging "f" or the foot of an "A" under a "t"
// hides a space's room from the columns: "of compliance"), and the reading's other spaces
// in the phrase, if any, clearly wider. Figures stay apart: joining two numbers changes one.
bool joinLetterGaps(const std::vector<OCRWord>& words, const std::vector<Run>& runs, double h, const Tuning& t,
                    Decision& d)
{
    std::vector<int> inside;
    std::vector<size_t> spaces;  // runs followed by a space of the reading
    const double slack = std::max(1.0, t.boxSlack * h);
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        const int a = runs[r].owner;
        const int b = runs[r + 1].owner;
        if (a >= 0 && b == a)
            inside.push_back(runs[r + 1].from - runs[r].to);
        else if (a >= 0 && b == a + 1 && insideBox(runs[r], words[static_cast<size_t>(a)], slack) &&
                 insideBox(runs[r + 1], words[static_cast<size_t>(b)], slack))
            spaces.push_back(r);
    }
    if (static_cast<double>(inside.size()) < t.minLetterGaps || spaces.empty())
        return false;
    std::sort(inside.begin(), inside.end());
    const int letterGap =
        inside[static_cast<size_t>(t.letterShare * static_cast<double>(inside.size() - 1))];
    bool any = false;
    for (size_t r : spaces) {
        const auto a = static_cast<size_t>(runs[r].owner);
        const int blank = runs[r + 1].from - runs[r].to;
        std::vector<int> others;
        for (size_t o : spaces)
            if (o != r)
                others.push_back(runs[o + 1].from - runs[o].to);
        double wordGap = std::numeric_limits<double>::infinity();
        if (!others.empty()) {
            std::sort(others.begin(), others.end());
            const size_t n = others.size();
            wordGap = n % 2 == 1 ? others[n / 2] : 0.5 * (others[n / 2 - 1] + others[n / 2]);
        }
        const std::vector<std::string> left = Unicode::graphemes(words[a].text);
        const std::vector<std::string> right = Unicode::graphemes(words[a + 1].text);
        if (left.empty() || right.empty() || !isLetter(left.back()) || !isLetter(right.front()) ||
            words[a].cells || words[a + 1].cells)
            continue;
        if (blank <= letterGap && runs[r].rowBlank == blank && t.spaceRatio * blank <= wordGap) {
            d.join[a] = true;
            any = true;
        }
    }
    return any;
}

// The decisions over the words of a phrase from the blanks between their runs.
bool decide(const std::vector<OCRWord>& words, const std::vector<Run>& runs, double h,
            const Tuning& t, Decision& d)
{
    std::vector<Blank> blanks;
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        const int a = runs[r].owner;
        const int b = runs[r + 1].owner;
        if (a >= 0 && (b == a || b == a + 1))
            blanks.push_back({runs[r + 1].from - runs[r].to, r});
    }
    std::vector<int> widths;
    for (const Blank& b : blanks)
        widths.push_back(b.width);
    const std::optional<InkSpaces::Parting> p = InkSpaces::parted(widths, h, t);
    if (!p)
        return false;
    // The narrowest space the reading put where the ink shows a word gap: a phrase with none
    // shows no word gap the reading agrees with, and a blank inside a word is one only as wide.
    std::optional<int> confirmed;
    for (const Blank& b : blanks)
        if (runs[b.left + 1].owner != runs[b.left].owner && b.width >= p->narrowestWord)
            confirmed = std::min(confirmed.value_or(b.width), b.width);
    if (!confirmed)
        return false;
    bool any = false;
    for (const Blank& b : blanks) {
        const auto a = static_cast<size_t>(runs[b.left].owner);
        const OCRWord& w = words[a];
        if (runs[b.left + 1].owner != runs[b.left].owner) {
            // Words set in character cells had their spaces settled by the cells.
            if (b.width <= p->widestLetter && !w.cells && !words[a + 1].cells && mayJoin(w.text, words[a + 1].text)) {
                d.join[a] = true;
                any = true;
            }
            continue;
        }
        if (b.width < std::max(p->narrowestWord, *confirmed) || w.cells)
            continue;
        const std::vector<std::string> g = Unicode::graphemes(w.text);
        const auto first = static_cast<size_t>(
            std::find_if(runs.begin(), runs.end(), [&](const Run& r) { return r.owner == runs[b.left].owner; }) -
            runs.begin());
        const auto own = static_cast<size_t>(std::count_if(
            runs.begin(), runs.end(), [&](const Run& r) { return r.owner == runs[b.left].owner; }));
        // Only where each grapheme is one run of ink does the blank name where it falls.
        const size_t k = b.left + 1 - first;
        const auto last = first + own - 1;
        if (own != g.size() || k == 0 || k >= g.size() || !mayPart(g[k - 1], g[k]) ||
            !fallsAt(g, k, runs[first].from, runs[last].to, runs[b.left].to, runs[b.left + 1].from, t))
            continue;
        d.cuts[a].push_back(k);
        d.cutAt[a].push_back({runs[b.left].to, runs[b.left + 1].from});
        any = true;
    }
    return any;
}

// The word parted before the graphemes `cuts` names, each piece's box up to or from its blank.
std::vector<OCRWord> partedAt(const OCRWord& w, const std::vector<size_t>& cuts,
                              const std::vector<std::pair<int, int>>& blanks)
{
    const std::vector<std::string> g = Unicode::graphemes(w.text);
    std::vector<OCRWord> out;
    size_t start = 0;
    double x = w.bbox.x;
    for (size_t c = 0; c <= cuts.size(); ++c) {
        const size_t end = c < cuts.size() ? cuts[c] : g.size();
        OCRWord piece = w;
        piece.text.clear();
        for (size_t k = start; k < end; ++k)
            piece.text += g[k];
        const double right = c < cuts.size() ? blanks[c].first : w.bbox.maxX();
        piece.bbox.x = x;
        piece.bbox.w = std::max(0.0, right - x);
        out.push_back(std::move(piece));
        if (c < cuts.size())
            x = blanks[c].second;
        start = end;
    }
    return out;
}

// The line's words (left to right) rewritten by the decisions; the changed words' boxes go
// to `changed`.
std::vector<OCRWord> applied(const std::vector<OCRWord>& words, const Decision& d, std::vector<BBox>& changed,
                             int& joined, int& split)
{
    std::vector<OCRWord> out;
    bool joining = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::vector<OCRWord> pieces{words[i]};
        if (!d.cuts[i].empty()) {
            pieces = partedAt(words[i], d.cuts[i], d.cutAt[i]);
            changed.push_back(words[i].bbox);
            split += static_cast<int>(d.cuts[i].size());
        }
        if (joining) {
            OCRWord& last = out.back();
            const OCRWord& w = pieces.front();
            last.text += w.text;
            last.bbox = last.bbox.unite(w.bbox);
            last.confidence = std::min(last.confidence, w.confidence);
            last.rewritten = last.rewritten || w.rewritten;
            changed.push_back(last.bbox);
            ++joined;
            pieces.erase(pieces.begin());
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
        joining = d.join[i];
    }
    return out;
}

}  // namespace

std::optional<InkSpaces::Parting> InkSpaces::parted(std::vector<int> widths, double h, const Tuning& t)
{
    std::sort(widths.begin(), widths.end());
    // The letter gaps are the narrowest group: the first clean step above them parts them
    // from the word gaps, and nothing wider is taken for a letter gap.
    const double jump = std::max(2.0, t.minJump * h);
    for (size_t k = 1; k < widths.size(); ++k) {
        const int low = widths[k - 1];
        const int high = widths[k];
        if (high < t.minSpace * h)
            continue;
        if (static_cast<double>(k) < t.minLetters)
            return std::nullopt;
        if (high - low >= jump && high >= t.minRatio * low)
            return Parting{low, high};
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<OCRLine> InkSpaces::spaced(const std::vector<OCRLine>& lines, const Image& image, double h,
                                       std::vector<BBox>& changed, int& joined, int& split, const Tuning& t)
{
    std::vector<OCRLine> out = lines;
    if (image.empty() || !(h >= 4) || !std::isfinite(h))
        return out;
    for (OCRLine& line : out) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        Decision d{std::vector<bool>(words.size(), false), std::vector<std::vector<size_t>>(words.size()),
                   std::vector<std::vector<std::pair<int, int>>>(words.size())};
        bool any = false;
        for (size_t from = 0; from < words.size();) {
            size_t to = from + 1;
            while (to < words.size() && words[to].bbox.x - words[to - 1].bbox.maxX() <= t.phraseGap * h &&
                   oneLine(words[to - 1], words[to], t))
                ++to;
            const std::vector<Run> runs = runsOf(image, words, from, to, h, t);
            any = joinLetterGaps(words, runs, h, t, d) || any;
            any = decide(words, runs, h, t, d) || any;
            from = to;
        }
        if (!any)
            continue;
        line.words = applied(words, d, changed, joined, split);
        rejoinWords(line);
    }
    return out;
}

}  // namespace VozudOzev
