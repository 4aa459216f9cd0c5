#include "VozudOzev/TextGrid/Words/HuggingWords.hpp"
#include "VozudOzev/TextGrid/Words/CodeCells.hpp"
#include "VozudOzev/TextGrid/Words/GlyphCentres.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace VozudOzev {

namespace {

using Tuning = HuggingWords::Tuning;

// The inked columns of a word's columns [from, to) of the mask: the first and last, and the
// widest blank between two of them; nothing when the word has no ink.
struct Ink {
    int first = 0;
    int last = 0;
    int widestBlank = 0;
    int firstRun = 0;   // the width of the first run of inked columns ...
    int lastRun = 0;    // ... of the last ...
    int widestRun = 0;  // ... and of the widest
};

std::optional<Ink> inkOf(const std::vector<bool>& inked, int from, int to)
{
    from = std::max(from, 0);
    to = std::min(to, static_cast<int>(inked.size()));
    std::optional<Ink> ink;
    for (int x = from; x < to;) {
        if (!inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < to && inked[static_cast<size_t>(end)])
            ++end;
        const int run = end - x;
        if (!ink)
            ink = Ink{x, end - 1, 0, run, run, run};
        ink->widestBlank = std::max(ink->widestBlank, x - ink->last - 1);
        ink->last = end - 1;
        ink->lastRun = run;
        ink->widestRun = std::max(ink->widestRun, run);
        x = end;
    }
    return ink;
}

bool letterOrDigit(char32_t c)
{
    return Unicode::isLetter(c) || (c >= U'0' && c <= U'9');
}

// Glyphs much narrower than a letter in proportional type: a word that holds one and still
// steps evenly is set in character cells.
bool narrowGlyph(char32_t c)
{
    static constexpr std::u32string_view narrow = U"ijlftrI1.,:;!|'()[]{}`";
    return narrow.find(c) != std::u32string_view::npos;
}

// The words' characters, one code point each, or nothing (marks, clusters).
std::optional<std::u32string> glyphsOf(const std::string& text)
{
    std::u32string cps = Unicode::decode(text);
    if (cps.empty() || Unicode::graphemes(text).size() != cps.size())
        return std::nullopt;
    return cps;
}

// The steps between the glyph centres of the words that step evenly with a narrow glyph
// among them: such words are set in character cells, and their steps measure the pitch.
void evenSteps(const std::vector<OCRWord>& words, const std::vector<std::vector<double>>& centres,
               const Tuning& t, std::vector<double>& steps)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::optional<std::u32string> glyphs = glyphsOf(words[i].text);
        const std::vector<double>& c = centres[i];
        if (!glyphs || c.size() != glyphs->size() || static_cast<double>(c.size()) < t.minGlyphs ||
            std::none_of(glyphs->begin(), glyphs->end(), narrowGlyph))
            continue;
        const double mean = (c.back() - c.front()) / static_cast<double>(c.size() - 1);
        bool even = mean > 0;
        for (size_t k = 1; k < c.size() && even; ++k)
            even = std::abs(c[k] - c[k - 1] - mean) <= t.evenShare * mean;
        if (even)
            for (size_t k = 1; k < c.size(); ++k)
                steps.push_back(c[k] - c[k - 1]);
    }
}

// The whole number of pitches a step spans, or 0 when it stands off the grid.
int cellsIn(double step, double pitch, const Tuning& t)
{
    const double k = std::round(step / pitch);
    return k >= 1 && std::abs(step / pitch - k) <= t.onGrid ? static_cast<int>(k) : 0;
}

// The runs of inked columns of each of the words (left to right, on one line) over their
// rows above the foot, each given to the word whose box holds its middle; nothing when ink
// between them belongs to neither (a glyph the reading left out).
std::optional<std::vector<std::vector<InkMask::ColumnRun>>> runsOfWords(const Image& image,
                                                                         const std::vector<OCRWord>& words,
                                                                         double h, const Tuning& t)
{
    const double slack = std::max(1.0, t.boxSlack * h);
    const std::optional<InkMask> mask = inkAboveFoot(image, words, h, {t.inkShare, t.footShare, t.boxSlack});
    if (!mask)
        return std::nullopt;
    std::vector<std::vector<InkMask::ColumnRun>> out(words.size());
    for (const InkMask::ColumnRun& run : mask->columnRuns(t.lineRow)) {
        const double middle = 0.5 * (run.from + run.to);
        bool held = false;
        for (size_t i = 0; i < words.size() && !held; ++i)
            if (middle >= words[i].bbox.x - slack && middle <= words[i].bbox.maxX() + slack) {
                out[i].push_back(run);
                held = true;
            }
        if (!held)
            return std::nullopt;
    }
    return out;
}

