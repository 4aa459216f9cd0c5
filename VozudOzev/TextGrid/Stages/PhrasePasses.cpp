#include "VozudOzev/TextGrid/Stages/PhrasePasses.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"
#include "VozudOzev/TextGrid/Chrome/BarGround.hpp"
#include "VozudOzev/TextGrid/Chrome/RowHeaderColumn.hpp"
#include "VozudOzev/TextGrid/Chrome/SortIndicators.hpp"
#include "VozudOzev/TextGrid/Grid/CrossedWords.hpp"
#include "VozudOzev/TextGrid/Grid/MergedCells.hpp"
#include "VozudOzev/TextGrid/Grid/TouchingColumns.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"
#include "VozudOzev/TextGrid/Words/CaseHeights.hpp"
#include "VozudOzev/TextGrid/Words/CellPitch.hpp"
#include "VozudOzev/TextGrid/Words/CodeRuns.hpp"
#include "VozudOzev/TextGrid/Words/ColonDots.hpp"
#include "VozudOzev/TextGrid/Words/CommaTails.hpp"
#include "VozudOzev/TextGrid/Words/DigitGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/DottedZeros.hpp"
#include "VozudOzev/TextGrid/Words/DroppedUnderscores.hpp"
#include "VozudOzev/TextGrid/Words/HuggingWords.hpp"
#include "VozudOzev/TextGrid/Words/InkSpaces.hpp"
#include "VozudOzev/TextGrid/Words/MarksOnly.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceMarks.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceWords.hpp"
#include "VozudOzev/TextGrid/Words/NumberPoints.hpp"
#include "VozudOzev/TextGrid/Words/PlusMinusSigns.hpp"
#include "VozudOzev/TextGrid/Words/QuotePairs.hpp"
#include "VozudOzev/TextGrid/Words/QuoteTicks.hpp"
#include "VozudOzev/TextGrid/Words/RaisedAsterisks.hpp"
#include "VozudOzev/TextGrid/Words/StemGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/StemLetters.hpp"
#include "VozudOzev/TextGrid/Words/SymbolGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"
#include "VozudOzev/TextGrid/Words/TildeGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/UnderscoredWords.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

// Whether two words of a line as tall as lineHeight stay together over a separator between them.
using KeepTogether = std::function<bool(double x, const OCRWord& left, const OCRWord& right, double lineHeight)>;

// Each line cut where a vertical separator runs between two of its words, so that no
// phrase reaches across a drawn column edge, unless keep says the words stay together.
std::vector<OCRLine> cutAt(const std::vector<OCRLine>& lines, const std::vector<double>& separators,
                           const KeepTogether& keep = {})
{
    std::vector<OCRLine> out;
    for (const OCRLine& line : lines) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        std::vector<std::vector<OCRWord>> pieces(1);
        for (size_t i = 0; i < words.size(); ++i) {
            if (i > 0) {
                const double from = words[i - 1].bbox.midX();
                const double to = words[i].bbox.midX();
                if (std::any_of(separators.begin(), separators.end(), [&](double s) {
                        return from < s && s < to && !(keep && keep(s, words[i - 1], words[i], line.bbox.h));
                    }))
                    pieces.emplace_back();
            }
            pieces.back().push_back(words[i]);
        }
        for (std::vector<OCRWord>& piece : pieces) {
            if (piece.empty())
                continue;
            OCRLine part;
            part.confidence = line.confidence;
            part.bbox = piece.front().bbox;
            for (const OCRWord& w : piece) {
                if (!part.text.empty())
                    part.text += ' ';
                part.text += w.text;
                part.bbox = part.bbox.unite(w.bbox);
            }
            // The phrase gap rule measures in line heights: keep the original line's.
            part.bbox.y = line.bbox.y;
            part.bbox.h = line.bbox.h;
            part.words = std::move(piece);
            out.push_back(std::move(part));
        }
    }
    return out;
}

// When text is monospace: nearly every word as wide as its letters times one pitch.
struct PitchRule {
    double minLetters = 3;     // graphemes of a word measured (with a letter among them)
    // Long words (graphemes) this close to their median pitch, longWords of them at least,
    // are monospace whatever the gaps.
    double longLetters = 8;
    double longWords = 16;
    double longShare = 0.03;
    double minWords = 8;       // words measured, at least
    double closeShare = 0.08;  // a word's pitch this close to the median, as a share of it ...
    double closeWords = 0.9;   // ... for this share of the words
    // Word gaps under this many pitches are measured; gaps from narrowFrom to narrowTo
    // pitches are the reading's splits inside words, which give a proportional page away
    // when there are minNarrow of them and more than narrowShare of the gaps.
    double gapReach = 2;
    double narrowFrom = 0.45;
    double narrowTo = 0.85;
    double minNarrow = 4;
    double narrowShare = 0.6;
    double maxOverlap = 1;     // pixels a word's box may run over the next one's and be measured alone
    double minSideRoom = 0.15;  // pitches a word's ink falls short of its cells, at least ...
    double maxSideRoom = 0.5;   // ... and at most
};

