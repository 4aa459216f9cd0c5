/*
 * Re-parts a line's words where a run of them is set in a monospace font. linePitch takes the
 * pitch from words whose character centres step evenly and hold a narrow glyph. reparted sorts the
 * words left to right and gathers neighbouring words whose centres stand on that grid into runs. A
 * run with at least one such measuring word goes to partedByCells, which pools its characters and
 * starts a word wherever two centres are two or more pitches apart; every other word passes
 * through unchanged.
 */
#include "VozudOzev/Platform/MonospaceCells.hpp"

#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

namespace VozudOzev::MonospaceCells {

namespace {

// Glyphs much narrower than a letter in proportional fonts: a word that holds one and
// still steps evenly is set in cells.
bool narrowGlyph(const std::string& s)
{
    static constexpr std::string_view narrow = "ijlftrI1.,:;!|'\"()[]{}`";
    return s.size() == 1 && narrow.find(s[0]) != std::string_view::npos;
}

// Whether the word's characters spell it, one grapheme each.
bool spelled(const Word& w)
{
    // Each character must be one grapheme and together they must equal the word's text, so there
    // is one centre per visible character.
    if (w.symbols.empty())
        return false;
    std::string text;
    for (const DongSign::Symbol& s : w.symbols) {
        if (Unicode::graphemes(s.text).size() != 1)
            return false;
        text += s.text;
    }
    return text == w.word.text;
}

// Gaps between neighbouring character centres in stored order: n characters give n - 1 steps, and
// one character gives none.
std::vector<double> stepsOf(const std::vector<DongSign::Symbol>& symbols)
{
    std::vector<double> out;
    for (size_t i = 1; i < symbols.size(); ++i)
        out.push_back(symbols[i].box.midX() - symbols[i - 1].box.midX());
    return out;
}

// The word's steps when it measures the pitch: even steps and a narrow glyph among them.
std::vector<double> evenSteps(const Word& w, const Tuning& t)
{
    if (static_cast<double>(w.symbols.size()) < t.minEvenSymbols || !spelled(w) ||
        std::none_of(w.symbols.begin(), w.symbols.end(), [](const DongSign::Symbol& s) { return narrowGlyph(s.text); }))
        return {};
    std::vector<double> steps = stepsOf(w.symbols);
    // Example: steps 10, 10 and 11 give a mean of 10.33, and with evenShare 0.1 each must lie
    // within 1.03 of it, so all pass; a mean of zero or less yields no steps.
    const double mean = std::accumulate(steps.begin(), steps.end(), 0.0) / static_cast<double>(steps.size());
    if (!(mean > 0) || std::any_of(steps.begin(), steps.end(),
                                   [&](double s) { return std::abs(s - mean) > t.evenShare * mean; }))
        return {};
    return steps;
}

// The whole number of pitches a step spans, or 0 when it stands off the grid.
int cells(double step, double pitch, const Tuning& t)
{
    // Example with pitch 10: a step of 20.5 is 2.05 pitches, rounds to 2 and stands 0.05 off, so
    // it spans 2 cells; a step of 15 rounds to 2 but stands 0.5 off, giving 0. With pitch 0, every
    // step gives 0.
    const double k = std::round(step / pitch);
    return k >= 1 && std::abs(step / pitch - k) <= t.onGrid ? static_cast<int>(k) : 0;
}

bool onGrid(const Word& w, double pitch, const Tuning& t)
{
    // A one-character word has no steps and so is on the grid once spelled; with pitch 0, only
    // such words qualify, so no run gathers evidence.
    if (!spelled(w))
        return false;
    const std::vector<double> steps = stepsOf(w.symbols);
    return std::all_of(steps.begin(), steps.end(), [&](double s) { return cells(s, pitch, t) > 0; });
}

// The run's characters grouped into words by the cell rule, each group with the words it
// takes its characters from.
std::vector<Word> partedByCells(const std::vector<Word>& run, double pitch, const Tuning& t, int& changed)
{
    // Each character keeps the index of the run word it came from, so every new word can list its
    // sources.
    struct Glyph {
        DongSign::Symbol symbol;
        size_t word;
    };
    std::vector<Glyph> glyphs;
    for (size_t i = 0; i < run.size(); ++i)
        for (const DongSign::Symbol& s : run[i].symbols)
            glyphs.push_back({s, i});
    std::vector<Word> out;
    std::vector<std::vector<size_t>> from;  // per new word, the run's words it draws on
    std::vector<size_t> firstGlyph;
    for (size_t g = 0; g < glyphs.size(); ++g) {
        // A one-pitch gap joins characters even across an old word boundary ("single ;" becomes
        // "single;"); two or more pitches start a new word.
        const bool space = g > 0 && cells(glyphs[g].symbol.box.midX() - glyphs[g - 1].symbol.box.midX(), pitch, t) >= 2;
        if (g == 0 || space) {
            // The new word copies the fields of its first character's source word; its text and
            // box are then rebuilt from its own characters.
            out.push_back({run[glyphs[g].word].word, {}});
            out.back().word.text.clear();
            out.back().word.box = glyphs[g].symbol.box;
            from.emplace_back();
            firstGlyph.push_back(g);
        }
        Word& w = out.back();
        w.word.text += glyphs[g].symbol.text;
        w.word.box = w.word.box.unite(glyphs[g].symbol.box);
        w.symbols.push_back(glyphs[g].symbol);
        if (from.back().empty() || from.back().back() != glyphs[g].word)
            from.back().push_back(glyphs[g].word);
    }
    for (size_t i = 0; i < out.size(); ++i) {
        const Word& first = run[from[i].front()];
        // A new word drawn from one source, starting at that word's first character and holding as
        // many characters, is the old word: it is restored whole and not counted.
        const bool same = from[i].size() == 1 && glyphs[firstGlyph[i]].symbol.box == first.symbols.front().box &&
                          out[i].symbols.size() == first.symbols.size();
        if (same) {
            out[i] = first;
            continue;
        }
        for (size_t k : from[i]) {
            // Joined pieces take the lowest confidence among their sources.
            out[i].word.confidence = std::min(out[i].word.confidence, run[k].word.confidence);
            out[i].word.rewritten = out[i].word.rewritten || run[k].word.rewritten;
        }
        // A space the reading gave taken out, or one it left out put in: the cell is flagged.
        out[i].word.rewritten = true;
        ++changed;
    }
    return out;
}

}  // namespace

double linePitch(const std::vector<Word>& line, const Tuning& tuning)
{
    std::vector<double> steps;
    for (const Word& w : line) {
        const std::vector<double> even = evenSteps(w, tuning);
        steps.insert(steps.end(), even.begin(), even.end());
    }
    if (static_cast<double>(steps.size()) < tuning.minSteps)
        return 0;
    // Steps more than evenShare of p away from it are dropped, and the pitch is the mean of the
    // rest, which again must number minSteps.
    const double p = upperMedian(steps);
    std::vector<double> close;
    for (double s : steps)
        if (std::abs(s - p) <= tuning.evenShare * p)
            close.push_back(s);
    if (static_cast<double>(close.size()) < tuning.minSteps)
        return 0;
    return std::accumulate(close.begin(), close.end(), 0.0) / static_cast<double>(close.size());
}

std::vector<Word> reparted(std::vector<Word> line, const Tuning& tuning, int& changed)
{
    const double pitch = linePitch(line, tuning);
    // A stable sort keeps words with equal x in their given order; left-to-right order lets each
    // word be checked against the run's last centre.
    std::stable_sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.word.box.x < b.word.box.x; });
    std::vector<Word> out;
    std::vector<Word> run;
    bool evidence = false;
    // Every word of a run with evidence is marked cells, changed or not; a run without evidence is
    // passed through as it came.
    auto close = [&]() {
        if (evidence && !run.empty()) {
            std::vector<Word> parted = partedByCells(run, pitch, tuning, changed);
            for (Word& w : parted)
                w.word.cells = true;
            out.insert(out.end(), parted.begin(), parted.end());
        } else {
            out.insert(out.end(), run.begin(), run.end());
        }
        run.clear();
        evidence = false;
    };
    for (Word& w : line) {
        if (!onGrid(w, pitch, tuning)) {
            close();
            out.push_back(std::move(w));
            continue;
        }
        // The gap from the run's last centre to this word's first must also span whole pitches,
        // otherwise a new run begins.
        if (!run.empty() &&
            cells(w.symbols.front().box.midX() - run.back().symbols.back().box.midX(), pitch, tuning) == 0)
            close();
        // Words that merely sit on the grid, being short or free of narrow glyphs, change nothing
        // unless a word in their run measures the pitch.
        evidence = evidence || !evenSteps(w, tuning).empty();
        run.push_back(std::move(w));
    }
    close();
    return out;
}

}  // namespace VozudOzev::MonospaceCells