// The word cut where one of its glyphs stands a whole empty cell or more after the one
// before, beside a mark ("a==b" drawn "a == b"); the word itself when its glyphs do not all
// stand in cells or the cut would part two letters.
std::vector<OCRWord> partedInCells(const Image& image, const OCRWord& w, const std::vector<double>& c, double h,
                                   double pitch, const Tuning& t)
{
    const std::optional<std::u32string> glyphs = glyphsOf(w.text);
    if (!glyphs || c.size() != glyphs->size() || c.size() < 2)
        return {w};
    // An empty cell leaves a blank of most of a cell between the inks; proportional glyphs
    // step a whole number of cells by chance ("%W", its glyphs two cells apart).
    const auto runs = runsOfWords(image, {w}, h, t);
    if (!runs || (*runs)[0].size() != c.size())
        return {w};
    std::vector<size_t> cuts;
    for (size_t k = 1; k < c.size(); ++k) {
        const int cells = cellsIn(c[k] - c[k - 1], pitch, t);
        if (cells == 0 || std::abs(c[k] - c[k - 1] - cells * pitch) > t.evenShare * pitch)
            return {w};
        if (cells == 1)
            continue;
        if ((letterOrDigit((*glyphs)[k - 1]) && letterOrDigit((*glyphs)[k])) ||
            (*runs)[0][k].from - (*runs)[0][k - 1].to < t.cellBlank * pitch)
            return {w};
        cuts.push_back(k);
    }
    if (cuts.empty())
        return {w};
    cuts.push_back(c.size());
    std::vector<OCRWord> out;
    size_t from = 0;
    for (size_t cut : cuts) {
        OCRWord piece = w;
        piece.text = Unicode::encode(glyphs->substr(from, cut - from));
        const double left = from == 0 ? w.bbox.x : std::max(w.bbox.x, c[from] - 0.5 * pitch);
        const double right = cut == c.size() ? w.bbox.maxX() : std::min(w.bbox.maxX(), c[cut - 1] + 0.5 * pitch);
        piece.bbox.x = left;
        piece.bbox.w = std::max(0.0, right - left);
        out.push_back(std::move(piece));
        from = cut;
    }
    return out;
}

// Whether two neighbouring words of code stand in neighbouring cells ("bullseye," "bookworm,"
// where the comma's side room looks like a space): a mark where they meet and no empty
// cell between the two.
bool neighbouringCells(const Image& image, const OCRWord& left, const OCRWord& right, double pitch,
                       const Tuning& t)
{
    const std::u32string a = Unicode::decode(left.text);
    const std::u32string b = Unicode::decode(right.text);
    // A word of one or two letters beside code may be prose ("of *this").
    const auto shows = [&](const std::u32string& g) {
        return static_cast<double>(g.size()) >= t.cellWord || std::none_of(g.begin(), g.end(), letterOrDigit);
    };
    // A short pair fits a grid by chance ("cgi," "mod" beside a proportional comma).
    if (a.empty() || b.empty() || (letterOrDigit(a.back()) && letterOrDigit(b.front())) || !shows(a) || !shows(b) ||
        static_cast<double>(a.size() + b.size()) < t.cellPair)
        return false;
    return CodeCells::blanksBetween(image, left, right, pitch, t.cells) == 0;
}

// The blank (of `blanks` between the pair's runs of ink) that parts `left` from `right`
// when one of them is marks alone, each its own run: counted by its glyphs from its outer
// end. Nothing when neither is, or the runs are too few.
std::optional<size_t> blankByMarks(const std::string& left, const std::string& right, size_t blanks)
{
    const auto marksOnly = [](const std::u32string& g) {
        return !g.empty() && std::none_of(g.begin(), g.end(), letterOrDigit);
    };
    const std::u32string a = Unicode::decode(left);
    const std::u32string b = Unicode::decode(right);
    if (marksOnly(b) && b.size() <= blanks)
        return blanks - b.size();
    if (marksOnly(a) && a.size() <= blanks)
        return a.size() - 1;
    return std::nullopt;
}