template <class Params>
auto pitchFields()
{
    return std::to_array<PassField<Params>>({{"minLetters", &Params::minLetters},
                                             {"longLetters", &Params::longLetters},
                                             {"longWords", &Params::longWords},
                                             {"longShare", &Params::longShare},
                                             {"minWords", &Params::minWords},
                                             {"closeShare", &Params::closeShare},
                                             {"closeWords", &Params::closeWords},
                                             {"maxOverlap", &Params::maxOverlap},
                                             {"minSideRoom", &Params::minSideRoom},
                                             {"maxSideRoom", &Params::maxSideRoom},
                                             {"gapReach", &Params::gapReach},
                                             {"narrowFrom", &Params::narrowFrom},
                                             {"narrowTo", &Params::narrowTo},
                                             {"minNarrow", &Params::minNarrow},
                                             {"narrowShare", &Params::narrowShare}});
}

// The words with those whose boxes run over each other by more than `maxOverlap` pixels made
// one: a box the reading stretched over the next word's ink ("Mono." over "Mono.ttf") is no
// measure of its own text, the two together are.
std::vector<OCRWord> overlapsJoined(std::vector<OCRWord> words, double maxOverlap)
{
    std::stable_sort(words.begin(), words.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
    std::vector<OCRWord> out;
    for (OCRWord& w : words) {
        if (!out.empty() && out.back().bbox.maxX() - w.bbox.x > maxOverlap) {
            out.back().text += w.text;
            out.back().bbox = out.back().bbox.unite(w.bbox);
            continue;
        }
        out.push_back(std::move(w));
    }
    return out;
}

// The character pitch when nearly every word is as wide as its letters times one pitch.
// The pitch nearly every word of `minLetters` graphemes or more (a letter among them)
// shows: its width over its graphemes. Nothing when too few words or too many stray.
// `byLengths`: only when words of clearly different lengths show it (the same words over
// and over are as wide as each other in any face).
std::optional<double> evenPitch(const std::vector<OCRLine>& lines, double minLetters, double minWords,
                                double closeShare, bool byLengths, const PitchRule& rule)
{
    // Words with letters only: tabular digits are as even in proportional fonts.
    std::vector<std::pair<size_t, double>> words;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : overlapsJoined(line.words, rule.maxOverlap)) {
            const std::u32string cps = Unicode::decode(w.text);
            const size_t n = Unicode::graphemes(w.text).size();
            if (static_cast<double>(n) >= minLetters &&
                std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isLetter(c); }))
                words.emplace_back(n, w.bbox.w);
        }
    if (static_cast<double>(words.size()) < minWords)
        return std::nullopt;
    std::vector<double> pitches;
    for (const auto& [n, w] : words)
        pitches.push_back(w / static_cast<double>(n));
    const double p = upperMedian(pitches);
    if (p <= 0)
        return std::nullopt;
    // The blank beside a word's end glyphs shortens short words most; measured with it, every
    // word of a monospace face shows one pitch. A face whose glyphs leave next to no blank
    // beside them packs its letters: no cells to measure.
    const std::optional<CellPitch> fit = CellPitch::fit(words, CellPitch::Tuning{});
    if (byLengths && !fit)
        return std::nullopt;
    if (fit && fit->sideRoom >= rule.minSideRoom * fit->pitch && fit->sideRoom <= rule.maxSideRoom * fit->pitch) {
        pitches.clear();
        for (const auto& [n, w] : words)
            pitches.push_back((w + fit->sideRoom) / static_cast<double>(n));
    }
    const double centre = upperMedian(pitches);
    // Proportional pages with tabular digits come close; terminals are closer still.
    const auto close = std::count_if(pitches.begin(), pitches.end(),
                                     [&](double v) { return std::abs(v - centre) <= closeShare * centre; });
    if (static_cast<double>(close) < rule.closeWords * static_cast<double>(pitches.size()))
        return std::nullopt;
    return p;
}

std::optional<double> monospacePitch(const std::vector<OCRLine>& lines, const PitchRule& rule)
{
    // Many long words as wide as their letters times one pitch are no chance of a
    // proportional face, whatever splits the reading made inside words.
    if (const std::optional<double> even = evenPitch(lines, rule.longLetters, rule.longWords, rule.longShare, true, rule))
        return even;
    const std::optional<double> even = evenPitch(lines, rule.minLetters, rule.minWords, rule.closeShare, false, rule);
    if (!even)
        return std::nullopt;
    const double p = *even;
    // A small proportional page can pass by chance; its word spaces give it away. In monospace
    // text a blank is a whole character cell; narrower gaps are the reading's splits inside a
    // word, seldom most of a page's.
    int gaps = 0;
    int narrow = 0;
    for (const OCRLine& line : lines) {
        std::vector<BBox> boxes;
        for (const OCRWord& w : line.words)
            boxes.push_back(w.bbox);
        std::sort(boxes.begin(), boxes.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
        for (size_t i = 1; i < boxes.size(); ++i) {
            const double g = boxes[i].x - boxes[i - 1].maxX();
            if (g >= 0 && g < rule.gapReach * p) {
                ++gaps;
                narrow += g >= rule.narrowFrom * p && g < rule.narrowTo * p ? 1 : 0;
            }
        }
    }
    // In tenths, as whole numbers compare.
    if (narrow >= rule.minNarrow && 10.0 * narrow > std::round(10 * rule.narrowShare) * gaps)
        return std::nullopt;
    return p;
}

// How tall the ink inside the box stands: from its first row with ink to its last.
double inkHeight(const ScreenPage& page, const BBox& box)
{
    const InkMask mask = page.inkIn(box);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < mask.height; ++y)
        if (mask.rowCount(y) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    return top < 0 ? 0.0 : static_cast<double>(bottom - top + 1);
}

struct DropRowHeader {
    double sameGrey = 3;  // grey levels apart the numbers' ground may stand from the cells' and be theirs

    static auto fields() { return std::to_array<PassField<DropRowHeader>>({{"sameGrey", &DropRowHeader::sameGrey}}); }
};

void dropRowHeader(const DropRowHeader& p, ScreenPage& page, Layout& L, PassReport& r)
{
    // Numbers in boxed cells are the table's own first column.
    if (L.boxed)
        return;
    std::vector<OCRLine> lines = L.border.lines;
    const int removed = RowHeaderColumn::remove(lines, L.vertical, L.horizontal, L.h);
    if (removed == 0)
        return;
    std::vector<BBox> rest;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            rest.push_back(w.bbox);
    std::vector<BBox> numbers;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words)
            if (std::find(rest.begin(), rest.end(), w.bbox) == rest.end())
                numbers.push_back(w.bbox);
    // A program fills its row header with a ground of its own; a page showing a sheet prints
    // the row numbers on the cells' ground, a column of the table as drawn (the screen chrome
    // pass keeps them then, and the letters over the columns with them).
    if (!BarGround::apart(page.grey, page.image.width, page.image.height, numbers, rest,
                          BarGround::Params{static_cast<int>(p.sameGrey)})) {
        r.notes.push_back(std::to_string(removed) + " row numbers beside the grid kept: drawn on the ground of the cells");
        return;
    }
    L.border.lines = std::move(lines);
    r.changed = removed;
    r.notes.push_back(std::to_string(r.changed) + " words of the row header beside the grid left out");
}

// Sort and filter icons of header sections come back as a lone mark beside a header word
// ("Customer +", "SKU °", "Status >", "¥ Growth"); left in, they glue the headers of two
// columns into one phrase. A sign standing apart from a word is no part of a cell's text,
// nor is a dash taller than the text (a focus mark or caret read as "—" or "_"; a drawn
// dash is flat), nor a thin mark far taller than the text. Lines read as marks over a
// separator are no text either.
struct CleanText {
    double iconWidth = 0.8;     // text heights, at most
    double iconReach = 1.2;     // text heights from the word an icon stands beside
    double besideOverlap = 0.5; // text heights a neighbour may overlap and still stand beside
    double dashHeight = 1.4;    // text heights a dash's box and ink stand taller than
    double dashWidth = 1;       // text heights, at most
    double streakHeight = 1.6;  // text heights a thin mark's box and ink stand taller than
    double streakWidth = 0.3;   // text heights, at most
    double markReach = 2;       // pixels around a mark a separator may stand
    // A text asterisk ("GDBusMessage *") is raised and about as wide as tall; a sort icon
    // read as one is flat (a chevron) or as tall as the letters.
    double asteriskHeight = 0.6;  // of the word beside it, at most
    double asteriskAspect = 1.3;  // width over height, at most
    double asteriskTop = 0.25;    // of the word's height its top stands from the word's
    double headerLines = 2;       // lines of text from the top a header's icons stand on

    static auto fields()
    {
        return std::to_array<PassField<CleanText>>({{"iconWidth", &CleanText::iconWidth},
                                                    {"iconReach", &CleanText::iconReach},
                                                    {"besideOverlap", &CleanText::besideOverlap},
                                                    {"dashHeight", &CleanText::dashHeight},
                                                    {"dashWidth", &CleanText::dashWidth},
                                                    {"streakHeight", &CleanText::streakHeight},
                                                    {"streakWidth", &CleanText::streakWidth},
                                                    {"markReach", &CleanText::markReach},
                                                    {"asteriskHeight", &CleanText::asteriskHeight},
                                                    {"asteriskAspect", &CleanText::asteriskAspect},
                                                    {"asteriskTop", &CleanText::asteriskTop},
                                                    {"headerLines", &CleanText::headerLines}});
    }
};