// Whether two neighbouring words the reading parted are one run of glyphs set in cells by
// their own pitch: the runs of ink nearest the parting on either side step evenly, the step
// across it too, and one of them is much narrower than the widest, as only cells keep a
// narrow glyph a whole step from its neighbours. A space, in any face, would widen that step
// by a third or more ("yahoo. com" drawn "yahoo.com" in code beside proportional text, whose
// quotes step otherwise).
bool oneEvenRun(const Image& image, const OCRWord& left, const OCRWord& right, double h, const Tuning& t)
{
    // Short words fit a grid by chance ("of (it)"), and figures step evenly in proportional
    // type too ("1998, 2001").
    const std::u32string a = Unicode::decode(left.text);
    const std::u32string b = Unicode::decode(right.text);
    const auto shows = [&](const std::u32string& g) {
        return static_cast<double>(g.size()) >= t.cellWord || std::none_of(g.begin(), g.end(), letterOrDigit);
    };
    const auto letter = [](char32_t c) { return Unicode::isLetter(c); };
    if (!shows(a) || !shows(b) || (std::none_of(a.begin(), a.end(), letter) && std::none_of(b.begin(), b.end(), letter)))
        return false;
    const auto both = runsOfWords(image, {left, right}, h, t);
    if (!both)
        return false;
    const std::vector<InkMask::ColumnRun>& ofLeft = (*both)[0];
    const std::vector<InkMask::ColumnRun>& ofRight = (*both)[1];
    // Each glyph its own run: glyphs run together in small type step by chance.
    if (ofLeft.size() != a.size() || ofRight.size() != b.size())
        return false;
    // A short word on one side takes more runs from the other ("(pos_infin) ;").
    const auto side = static_cast<size_t>(t.runSide);
    const auto least = static_cast<size_t>(t.runSteps) + 1;
    const size_t shortRight = std::min(side, ofRight.size());
    const size_t fromLeft = std::min(std::max(side, least - std::min(least, shortRight)), ofLeft.size());
    const size_t fromRight =
        std::min(std::max(side, least - std::min(least, std::min(side, ofLeft.size()))), ofRight.size());
    if (fromLeft == 0 || fromRight == 0 || static_cast<double>(fromLeft + fromRight) < t.runSteps + 1)
        return false;
    std::vector<InkMask::ColumnRun> runs(ofLeft.end() - static_cast<std::ptrdiff_t>(fromLeft), ofLeft.end());
    runs.insert(runs.end(), ofRight.begin(), ofRight.begin() + static_cast<std::ptrdiff_t>(fromRight));
    std::vector<double> steps;
    int narrowest = runs.front().to - runs.front().from;
    int widest = narrowest;
    for (size_t k = 1; k < runs.size(); ++k) {
        steps.push_back(0.5 * (runs[k].from + runs[k].to - runs[k - 1].from - runs[k - 1].to));
        narrowest = std::min(narrowest, runs[k].to - runs[k].from);
        widest = std::max(widest, runs[k].to - runs[k].from);
    }
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double pitch = sorted[sorted.size() / 2];
    return pitch > 0 && narrowest < t.markWidth * widest &&
           std::all_of(steps.begin(), steps.end(), [&](double s) { return std::abs(s - pitch) <= t.runEven * pitch; });
}

int columnOf(const InkMask& mask, double x)
{
    return static_cast<int>(std::lround(x)) - mask.x0;
}

}  // namespace