std::vector<OCRLine> withoutIcons(std::vector<OCRLine> lines, const ScreenPage& page, double h, const CleanText& p,
                                  int& removed, std::vector<BBox>& doubted)
{
    // A sort or filter icon stands in the header, on the first lines of text (a title may
    // come first); below them the same sign is a cell's ("GSource *", "fsck.*", an
    // operator), kept with its place flagged.
    std::vector<double> bottoms;
    for (const OCRLine& line : lines)
        bottoms.push_back(line.bbox.maxY());
    std::sort(bottoms.begin(), bottoms.end());
    const double headerBottom =
        bottoms.empty() ? 0 : bottoms[std::min(bottoms.size(), static_cast<size_t>(std::max(1.0, p.headerLines))) - 1];
    // Signs a header's sort or filter icon is read as; comparison signs and "$" are
    // text at a phrase's end ("= or ==", "$HOME") and stay.
    static const std::u32string icons = U"+°^~÷¢•·˄˅▲▼△▽↑↓⌃⌄▴▾*?¥";
    static const std::u32string dashes = U"—–_-";
    auto hasLetter = [](const OCRWord& w) {
        const std::u32string cps = Unicode::decode(w.text);
        return std::any_of(cps.begin(), cps.end(), [](char32_t c) { return Unicode::isLetter(c); });
    };
    for (OCRLine& line : lines) {
        std::vector<OCRWord> kept;
        for (const OCRWord& w : line.words) {
            const std::u32string cps = Unicode::decode(w.text);
            // An icon stands at one end of a phrase; a sign between two words ("a + b") is text.
            const auto near = [&](bool before) {
                return std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& o) {
                    const double gap = before ? w.bbox.x - o.bbox.maxX() : o.bbox.x - w.bbox.maxX();
                    return &o != &w && gap >= -p.besideOverlap * h && gap <= p.iconReach * h &&
                           (o.bbox.midX() < w.bbox.midX()) == before;
                });
            };
            const bool asterisk =
                cps.size() == 1 && cps[0] == U'*' && w.bbox.w <= p.asteriskAspect * w.bbox.h &&
                std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& o) {
                    const double gap = std::max(o.bbox.x - w.bbox.maxX(), w.bbox.x - o.bbox.maxX());
                    return &o != &w && hasLetter(o) && gap <= p.iconReach * h && w.bbox.h <= p.asteriskHeight * o.bbox.h &&
                           std::abs(w.bbox.y - o.bbox.y) <= p.asteriskTop * o.bbox.h;
                });
            const bool icon = !asterisk && cps.size() == 1 && icons.find(cps[0]) != std::u32string::npos &&
                              w.bbox.w <= p.iconWidth * h &&
                              std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& o) {
                                  const double gap = std::max(o.bbox.x - w.bbox.maxX(), w.bbox.x - o.bbox.maxX());
                                  return &o != &w && hasLetter(o) && gap <= p.iconReach * h;
                              }) &&
                              !(near(true) && near(false));
            // A drawn line read as a mark ("¡" for a frame's edge) is thin and far taller than
            // text: its ink is, not only the box the reading gave it (a small dash comes back
            // in a box as tall as the line, or taller).
            const bool streak =
                cps.size() == 1 &&
                ((dashes.find(cps[0]) != std::u32string::npos && w.bbox.h > p.dashHeight * h &&
                  w.bbox.w <= p.dashWidth * h && inkHeight(page, w.bbox) > p.dashHeight * h) ||
                 (!Unicode::isAlphanumeric(cps[0]) && w.bbox.h > p.streakHeight * h && w.bbox.w <= p.streakWidth * h &&
                  inkHeight(page, w.bbox) > p.streakHeight * h));
            if (icon && line.bbox.y >= headerBottom) {
                doubted.push_back(w.bbox);
                kept.push_back(w);
            } else if (icon || streak)
                ++removed;
            else
                kept.push_back(w);
        }
        if (kept.size() == line.words.size())
            continue;
        line.words = std::move(kept);
        rejoinWords(line);
    }
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    return lines;
}

// The text without header icons and separator marks, words parted at a column line drawn
// across them.
void cleanText(const CleanText& p, ScreenPage& page, Layout& L, PassReport& r)
{
    int icons = 0;
    std::vector<BBox> doubted;
    std::vector<OCRLine> plain = withoutIcons(L.border.lines, page, L.h, p, icons, doubted);
    for (const BBox& b : doubted) {
        L.changed.push_back(b);
        r.where.push_back(b);
    }
    if (!doubted.empty())
        r.notes.push_back(std::to_string(doubted.size()) + " signs read like a header icon below the header kept (flagged)");
    icons += SortIndicators::remove(plain, page.image, L.h);
    icons += SortIndicators::removeDrawn(plain, page.image, L.h);
    for (const BBox& b : TextChanges::between(L.border.lines, plain)) {
        L.changed.push_back(b);
        r.where.push_back(b);
    }
    const int parted = CrossedWords::split(plain, L.vertical, gridOf(page, L), L.h);
    if (parted > 0)
        r.notes.push_back(std::to_string(parted) + " words parted at a column line drawn across them");
    // A line read as a mark ("'", "|") is a separator, not text; a slanted stroke ("\") read
    // from a rule's ink is taken out with its place flagged, for a cell may hold one.
    removeWords(plain, [&](const OCRWord& w) {
        const bool onLine = marksOnly(w) && std::any_of(L.vertical.begin(), L.vertical.end(), [&](double x) {
                                return w.bbox.x - p.markReach <= x && x <= w.bbox.maxX() + p.markReach;
                            });
        if (onLine && w.text.find('\\') != std::string::npos) {
            L.changed.push_back(w.bbox);
            r.where.push_back(w.bbox);
        }
        return onLine;
    });
    if (icons > 0)
        r.notes.push_back(std::to_string(icons) + " header icons left out of the text");
    r.changed = icons + parted;
    L.text = std::move(plain);
}

// Words read from the ink of a double rule: no text stands between its two lines. Where
// the ink shows letters the words stay, flagged: the lines may bound a narrow column.
void dropDoubleRuleInk(const DoubleRules::Params& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const DoubleRules::Removal out = DoubleRules::removeInk(textOf(L), L.rules.vertical, L.h, page.image, p);
    for (const std::vector<BBox>* boxes : {&out.removed, &out.kept})
        for (const BBox& b : *boxes) {
            L.changed.push_back(b);
            r.where.push_back(b);
        }
    r.changed = static_cast<int>(out.removed.size());
    if (!out.removed.empty())
        r.notes.push_back(std::to_string(out.removed.size()) +
                          " words read from the ink of a double rule left out (their place flagged)");
    if (!out.kept.empty())
        r.notes.push_back(std::to_string(out.kept.size()) +
                          " words between the lines of a double rule kept: their ink is letters (flagged)");
}

struct CutAtColumns {
    double ruleReach = 0.5;    // text heights from a ruling line a separator stands on it
    double insideFloor = 2;    // pixels ...
    double inside = 0.2;       // ... or text heights inside a word's box a rule stops short
    double wordSpace = 0.6;    // line heights: a word space as the phrases measure it

    static auto fields()
    {
        return std::to_array<PassField<CutAtColumns>>({{"ruleReach", &CutAtColumns::ruleReach},
                                                       {"insideFloor", &CutAtColumns::insideFloor},
                                                       {"inside", &CutAtColumns::inside},
                                                       {"wordSpace", &CutAtColumns::wordSpace}});
    }
};

// The text cut at the vertical separators; words a word space apart stay together where
// the grid leaves its line out (a merged cell). A ruling line parts only the lines it runs
// past: the rule between two sub-columns starts under their group header, whose words it
// would run through.
void cutAtColumns(const CutAtColumns& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.vertical.empty())
        return;
    std::vector<OCRLine>& plain = textOf(L);
    const MergedCells& grid = gridOf(page, L);
    int kept = 0;
    int spanned = 0;
    const auto together = [&](double x, const OCRWord& left, const OCRWord& right, double lineHeight) {
        const bool ruled = std::any_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                                       [&](double rule) { return std::abs(rule - x) < p.ruleReach * L.h; });
        // A rule never runs through letters: one that stands inside a word's box stops
        // short of this line.
        const double inside = std::max(p.insideFloor, p.inside * L.h);
        if (ruled && !(x > left.bbox.maxX() - inside && x < right.bbox.x + inside)) {
            ++spanned;
            return true;
        }
        // A column of values stands a word space from its neighbours on purpose.
        if (std::any_of(L.valueEdges.begin(), L.valueEdges.end(), [&](double e) { return std::abs(e - x) < 1; }))
            return false;
        // A word space as the phrases measure it.
        const bool merged = right.bbox.x - left.bbox.maxX() <= p.wordSpace * std::max(lineHeight, 1.0) &&
                            grid.open(x, left.bbox, right.bbox);
        kept += merged ? 1 : 0;
        return merged;
    };
    const size_t before = plain.size();
    plain = cutAt(plain, L.vertical, together);
    r.changed = static_cast<int>(plain.size() - before);
    if (kept > 0)
        r.notes.push_back(std::to_string(kept) + " phrases kept whole over a column line the grid leaves out there");
    if (spanned > 0)
        r.notes.push_back(std::to_string(spanned) + " phrases kept whole over a column rule that stops above them");
}

struct CutTouchingColumns : PitchRule {
    static auto fields() { return pitchFields<CutTouchingColumns>(); }
};

// Lines cut where a right-aligned column touches the left-aligned one after it. Terminals
// part their columns by whole blanks already, and their words are placed one by one; a
// grid of ruling lines draws every column edge there is.
void cutTouchingColumns(const CutTouchingColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<OCRLine>& lines = textOf(L);
    // A rule with text on both sides parts columns; one at the frame's edge draws none of them.
    const bool innerRule = std::any_of(L.vertical.begin(), L.vertical.end(), [&](double x) {
        bool left = false;
        bool right = false;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words) {
                left = left || w.bbox.maxX() < x;
                right = right || w.bbox.x > x;
            }
        return left && right;
    });
    if (innerRule || monospacePitch(lines, p))
        return;
    L.touching = TouchingColumns::find(lines, L.h);
    if (L.touching.empty())
        return;
    r.changed = static_cast<int>(L.touching.size());
    r.notes.push_back(std::to_string(L.touching.size()) +
                      " column edges where aligned columns touch (amounts against the next column's words)");
    lines = cutAt(lines, L.touching);
}