std::optional<HuggingWords::Blanks> HuggingWords::blanksOf(const Image& image, const OCRWord& left,
                                                            const OCRWord& right, double h, const Tuning& t)
{
    // The boxes are the reading's, off the ink by a pixel or so either way.
    const double slack = std::max(1.0, t.boxSlack * h);
    const double top = std::min(left.bbox.y, right.bbox.y);
    const double bottom = std::max(left.bbox.maxY(), right.bbox.maxY());
    const double x0 = left.bbox.x - slack;
    const InkMask mask =
        InkMask::of(image, BBox{x0, top, right.bbox.maxX() + slack - x0, bottom - top}, t.inkShare);
    if (mask.width < 3 || mask.height < 3)
        return std::nullopt;
    // Rows inked right across the pair are a rule or an underline: they tell no letters apart.
    std::vector<bool> inked(static_cast<size_t>(mask.width), false);
    for (int y = 0; y < mask.height; ++y) {
        if (mask.rowCount(y) >= t.lineRow * mask.width)
            continue;
        for (int x = 0; x < mask.width; ++x)
            inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || mask.at(x, y);
    }
    // Ink between the two that neither word holds (a run of inked columns reaching neither
    // box): a glyph the reading left out, or a rule.
    const int leftEnd = columnOf(mask, left.bbox.maxX() + slack);
    const int rightStart = columnOf(mask, right.bbox.x - slack);
    for (int x = 0; x < mask.width;) {
        int end = x;
        while (end < mask.width && inked[static_cast<size_t>(end)])
            ++end;
        if (end > x && x > leftEnd && end <= rightStart)
            return std::nullopt;
        x = std::max(end, x + 1);
    }
    // The blanks between the pair's runs of inked columns, left to right.
    std::vector<std::pair<int, int>> blanks;
    for (int x = 0; x < mask.width;) {
        if (inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < mask.width && !inked[static_cast<size_t>(end)])
            ++end;
        if (x > 0 && end < mask.width)
            blanks.emplace_back(x, end);
        x = end;
    }
    // The words part at the blank nearest the middle of the gap between their boxes. Where
    // the boxes reach over each other that middle lies inside a word ("context" boxed over
    // the "()" after it); a word of marks alone, each its own run of ink, then names the
    // blank by its glyphs counted from its outer end.
    const double middle = 0.5 * (left.bbox.maxX() + right.bbox.x) - mask.x0;
    int from = -1;
    int to = -1;
    double best = 0;
    const std::optional<size_t> counted = left.bbox.maxX() - right.bbox.x > slack
                                              ? blankByMarks(left.text, right.text, blanks.size())
                                              : std::nullopt;
    if (counted) {
        std::tie(from, to) = blanks[*counted];
    } else {
        for (const auto& [x, end] : blanks) {
            const double off = std::max({0.0, x - middle, middle - end});
            if (from < 0 || off < best) {
                from = x;
                to = end;
                best = off;
            }
        }
    }
    if (from < 0 || best > slack)
        return std::nullopt;
    const std::optional<Ink> a = inkOf(inked, 0, from);
    const std::optional<Ink> b = inkOf(inked, to, mask.width);
    if (!a || !b)
        return std::nullopt;
    const int shown = a->widestBlank == 0 || b->widestBlank == 0 ? std::max(a->widestBlank, b->widestBlank)
                                                                  : std::min(a->widestBlank, b->widestBlank);
    return Blanks{to - from, std::max(a->widestBlank, b->widestBlank), shown, a->lastRun, b->firstRun,
                  std::max(a->widestRun, b->widestRun)};
}

bool HuggingWords::hugs(const std::string& left, const std::string& right, const Blanks& blanks, double h,
                        const Tuning& t)
{
    const std::u32string a = Unicode::decode(left);
    const std::u32string b = Unicode::decode(right);
    if (a.empty() || b.empty() || blanks.between >= t.maxBlank * h)
        return false;
    // A bracket, quote, hyphen or stop keeps the room its glyph leaves; between two letters
    // a blank as wide as the letters' widest may still be a thin space, and a mark inside
    // one word ("C++17") widens its blanks beyond the other's.
    // The mark is a narrow glyph beside letters (not a letter-wide block of ink).
    const bool leftMark = !letterOrDigit(a.back());
    const bool rightMark = !letterOrDigit(b.front());
    if (leftMark || rightMark) {
        const int mark = leftMark && rightMark ? std::min(blanks.leftGlyph, blanks.rightGlyph)
                                               : (leftMark ? blanks.leftGlyph : blanks.rightGlyph);
        return mark < t.markWidth * blanks.widestGlyph && blanks.between <= blanks.inside + t.markRoom * h;
    }
    return blanks.between < blanks.bothShow;
}