struct MeasurePitch : PitchRule {
    static auto fields() { return pitchFields<MeasurePitch>(); }
};

// Monospace text (terminals) may part columns by one space, so there every word is placed
// by itself and the shared gaps decide; elsewhere words closer than about two spaces read
// as one phrase.
void measurePitch(const MeasurePitch& p, ScreenPage& page, Layout& L, PassReport& r)
{
    L.pitch = monospacePitch(textOf(L), p);
    page.pitch = L.pitch;
    L.beforeMonospace = textOf(L);
    if (L.pitch) {
        r.changed = 1;
        r.notes.push_back("monospace text: columns from the gaps between words");
    }
}

struct JoinUnderscores : UnderscoredWords::Tuning {
    static auto fields()
    {
        using T = JoinUnderscores;
        return std::to_array<PassField<T>>({{"maxGap", &T::maxGap},
                                            {"thickness", &T::thickness},
                                            {"below", &T::below},
                                            {"fill", &T::fill},
                                            {"covered", &T::covered},
                                            {"underline", &T::underline},
                                            {"strokeShare", &T::strokeShare},
                                            {"faintestShare", &T::faintestShare},
                                            {"underscoreSpaces", &T::underscoreSpaces},
                                            {"maxSpaces", &T::maxSpaces}});
    }
};

// Underscores the reading left out: in monospace text the blank of a character cell with a
// stroke at its foot; in any text the lone flat stroke at the foot of the blank between two
// words (proportional type leaves no cell to measure).
void joinUnderscores(const JoinUnderscores& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.pitch) {
        L.text = MonospaceWords::underscored(textOf(L), page.image, *L.pitch, r.changed);
        if (r.changed > 0)
            r.notes.push_back(std::to_string(r.changed) + " words joined again at an underscore the reading left out");
    }
    std::vector<BBox> where;
    L.text = UnderscoredWords::joined(textOf(L), page.image, L.h, L.pitch, where, p);
    if (!where.empty())
        r.notes.push_back(std::to_string(where.size()) + " words joined again at an underscore stroke under their blank");
    const size_t strokes = where.size();
    L.text = UnderscoredWords::joinedUnderlined(textOf(L), page.image, L.h, L.pitch, where, p);
    if (where.size() > strokes)
        r.notes.push_back(std::to_string(where.size() - strokes) + " words of a link joined again at an underscore " +
                          "its underline hides, their blank wider than a word space");
    r.changed += static_cast<int>(where.size());
    L.changed.insert(L.changed.end(), where.begin(), where.end());
    r.where = std::move(where);
}

void partSpacedWords(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    L.text = MonospaceWords::spacedOut(textOf(L), page.image, *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " words parted at a blank of a whole character");
}

void readEmDashes(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    L.text = MonospaceWords::emDashes(textOf(L), *L.pitch, L.h, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " dashes as wide as a character cell read as em dashes");
}

void readDottedZeros(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    L.text = DottedZeros::read(textOf(L), page.image, *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " rings read as 0 or O by whether they hold the dot of the font's zero");
}

void readMonospaceMarks(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    L.text = MonospaceMarks::read(textOf(L), page.image, *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " letters read with the dots or bar their glyph shows");
}

void agreeGlyphs(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    std::vector<BBox> where;
    L.text = MonospaceGlyphs::agreed(textOf(L), page.image, *L.pitch, r.changed, where);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " characters read as most readings of the same glyph read it");
    L.changed.insert(L.changed.end(), where.begin(), where.end());
    r.where = std::move(where);
}

void rejoinMonospaceWords(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.pitch)
        return;
    L.text = MonospaceWords::rejoined(textOf(L), *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " words parted by less than a character joined again");
}

struct SegmentPhrases {
    double wordSpace = 0.6;   // line heights: words closer are one phrase (not in monospace text)
    double pitchGap = 0.8;    // pitches: the narrowest column gap in monospace text ...
    double heightGap = 0.6;   // ... and text heights elsewhere

    static auto fields()
    {
        return std::to_array<PassField<SegmentPhrases>>({{"wordSpace", &SegmentPhrases::wordSpace},
                                                         {"pitchGap", &SegmentPhrases::pitchGap},
                                                         {"heightGap", &SegmentPhrases::heightGap}});
    }
};

// The words a pass rewrote: counted, noted and flagged where they stand.
void reportRewritten(Layout& L, PassReport& r, int count, std::vector<BBox>&& changed, const std::string& note)
{
    if ((r.changed = count) > 0)
        r.notes.push_back(std::to_string(count) + " " + note);
    L.changed.insert(L.changed.end(), changed.begin(), changed.end());
    r.where = std::move(changed);
}