namespace {

// The line's words joined where they hug or stand in neighbouring cells; the joins go to
// `where`, and to `doubtful` those that closed a blank between two letters or by the cells.
// Whether any word was joined.
bool joinLine(std::vector<OCRWord>& words, const Image& image, double h, const std::optional<double>& pitch,
              std::vector<BBox>& where, std::vector<BBox>& doubtful, const Tuning& t)
{
    std::vector<OCRWord> kept;
    OCRWord lastRead;  // the word as read that ends the last kept one: its cells are fitted
    bool changed = false;
    for (OCRWord& w : words) {
        if (!kept.empty()) {
            OCRWord& last = kept.back();
            const double gap = w.bbox.x - last.bbox.maxX();
            const double shared = std::min(last.bbox.maxY(), w.bbox.maxY()) - std::max(last.bbox.y, w.bbox.y);
            const bool oneLine = shared >= t.minOverlap * std::min(last.bbox.h, w.bbox.h);
            const bool near = gap <= t.phraseGap * h && oneLine && !last.text.empty() && !w.text.empty();
            std::optional<HuggingWords::Blanks> blanks;
            if (near)
                blanks = HuggingWords::blanksOf(image, last, w, h, t);
            const bool letters = letterOrDigit(Unicode::decode(last.text).back()) &&
                                 letterOrDigit(Unicode::decode(w.text).front());
            // Two letters are joined only where the reading's boxes leave less than a space
            // too, and do not reach over each other (where a glyph it left out may hide).
            const bool boxesAgree = gap < t.maxBlank * h && gap >= -std::max(1.0, t.boxSlack * h);
            const bool hug = blanks && (!letters || boxesAgree) && HuggingWords::hugs(last.text, w.text, *blanks, h, t);
            // The cells are fitted to the last word as read, and failing that to all of the
            // code joined so far (a short word holds too few glyphs to place its grid). A mark
            // set in its cell stands about its middle: a blank beside it most of a cell wide
            // is a space after a mark set in proportional type ("shape, scale").
            const bool cells = !hug && oneLine && pitch && gap <= t.cellGap * *pitch &&
                               !(blanks && blanks->between >= t.cellBlank * *pitch) &&
                               (neighbouringCells(image, lastRead, w, *pitch, t) ||
                                (lastRead.bbox != last.bbox && neighbouringCells(image, last, w, *pitch, t)));
            // Glyphs stepping evenly across the parting, by their own pitch; left as read where
            // the reading's boxes reach over each other (a glyph it left out may hide there).
            const bool run = !hug && !cells && near && gap >= -std::max(1.0, t.boxSlack * h) &&
                             oneEvenRun(image, lastRead, w, h, t);
            if (hug || cells || run) {
                last.text += w.text;
                last.bbox = last.bbox.unite(w.bbox);
                last.confidence = std::min(last.confidence, w.confidence);
                last.rewritten = last.rewritten || w.rewritten;
                last.cells = last.cells || w.cells || cells;
                where.push_back(last.bbox);
                if (letters || cells || run)
                    doubtful.push_back(last.bbox);
                lastRead = w;
                changed = true;
                continue;
            }
        }
        lastRead = w;
        kept.push_back(std::move(w));
    }
    words = std::move(kept);
    return changed;
}

}  // namespace

std::vector<OCRLine> HuggingWords::joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                          std::vector<BBox>& where, std::vector<BBox>& doubtful,
                                          const Tuning& t)
{
    std::vector<OCRLine> out = lines;
    // Each line's words left to right with their glyph centres, and the pitch of the page's
    // monospace words (code set beside proportional text keeps one size).
    std::vector<std::vector<OCRWord>> sorted;
    std::vector<std::vector<std::vector<double>>> centresOf;
    std::vector<double> steps;
    for (const OCRLine& line : out) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        centresOf.push_back(glyphCentres(image, words, h, {t.inkShare, t.footShare, t.boxSlack}));
        evenSteps(words, centresOf.back(), t, steps);
        sorted.push_back(std::move(words));
    }
    std::optional<double> pitch;
    if (static_cast<double>(steps.size()) >= t.minSteps) {
        std::sort(steps.begin(), steps.end());
        pitch = steps[steps.size() / 2];
    }
    for (size_t l = 0; l < out.size(); ++l) {
        // Words set in cells parted where a whole empty cell shows a space.
        std::vector<OCRWord> words;
        bool changed = false;
        for (size_t i = 0; i < sorted[l].size(); ++i) {
            std::vector<OCRWord> pieces =
                pitch ? partedInCells(image, sorted[l][i], centresOf[l][i], h, *pitch, t) : std::vector<OCRWord>{sorted[l][i]};
            if (pieces.size() > 1) {
                where.push_back(sorted[l][i].bbox);
                changed = true;
            }
            words.insert(words.end(), pieces.begin(), pieces.end());
        }
        changed = joinLine(words, image, h, pitch, where, doubtful, t) || changed;
        if (changed) {
            out[l].words = std::move(words);
            rejoinWords(out[l]);
        }
    }
    return out;
}

}  // namespace VozudOzev