// The sign between a value and its error, read as "+" or a digit, given back where its ink
// shows the plus-minus.
void readPlusMinus(const PlusMinusSigns::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = PlusMinusSigns::read(textOf(L), page.image, changed, p);
    reportRewritten(L, r, n, std::move(changed), "signs between a value and its error read as the plus-minus their ink shows");
}

// A word's first glyph drawn as a tilde, read as a dash or a letter, given back as the tilde.
void readTildes(const TildeGlyphs::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = TildeGlyphs::read(textOf(L), page.image, page.grey, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words opening with a glyph drawn as a tilde read with the tilde");
}

// "≥", an arrow or a check mark read as another character, given back where the ink shows it.
void readSymbols(const SymbolGlyphs::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = SymbolGlyphs::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words read with the comparison sign, arrow or check mark their ink shows");
}

// An underscore the reading left out inside a word, put back where the ink shows its stroke.
void readDroppedUnderscores(const DroppedUnderscores::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = DroppedUnderscores::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "underscores put back inside words where their stroke shows");
}

void agreeQuotePairs(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = QuotePairs::agree(textOf(L), changed);
    reportRewritten(L, r, n, std::move(changed), "words of a quotation opened and closed with unlike quotes read with straight quotes");
}

void readNumberPoints(const NumberPoints::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = NumberPoints::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "numbers read with the decimal point their ink shows");
}

// A colon or semicolon ending a word read as the full stop or comma under it.
void readColonDots(const ColonDots::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = ColonDots::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words ending in a colon or semicolon their ink shows, read with the mark under it");
}

void readCommaTails(const CommaTails::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = CommaTails::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words whose full stop shows a comma's tail read with the comma");
}

void readRaisedAsterisks(const RaisedAsterisks::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    if ((r.changed = RaisedAsterisks::read(textOf(L), page.image, L.h, changed, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " numbers read with the raised asterisks their ink shows");
    L.changed.insert(L.changed.end(), changed.begin(), changed.end());
    r.where = std::move(changed);
}

// A stem glyph standing apart ("I:97") read as the letter its picture is read as elsewhere.
void agreeStemGlyphs(const StemGlyphs::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = StemGlyphs::agree(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words with a glyph drawn as one stem, unlike the page's "
                                                 "digit one, read as the letter most of its pictures were read as");
}

// A stem inside a word read as the letter or digit the stems drawn alike with it show where
// their neighbours leave no doubt.
void readStemLetters(const StemLetters::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = StemLetters::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words with a stem read as the stems drawn alike with it "
                                                 "where their neighbours leave no doubt");
}

// A letter whose cases differ in size only read in the case its height on the line shows.
void readCaseHeights(const CaseHeights::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = CaseHeights::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words with a letter whose cases differ in size only read "
                                                 "in the case its height shows");
}

// A digit drawn like the page's glyphs of another digit and like none of its own, doubted,
// or read as theirs where several agree.
void agreeDigitGlyphs(const DigitGlyphs::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const DigitGlyphs::Outcome o = DigitGlyphs::agree(textOf(L), page.image, page.grey, L.h, changed, p);
    reportRewritten(L, r, o.rewritten, std::move(changed),
                    "numbers with a digit drawn like several glyphs read as another digit read as theirs");
    if (o.doubted > 0) {
        r.changed += o.doubted;
        r.notes.push_back(std::to_string(o.doubted) + " numbers flagged with a digit drawn like a glyph read as another digit");
    }
}

// A single quote round a word of code read as a double quote or an exclamation mark, given
// back where the ink there is one tick.
void readQuoteTicks(const QuoteTicks::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<BBox> changed;
    const int n = QuoteTicks::read(textOf(L), page.image, L.h, changed, p);
    reportRewritten(L, r, n, std::move(changed), "words opening or closing with one tick read with a single quote there");
}

// Words of a run of code set in cells with no empty cell between them, which the blank of a
// narrow glyph in its cell parted, are one word, and a word of code holding an empty cell
// is parted there; the cell is flagged. Monospace pages have their own rules by the pitch.
void joinCodeRuns(const CodeRuns::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.pitch)
        return;
    std::vector<BBox> changed;
    L.text = CodeRuns::joined(textOf(L), page.image, L.h, changed, p);
    const int n = static_cast<int>(changed.size());
    reportRewritten(L, r, n, std::move(changed), "words of code joined or parted where their cells show no space or one");
}

struct JoinHuggingWords : HuggingWords::Tuning {
    static auto fields()
    {
        using T = JoinHuggingWords;
        return std::to_array<PassField<T>>({{"phraseGap", &T::phraseGap},
                                            {"maxBlank", &T::maxBlank},
                                            {"inkShare", &T::inkShare},
                                            {"lineRow", &T::lineRow},
                                            {"minOverlap", &T::minOverlap},
                                            {"markWidth", &T::markWidth},
                                            {"markRoom", &T::markRoom},
                                            {"boxSlack", &T::boxSlack},
                                            {"footShare", &T::footShare},
                                            {"minGlyphs", &T::minGlyphs},
                                            {"evenShare", &T::evenShare},
                                            {"minSteps", &T::minSteps},
                                            {"onGrid", &T::onGrid},
                                            {"cellWord", &T::cellWord},
                                            {"cellPair", &T::cellPair},
                                            {"cellGap", &T::cellGap},
                                            {"cellBlank", &T::cellBlank},
                                            {"runSide", &T::runSide},
                                            {"runSteps", &T::runSteps},
                                            {"runEven", &T::runEven}});
    }
};

// Words the reading parted at a blank no wider than those between their own letters (a
// bracket, quote or hyphen hugging its word) are one word; a word of code set in character
// cells is parted where a mark stands an empty cell from its neighbour, and joined to the next
// word where that stands in the next cell. Monospace pages have
// their own rules by the pitch (rejoinMonospaceWords, partSpacedWords). The characters stay as read; a join of two
// letters, which a thin space would look like, is flagged.
void joinHuggingWords(const JoinHuggingWords& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.pitch)
        return;
    std::vector<BBox> where;
    std::vector<BBox> doubtful;
    L.text = HuggingWords::joined(textOf(L), page.image, L.h, where, doubtful, p);
    L.changed.insert(L.changed.end(), doubtful.begin(), doubtful.end());
    r.changed = static_cast<int>(where.size());
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " words joined or parted where their inks or character cells show no space or one");
    r.where = std::move(where);
}

// Spaces the reading put in or lost, settled by the phrase's own letter and word gaps where
// its blanks part cleanly into the two; each word changed is flagged. Monospace pages have
// their own rules by the pitch.
void settleInkSpaces(const InkSpaces::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.pitch)
        return;
    std::vector<BBox> changed;
    int joined = 0;
    int split = 0;
    L.text = InkSpaces::spaced(textOf(L), page.image, L.h, changed, joined, split, p);
    if (joined > 0)
        r.notes.push_back(std::to_string(joined) + " spaces taken out where the ink shows a letter gap");
    if (split > 0)
        r.notes.push_back(std::to_string(split) + " spaces put in where the ink shows a word gap");
    r.changed = joined + split;
    L.changed.insert(L.changed.end(), changed.begin(), changed.end());
    r.where = std::move(changed);
}

// The phrases to place; what the monospace passes changed is flagged.
void segmentPhrases(const SegmentPhrases& p, ScreenPage&, Layout& L, PassReport& r)
{
    const std::vector<OCRLine>& lines = textOf(L);
    if (L.pitch)
        for (const BBox& b : TextChanges::between(L.beforeMonospace, lines)) {
            L.changed.push_back(b);
            r.where.push_back(b);
        }
    L.segs = TextOCR::segments(lines, L.pitch ? 0.0 : p.wordSpace, TextOCR::Height::words);
    L.minColumnGap = L.pitch ? p.pitchGap * *L.pitch : p.heightGap * L.h;
    r.changed = static_cast<int>(L.segs.size());
}

}  // namespace


std::vector<ScreenPass<Layout>> phrasePasses()
{
    using P = ScreenPass<Layout>;
    return {
        P("dropRowHeader", &dropRowHeader),
        P("cleanText", &cleanText),
        P("dropDoubleRuleInk", &dropDoubleRuleInk),
        P("cutAtColumns", &cutAtColumns),
        P("cutTouchingColumns", &cutTouchingColumns),
        P("measurePitch", &measurePitch),
        P("joinUnderscores", &joinUnderscores),
        P("partSpacedWords", &partSpacedWords),
        P("readEmDashes", &readEmDashes),
        P("readDottedZeros", &readDottedZeros),
        P("readMonospaceMarks", &readMonospaceMarks),
        P("rejoinMonospaceWords", &rejoinMonospaceWords),
        P("agreeGlyphs", &agreeGlyphs),
        P("readPlusMinus", &readPlusMinus),
        P("readTildes", &readTildes),
        P("readSymbols", &readSymbols),
        P("readDroppedUnderscores", &readDroppedUnderscores),
        P("readQuoteTicks", &readQuoteTicks),
        P("agreeQuotePairs", &agreeQuotePairs),
        // The asterisks first: the point is then looked for in a number ending in them.
        P("readRaisedAsterisks", &readRaisedAsterisks),
        P("readNumberPoints", &readNumberPoints),
        P("readColonDots", &readColonDots),
        P("readCommaTails", &readCommaTails),
        P("readStemLetters", &readStemLetters),
        P("agreeStemGlyphs", &agreeStemGlyphs),
        P("agreeDigitGlyphs", &agreeDigitGlyphs),
        P("readCaseHeights", &readCaseHeights),
        P("joinCodeRuns", &joinCodeRuns),
        P("joinHuggingWords", &joinHuggingWords),
        P("settleInkSpaces", &settleInkSpaces),
        P("segmentPhrases", &segmentPhrases),
    };
}

}  // namespace VozudOzev
