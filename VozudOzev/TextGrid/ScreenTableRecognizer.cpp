#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/Grid/AlignedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/AlignedNumberColumns.hpp"
#include "VozudOzev/TextGrid/Grid/FacingEdgeColumns.hpp"
#include "VozudOzev/TextGrid/Grid/SpannedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/CrossedGapColumns.hpp"
#include "VozudOzev/TextGrid/Grid/LabelColumns.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Model/VozudOzevError.hpp"
#include "VozudOzev/OCR/ReadAhead.hpp"
#include "VozudOzev/OCR/StartedReadings.hpp"
#include "VozudOzev/Repair/CropReading.hpp"
#include "VozudOzev/Repair/NumericCheck.hpp"
#include "VozudOzev/TextGrid/Separators/BackgroundBands.hpp"
#include "VozudOzev/TextGrid/Grid/BandedRows.hpp"
#include "VozudOzev/TextGrid/Grid/CellTopRows.hpp"
#include "VozudOzev/TextGrid/Separators/BarExtent.hpp"
#include "VozudOzev/TextGrid/Grid/AttachedColumns.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"
#include "VozudOzev/TextGrid/Separators/BoxSides.hpp"
#include "VozudOzev/TextGrid/Separators/BoxedCells.hpp"
#include "VozudOzev/TextGrid/Grid/CentredSpans.hpp"
#include "VozudOzev/TextGrid/Grid/ClearGapEdges.hpp"
#include "VozudOzev/TextGrid/Words/ClippedLines.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnPlacement.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnStartWords.hpp"
#include "VozudOzev/TextGrid/Grid/ColumnSpans.hpp"
#include "VozudOzev/TextGrid/Grid/CrossedWords.hpp"
#include "VozudOzev/TextGrid/Words/DashLookalikes.hpp"
#include "VozudOzev/TextGrid/Words/CellPitch.hpp"
#include "VozudOzev/TextGrid/Words/NumberPoints.hpp"
#include "VozudOzev/TextGrid/Words/CodeRuns.hpp"
#include "VozudOzev/TextGrid/Words/ColonDots.hpp"
#include "VozudOzev/TextGrid/Words/RaisedAsterisks.hpp"
#include "VozudOzev/TextGrid/Words/QuotePairs.hpp"
#include "VozudOzev/TextGrid/Words/QuoteTicks.hpp"
#include "VozudOzev/TextGrid/Words/TildeGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/DroppedUnderscores.hpp"
#include "VozudOzev/TextGrid/Words/DashWords.hpp"
#include "VozudOzev/TextGrid/Words/LoneDashes.hpp"
#include "VozudOzev/TextGrid/Words/BaselineDots.hpp"
#include "VozudOzev/TextGrid/Words/InnerDashes.hpp"
#include "VozudOzev/TextGrid/Words/StrayCrossedD.hpp"
#include "VozudOzev/TextGrid/Words/SameInkWords.hpp"
#include "VozudOzev/TextGrid/Words/StemGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/StemLetters.hpp"
#include "VozudOzev/TextGrid/Words/DigitGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/LoneDashAgreement.hpp"
#include "VozudOzev/OCR/TextHeight.hpp"
#include "VozudOzev/TextGrid/Words/DetachedMarks.hpp"
#include "VozudOzev/TextGrid/Words/InklessWords.hpp"
#include "VozudOzev/TextGrid/Words/DottedZeros.hpp"
#include "VozudOzev/TextGrid/Separators/DoubleRules.hpp"
#include "VozudOzev/TextGrid/Words/DashRows.hpp"
#include "VozudOzev/TextGrid/Separators/TextBars.hpp"
#include "VozudOzev/TextGrid/Words/EmojiPictures.hpp"
#include "VozudOzev/TextGrid/Words/FaintLines.hpp"
#include "VozudOzev/TextGrid/Words/FootnoteMarks.hpp"
#include "VozudOzev/TextGrid/Words/GappedWords.hpp"
#include "VozudOzev/TextGrid/Words/GluedPlusMinus.hpp"
#include "VozudOzev/TextGrid/Words/GluedWords.hpp"
#include "VozudOzev/TextGrid/Words/HuggingWords.hpp"
#include "VozudOzev/TextGrid/Grid/GroupRules.hpp"
#include "VozudOzev/TextGrid/Grid/HeaderSpans.hpp"
#include "VozudOzev/TextGrid/Words/LegibleText.hpp"
#include "VozudOzev/TextGrid/Grid/LoneHeaderColumns.hpp"
#include "VozudOzev/TextGrid/Grid/MergedCells.hpp"
#include "VozudOzev/TextGrid/Words/MinusSigns.hpp"
#include "VozudOzev/TextGrid/Words/PlusMinusSigns.hpp"
#include "VozudOzev/TextGrid/Grid/MonospaceColumns.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceGlyphs.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceMarks.hpp"
#include "VozudOzev/TextGrid/Words/MonospaceWords.hpp"
#include "VozudOzev/TextGrid/Grid/OverlapColumns.hpp"
#include "VozudOzev/TextGrid/Words/OverlappingWords.hpp"
#include "VozudOzev/TextGrid/Grid/PhraseColumns.hpp"
#include "VozudOzev/TextGrid/Words/RepeatedPictures.hpp"
#include "VozudOzev/TextGrid/Chrome/RowHeaderColumn.hpp"
#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"
#include "VozudOzev/TextGrid/Separators/RuleDetector.hpp"
#include "VozudOzev/TextGrid/Separators/RuleGlyphs.hpp"
#include "VozudOzev/TextGrid/Chrome/ScreenChrome.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Separators/ShadedRules.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetColumnBar.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetLetterBar.hpp"
#include "VozudOzev/TextGrid/ScreenTableObservation.hpp"
#include "VozudOzev/TextGrid/Chrome/SortIndicators.hpp"
#include "VozudOzev/TextGrid/Grid/SparseColumns.hpp"
#include "VozudOzev/TextGrid/Grid/WideNumbers.hpp"
#include "VozudOzev/TextGrid/Grid/WordSpaceColumns.hpp"
#include "VozudOzev/TextGrid/Words/StackedStrokes.hpp"
#include "VozudOzev/TextGrid/Grid/TouchingColumns.hpp"
#include "VozudOzev/TextGrid/Words/RaisedMarks.hpp"
#include "VozudOzev/TextGrid/Words/UnderlinedWords.hpp"
#include "VozudOzev/TextGrid/Words/UnderscoredWords.hpp"
#include "VozudOzev/TextGrid/Words/UnsureWords.hpp"
#include "VozudOzev/TextGrid/Words/UnreadBands.hpp"
#include "VozudOzev/TextGrid/Words/UnreadInk.hpp"
#include "VozudOzev/TextGrid/Grid/WrappedLines.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"
#include "VozudOzev/TextGrid/Words/TintedBackground.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"
#include "VozudOzev/TextGrid/Grid/Underlines.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <system_error>

namespace VozudOzev {

namespace {

using Band = TextGridEngine::Band;

// Positions closer than `gap` are one separator, at their mean.
std::vector<double> merged(std::vector<double> positions, double gap)
{
    std::sort(positions.begin(), positions.end());
    std::vector<double> out;
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (count > 0 && positions[i] - positions[i - 1] > gap) {
            out.push_back(sum / count);
            sum = 0;
            count = 0;
        }
        sum += positions[i];
        ++count;
    }
    if (count > 0)
        out.push_back(sum / count);
    return out;
}

// The fields of a base's table followed by a pass's own.
template <class Field, size_t N, size_t M>
std::array<Field, N + M> concatenated(const std::array<Field, N>& a, const std::array<Field, M>& b)
{
    std::array<Field, N + M> all{};
    std::copy(a.begin(), a.end(), all.begin());
    std::copy(b.begin(), b.end(), all.begin() + N);
    return all;
}

// Bars read in the text that stand at one place make a column separator.
struct BarColumns {
    double groupGap = 0.6;      // bars closer than this, in text heights, stand at one place
    double minBars = 2;         // bars at one place to make a separator
    // How far from a bar, in text heights, the words of a phrase around it stand at most (a
    // code font sets "a | b" a whole character apart on either side).
    double phraseReach = 2.0;
    // Of the text lines from a bar column's first bar to its last, the share that shows a bar
    // in a box table (every line but its rules).
    double boxLineShare = 0.8;
    double lineGap = 0.5;    // line middles apart by more than this, in text heights, are lines of their own
    double lineReach = 0.25; // how far past the first and last bar, in text heights, lines are counted

    static auto fields()
    {
        return std::to_array<PassField<BarColumns>>({{"groupGap", &BarColumns::groupGap},
                                                     {"minBars", &BarColumns::minBars},
                                                     {"phraseReach", &BarColumns::phraseReach},
                                                     {"boxLineShare", &BarColumns::boxLineShare},
                                                     {"lineGap", &BarColumns::lineGap},
                                                     {"lineReach", &BarColumns::lineReach}});
    }
};

// How many text lines have their middle between top and bottom: middles apart by more than
// lineGap text heights are lines of their own.
size_t linesBetween(const std::vector<OCRLine>& lines, double top, double bottom, double h, double lineGap)
{
    std::vector<double> middles;
    for (const OCRLine& line : lines)
        if (line.bbox.midY() >= top && line.bbox.midY() <= bottom)
            middles.push_back(line.bbox.midY());
    std::sort(middles.begin(), middles.end());
    size_t count = 0;
    for (size_t i = 0; i < middles.size(); ++i)
        count += i == 0 || middles[i] - middles[i - 1] > lineGap * h ? 1 : 0;
    return count;
}

// Bars read at one place on at least two lines, one separator per place, unless half of
// them stand inside phrases on a few of the lines only ("a | b" in a table of operators;
// a box table's bars stand on nearly every line). text holds the lines the bars were taken
// out of.
std::vector<double> barColumns(const std::vector<BorderText::Mark>& marks, const std::vector<OCRLine>& text,
                               double h, const BarColumns& p)
{
    const double gap = p.groupGap * h;
    std::vector<BorderText::Mark> sorted = marks;
    std::sort(sorted.begin(), sorted.end(),
              [](const BorderText::Mark& a, const BorderText::Mark& b) { return a.x < b.x; });
    std::vector<double> out;
    size_t i = 0;
    while (i < sorted.size()) {
        size_t j = i + 1;
        while (j < sorted.size() && sorted[j].x - sorted[j - 1].x <= gap)
            ++j;
        double sum = 0;
        int phrased = 0;
        std::vector<double> middles;
        for (size_t k = i; k < j; ++k) {
            sum += sorted[k].x;
            phrased += BorderText::insidePhrase(sorted[k], text, p.phraseReach * h) ? 1 : 0;
            middles.push_back(0.5 * (sorted[k].top + sorted[k].bottom));
        }
        std::sort(middles.begin(), middles.end());
        size_t barred = 0;
        for (size_t k = 0; k < middles.size(); ++k)
            barred += k == 0 || middles[k] - middles[k - 1] > p.lineGap * h ? 1 : 0;
        const double lines = static_cast<double>(
            linesBetween(text, middles.front() - p.lineReach * h, middles.back() + p.lineReach * h, h, p.lineGap));
        const bool inText =
            2 * phrased >= static_cast<int>(j - i) && static_cast<double>(barred) < p.boxLineShare * lines;
        if (static_cast<double>(j - i) >= p.minBars && !inText)
            out.push_back(sum / static_cast<double>(j - i));
        i = j;
    }
    return out;
}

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

// Thin vertical lines: pixels that differ from both neighbours two pixels away while those
// agree, so that bars, bands and the edges of filled areas are not lines.
struct ThinLineRule {
    double lineContrast = 20;  // grey difference from the nearer neighbour, at least
    // Neighbours agree when they differ by less than the larger of agreeFloor and the
    // nearer difference divided by agreeDivisor (whole greys).
    double agreeFloor = 10;
    double agreeDivisor = 4;
    double runTolerance = 12;  // a run goes on where the line's grey stays this close
    double maxThickness = 2;   // pixels, at most
};

template <class Params>
auto thinLineFields()
{
    return std::to_array<PassField<Params>>({{"lineContrast", &Params::lineContrast},
                                             {"agreeFloor", &Params::agreeFloor},
                                             {"agreeDivisor", &Params::agreeDivisor},
                                             {"runTolerance", &Params::runTolerance},
                                             {"maxThickness", &Params::maxThickness}});
}

// x of thin vertical lines at least minRun tall between x0 and x1.
std::vector<double> thinVerticalLines(const ScreenPage& page, double x0, double x1, double minRun,
                                      const ThinLineRule& rule)
{
    const Image& image = page.image;
    const int W = image.width;
    const int H = image.height;
    if (W < 5 || H < 1 || page.grey.size() < static_cast<size_t>(W) * H || !std::isfinite(x0) ||
        !std::isfinite(x1) || !std::isfinite(minRun))
        return {};
    const std::vector<std::uint8_t>& grey = page.grey;
    const int contrast = static_cast<int>(rule.lineContrast);
    const int agreeFloor = static_cast<int>(rule.agreeFloor);
    const int agreeDivisor = std::max(1, static_cast<int>(rule.agreeDivisor));
    const int tolerance = static_cast<int>(rule.runTolerance);
    const int from = std::clamp(static_cast<int>(x0), 2, W - 2);
    const int to = std::clamp(static_cast<int>(x1) + 1, 2, W - 2);
    std::vector<bool> flags(static_cast<size_t>(W), false);
    for (int x = from; x < to; ++x) {
        int run = 0;
        int best = 0;
        int colour = -1;
        for (int y = 0; y < H; ++y) {
            const size_t i = static_cast<size_t>(y) * W + x;
            const int g = grey[i];
            const int left = grey[i - 2];
            const int right = grey[i + 2];
            // Neighbours agree when they differ far less than either differs from the line
            // (a light fill on one side of a dark line still counts).
            const int nearer = std::min(std::abs(g - left), std::abs(g - right));
            const bool line = std::abs(left - right) < std::max(agreeFloor, nearer / agreeDivisor) && nearer >= contrast;
            // Text drawn close to the line spoils one neighbour: a run goes on where the line
            // keeps its colour and still stands out from one side.
            const bool goesOn = run > 0 && std::abs(g - colour) <= tolerance &&
                                std::max(std::abs(g - left), std::abs(g - right)) >= contrast;
            run = line || goesOn ? run + 1 : 0;
            colour = line ? g : colour;
            best = std::max(best, run);
        }
        flags[static_cast<size_t>(x)] = best >= minRun;
    }
    RuleDetector thin;
    thin.maxThickness = static_cast<int>(rule.maxThickness);
    return thin.groups(flags);
}

// Nothing but marks: no letter, digit or symbol a cell would hold.
bool marksOnly(const OCRWord& w)
{
    const std::u32string cps = Unicode::decode(w.text);
    return !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return c == U'\'' || c == U'`' || c == U'|' || c == U',' || c == U'.' || c == U'‘' || c == U'’' || c == U'!' ||
               c == U'¦' || c == U'│' || c == U'\\';
    });
}

// Whether a line at x runs through a word (marks such as "|" aside). A word read against
// the line takes its ink into the box (a row header's bevel glued to its digit): the line
// must run well inside, `inside` text heights (h) from either end.
bool crossesWord(const std::vector<OCRLine>& lines, double x, double h, double inside)
{
    const double margin = std::max(1.0, inside * h);
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.bbox.x + margin < x && x < w.bbox.maxX() - margin && !marksOnly(w))
                return true;
    return false;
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

using RowIndices = std::vector<std::vector<size_t>>;

// What the passes of a build share: the text, its measure, the separators found, and the
// rows, columns and table made of them so far.
struct Layout {
    BorderText border;               // the lines with border characters taken out
    std::vector<OCRLine> stripped;   // the lines as border characters left them
    std::vector<OCRLine> unstripped; // the lines before border characters went out
    BBox extent;                     // all of the text
    double h = 1;                    // the median word height
    RuleDetector::Rules rules;       // ruling lines over the text
    std::vector<double> vertical;    // column separators
    std::vector<double> horizontal;  // row separators
    std::vector<double> bars;        // columns of border bars read in the text
    std::vector<double> valueEdges;  // edges of columns of bar and colon values (KeepTextBars)
    int partial = 0;                 // shorter column lines among the vertical separators
    bool fullLines = false;          // ruling lines among the vertical separators
    int edges = 0;                   // background edges among the horizontal separators
    std::optional<MergedCells> grid; // where the grid leaves its lines out, once asked for
    std::optional<std::vector<OCRLine>> text;  // the lines to segment, once cleaned or cut
    std::vector<OCRLine> beforeMonospace;      // the lines as the monospace passes found them
    std::vector<TextSegment> segs;   // the phrases to place
    std::vector<double> touching;    // edges between columns that touch (TouchingColumns)
    double minColumnGap = 0;
    std::optional<double> pitch;     // the character pitch of monospace text
    std::vector<BBox> pictures;      // repeated pictures taken out of the text (RepeatedPictures)
    bool sheetFrame = false;         // a column-letter bar's sections or a filled column's edge
    bool boxed = false;              // every cell drawn as a box of its own (BoxedCells)
    std::vector<BBox> changed;       // where passes took out, put in or rewrote characters
    RowIndices rows;                 // the segments of each row
    std::optional<std::vector<TextGridEngine::Row>> segmentRows;  // the rows' segments, once the rows stand
    std::optional<std::vector<TextGridEngine::Row>> pictureRows;  // the same with the repeated pictures
    std::vector<Band> columns;
    bool gapColumns = false;         // the columns came from the shared gaps alone
    std::optional<Table> table;
    std::optional<Table> beforeRewrites;  // the table before passes rewrote cells' text
    bool stopped = false;            // no table: the passes after have nothing to work on
};

// The lines to segment: the text with border characters out until a pass cleans or cuts it.
std::vector<OCRLine>& textOf(Layout& L)
{
    if (!L.text)
        L.text = L.border.lines;
    return *L.text;
}

const MergedCells& gridOf(const ScreenPage& page, Layout& L)
{
    if (!L.grid)
        L.grid.emplace(page.grey, page.image, L.extent);
    return *L.grid;
}

// Lines the capture's edge cuts through, before anything reads them.
void dropClippedLines(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if ((r.changed = ClippedLines::remove(L.border.lines, page.image)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lines the capture's edge cuts through left out");
}

// A cell's lone dash read with the rule beside it ("|—", "H", "L"), before the border
// characters go out and the bar with the dash.
void readLoneDashes(const LoneDashes::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if ((r.changed = LoneDashes::read(L.border.lines, page.image, TextHeight::median(L.border.lines), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " dashes read with the rule beside them given back as the dash their ink shows");
}

// A few dots alone in a cell read as a quote mark or a letter, before stray marks go out.
void readBaselineDots(const BaselineDots::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if ((r.changed = BaselineDots::read(L.border.lines, page.image, TextHeight::median(L.border.lines), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " quote marks or letters whose ink is dots on the baseline given back as those dots");
}

// Dashes inside words of digits read as another dash ("97-2003" for "97–2003").
void readInnerDashes(const InnerDashes::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if ((r.changed = InnerDashes::read(L.border.lines, page.image, TextHeight::median(L.border.lines), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words whose dashes' width against their digits shows " +
                          "another dash given that dash");
}

void readStrayCrossedD(const StrayCrossedD::Tuning& p, ScreenPage&, Layout& L, PassReport& r)
{
    if ((r.changed = StrayCrossedD::read(L.border.lines, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words with a crossed d where no Vietnamese syllable " +
                          "can have one read with the plain d");
}

// Border characters out of the text; they come back as separators.
void stripBorders(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    L.unstripped = L.border.lines;
    const std::vector<OCRLine>& input = L.unstripped;
    L.border = BorderText::strip(input, page.image);
    L.stripped = L.border.lines;
    r.changed = static_cast<int>(L.border.vertical.size() + L.border.horizontal.size());
    // Border characters are separators; letters and digits taken out with them are flagged.
    L.changed.insert(L.changed.end(), L.border.dropped.begin(), L.border.dropped.end());
    r.where = L.border.dropped;
    if (!L.border.dropped.empty())
        r.notes.push_back(std::to_string(L.border.dropped.size()) +
                          " words whose letters or digits went out with the border characters");
    // A letter kept against a drawn rule stands where a bar was read on other lines: flagged.
    L.changed.insert(L.changed.end(), L.border.besideRules.begin(), L.border.besideRules.end());
    r.where.insert(r.where.end(), L.border.besideRules.begin(), L.border.besideRules.end());
    if (!L.border.besideRules.empty())
        r.notes.push_back(std::to_string(L.border.besideRules.size()) +
                          " words kept their first or last letter beside a drawn rule: its ink stands apart from the rule");
    // Box sides are out of the text as bars are: their cells flagged.
    for (const BorderText::Mark& m : L.border.boxSides) {
        L.changed.push_back(BBox{m.x - 1, m.top, 2, m.bottom - m.top});
        r.where.push_back(L.changed.back());
    }
    if (!L.border.boxSides.empty())
        r.notes.push_back(std::to_string(L.border.boxSides.size()) +
                          " bars read at the sides of boxes drawn around words: no column edges, their cells flagged");
    if (!L.border.vertical.empty() || !L.border.horizontal.empty())
        r.notes.push_back("border characters: " + std::to_string(L.border.vertical.size()) + " bars and " +
                          std::to_string(L.border.horizontal.size()) + " rule lines taken out of the text");
}

struct KeepTextBars : TextBars::Tuning {
    static auto fields()
    {
        return std::to_array<PassField<KeepTextBars>>({{"groupGap", &KeepTextBars::groupGap},
                                                       {"reach", &KeepTextBars::reach},
                                                       {"minBars", &KeepTextBars::minBars},
                                                       {"minMarks", &KeepTextBars::minMarks},
                                                       {"lineReach", &KeepTextBars::lineReach},
                                                       {"phraseReach", &KeepTextBars::phraseReach},
                                                       {"ruleRows", &KeepTextBars::ruleRows},
                                                       {"inkWidth", &KeepTextBars::inkWidth}});
    }
};

// Bars standing where other lines hold ":" or "=", with no drawn rule in the ink, are the
// cells' text: back into the lines.
void keepTextBars(const KeepTextBars& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const TextBars::Kept found =
        TextBars::restore(L.border, L.unstripped, page.image, TextHeight::median(L.border.lines), p);
    const std::vector<BBox>& kept = found.words;
    L.stripped = L.border.lines;
    L.vertical.insert(L.vertical.end(), found.edges.begin(), found.edges.end());
    L.valueEdges = found.edges;
    r.where = kept;
    r.changed = static_cast<int>(kept.size());
    if (!kept.empty())
        r.notes.push_back(std::to_string(kept.size()) +
                          " bars and value marks in a column with no drawn rule kept as the cells' text, " +
                          std::to_string(found.edges.size()) + " value column edges");
}

void dropDetachedMarks(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if ((r.changed = DetachedMarks::remove(L.border.lines)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " accents read apart from their words left out");
}

// Marks the reading put where the page shows no ink; their cells are flagged.
void dropInklessWords(const InklessWords::Params& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const std::vector<BBox> dropped = InklessWords::remove(L.border.lines, page.image, p);
    L.changed.insert(L.changed.end(), dropped.begin(), dropped.end());
    r.changed = static_cast<int>(dropped.size());
    r.where = dropped;
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " marks read over blank page left out");
}

struct MeasureText {
    double minWords = 2;  // fewer words are no text to build a table of
    // Pictures, icons and window decorations read as text come back with next to no
    // confidence; tables, even small or noisy ones, are read at 0.7 and more.
    double minConfidence = 0.4;
    double minHeight = 1.0;  // pixels

    static auto fields()
    {
        return std::to_array<PassField<MeasureText>>({{"minWords", &MeasureText::minWords},
                                                      {"minConfidence", &MeasureText::minConfidence},
                                                      {"minHeight", &MeasureText::minHeight}});
    }
};

// The text's extent and median word height; the build stops when there is too little text.
void measureText(const MeasureText& p, ScreenPage& page, Layout& L, PassReport& r)
{
    std::vector<double> heights;
    bool first = true;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words) {
            heights.push_back(w.bbox.h);
            L.extent = first ? w.bbox : L.extent.unite(w.bbox);
            first = false;
        }
    if (static_cast<double>(heights.size()) < p.minWords) {
        r.notes.push_back("no text");
        L.stopped = true;
        return;
    }
    // Each line counts once (LegibleText).
    const LegibleText legible{.minConfidence = p.minConfidence, .minWords = static_cast<int>(p.minWords)};
    if (!legible.holds(L.border.lines)) {
        const double c = LegibleText::confidence(L.border.lines).value_or(0);
        r.notes.push_back("no text to build a table of: what was read is mostly noise (median confidence " +
                          std::to_string(static_cast<int>(std::lround(100 * c))) + "%)");
        L.stopped = true;
        return;
    }
    L.h = std::max(upperMedian(heights), p.minHeight);
    page.textHeight = L.h;
}

// Emoji read against the emoji font's pictures, icons out of the text.
void readEmoji(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    const EmojiPictures::Counts n = EmojiPictures::apply(L.border.lines, page.image, L.h, &EmojiFont::installed);
    r.changed = n.read + n.unread + n.icons + n.among;
    if (r.changed > 0)
        r.notes.push_back("pictures in the text: " + std::to_string(n.read) + " emoji read, " +
                          std::to_string(n.unread) + " emoji no emoji of the font matches (their cells flagged), " +
                          std::to_string(n.among) + " emoji among letters the reading has (not put in, their cells flagged), " +
                          std::to_string(n.icons) + " icons left out");
}

void dropRepeatedPictures(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    L.pictures = RepeatedPictures::remove(L.border.lines, page.image, L.h);
    r.changed = static_cast<int>(L.pictures.size());
    r.where = L.pictures;
    if (!L.pictures.empty())
        r.notes.push_back(std::to_string(L.pictures.size()) +
                          " words read over a picture repeated row under row (read differently " +
                          "each time, or leading text of another colour) left out");
}

// Footnote marks told by where they stand.
void readFootnoteMarks(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if ((r.changed = FootnoteMarks::apply(L.border.lines, page.image, L.h)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " footnote marks after words read from where their ink stands");
}

// Where the passes on the reading so far took out, put in or rewrote characters, for the
// cells there to be flagged.
void markReadingChanges(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<BBox> found = TextChanges::between(L.stripped, L.border.lines);
    // And the words the reading's glyph checks and re-reads changed (OCRWord::rewritten).
    const std::vector<BBox> reread = TextChanges::rewritten(L.stripped);
    if (!reread.empty())
        r.notes.push_back(std::to_string(reread.size()) + " words the reading's glyph checks or re-reads changed");
    found.insert(found.end(), reread.begin(), reread.end());
    L.changed.insert(L.changed.end(), found.begin(), found.end());
    r.changed = static_cast<int>(found.size());
    r.where = std::move(found);
}

struct FindRulingLines {
    // Widgets draw their grid in a light grey, well below the contrast printed rules have.
    double contrast = 10;
    double minCoverage = 0.6;  // of the text's extent a line runs along
    double underlineReach = 0.5;  // text heights: Underlines::Settings::reach

    static auto fields()
    {
        return std::to_array<PassField<FindRulingLines>>({{"contrast", &FindRulingLines::contrast},
                                                          {"minCoverage", &FindRulingLines::minCoverage},
                                                          {"underlineReach", &FindRulingLines::underlineReach}});
    }
};

void findRulingLines(const FindRulingLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    RuleDetector detector;
    detector.contrast = static_cast<int>(p.contrast);
    L.rules = detector.detect(page.grey, page.image.width, page.image.height, L.extent, p.minCoverage);
    // The underlines of a row of links, one cell's beside the next, run nearly across the
    // table: no rule.
    const size_t before = L.rules.horizontal.size();
    std::erase_if(L.rules.horizontal, [&](double y) {
        return Underlines::only(page.image, L.border.lines, L.extent, y, L.h, p.minCoverage * L.extent.w,
                                {.reach = p.underlineReach});
    });
    if (L.rules.horizontal.size() < before)
        r.notes.push_back(std::to_string(before - L.rules.horizontal.size()) + " underlines of links are no rules");
    r.changed = static_cast<int>(L.rules.vertical.size() + L.rules.horizontal.size());
}

// Rows the author typed as runs of em dashes, which the rule finder took for ruling lines:
// read back as the cells' dashes, the rule gone.
void readDashRows(const DashRows::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const std::vector<OCRLine> found = DashRows::read(L.text ? *L.text : L.border.lines, L.rules.horizontal, page.grey,
                                                      page.image.width, page.image.height, L.extent.x,
                                                      L.extent.maxX(), L.h, p);
    if (found.empty())
        return;
    DashRows::insert(L.border.lines, found);
    if (L.text)
        DashRows::insert(*L.text, found);
    for (const OCRLine& l : found) {
        for (const OCRWord& w : l.words)
            L.changed.push_back(w.bbox);
        r.changed += static_cast<int>(l.words.size());
    }
    r.notes.push_back(std::to_string(r.changed) + " runs of dashes alone in a row's band read as the cells' text, no rule");
}

struct BoxSideRules {
    double contrast = 10;      // as FindRulingLines
    double minCoverage = 0.6;  // of the text's extent a line runs along, its breaks bridged
    double bridge = 0.5;       // text heights: a break this short between boxes is bridged
    double sameRule = 0.5;     // text heights from a rule found already
    double wordInside = 0.25;  // text heights inside a word's ends a line crosses it
    double wordSpace = 0.6;    // text heights: words closer either side of a line are one phrase ...
    double ruleRows = 0.9;     // ... unless ink runs down this share of the line's rows in the blank

    static auto fields()
    {
        return std::to_array<PassField<BoxSideRules>>({{"contrast", &BoxSideRules::contrast},
                                                       {"wordSpace", &BoxSideRules::wordSpace},
                                                       {"minCoverage", &BoxSideRules::minCoverage},
                                                       {"bridge", &BoxSideRules::bridge},
                                                       {"sameRule", &BoxSideRules::sameRule},
                                                       {"wordInside", &BoxSideRules::wordInside},
                                                       {"ruleRows", &BoxSideRules::ruleRows}});
    }
};

// Whether x stands between two words of a line closer than wordSpace text heights, or at a
// word's edge next to such a blank: inside one phrase (a letter's stem, the edge of inline
// code's shading), never a cell's side.
bool insideAPhrase(const std::vector<OCRLine>& lines, double x, double h, double wordSpace, const ScreenPage& page,
                   double ruleRows)
{
    // A rule drawn down the blank parts the words however close they stand (a word set hard
    // against its box's side): a word space holds no ink.
    const auto ruleAcross = [&](const OCRLine& line) {
        const InkMask mask = page.inkIn(BBox{x - 1.5, line.bbox.y, 3, line.bbox.h});
        for (int c = 0; c < mask.width; ++c) {
            int inked = 0;
            for (int y = 0; y < mask.height; ++y)
                inked += mask.at(c, y) ? 1 : 0;
            if (mask.height > 0 && inked >= ruleRows * mask.height)
                return true;
        }
        return false;
    };
    for (const OCRLine& line : lines) {
        double before = -std::numeric_limits<double>::infinity();
        double after = std::numeric_limits<double>::infinity();
        for (const OCRWord& w : line.words) {
            if (w.bbox.midX() < x)
                before = std::max(before, w.bbox.maxX());
            else
                after = std::min(after, w.bbox.x);
        }
        if (after - before < wordSpace * h && !ruleAcross(line))
            return true;
    }
    return false;
}

// Cells framed each by a box of their own, boxes set a few pixels apart, draw their column
// rules as sides of boxes broken between rows, whole only where a box spans the rows (a
// description beside several signatures): bridged over those breaks, a side running
// along the text, crossing no word and standing inside no phrase is a column rule. Stacked
// strokes go after this.
void boxSideRules(const BoxSideRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    // Without a rule found whole, the columns come from the gaps, boxes or not.
    if (L.rules.vertical.empty())
        return;
    RuleDetector detector;
    detector.contrast = static_cast<int>(p.contrast);
    detector.bridge = std::max(detector.bridge, static_cast<int>(std::lround(p.bridge * L.h)));
    const RuleDetector::Rules bridged =
        detector.detect(page.grey, page.image.width, page.image.height, L.extent, p.minCoverage);
    for (double x : bridged.vertical)
        if (std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.sameRule * L.h; }) &&
            !crossesWord(L.border.lines, x, L.h, p.wordInside) && !insideAPhrase(L.border.lines, x, L.h, p.wordSpace, page, p.ruleRows)) {
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules drawn as the sides of boxes around each cell");
}

// Rules along shading read with it as one thick bar: against the pixels beside them they
// still stand out.
void shadedRules(const ShadedRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    for (double x : p.vertical(page.grey, page.image.width, page.image.height, L.extent))
        if (std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.sameRule * L.h; })) {
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules along or across shading");
}

struct DropStackedStrokes {
    double minHeight = 0.6;   // of the text's height, a column line runs at least
    double drawnShare = 0.85;  // of its length a column line broken between boxes is ink at least
    double gap = 1;            // text heights: a longer blank ends the stretch of a column line
    double minCrossed = 1;     // words a line runs through before its ink is looked at
    double shadeReach = 1;     // text heights either side of a line its row's shade is taken over

    static auto fields()
    {
        return std::to_array<PassField<DropStackedStrokes>>({{"minHeight", &DropStackedStrokes::minHeight},
                                                             {"drawnShare", &DropStackedStrokes::drawnShare},
                                                             {"gap", &DropStackedStrokes::gap},
                                                             {"minCrossed", &DropStackedStrokes::minCrossed},
                                                             {"shadeReach", &DropStackedStrokes::shadeReach}});
    }
};

void dropStackedStrokes(const DropStackedStrokes& p, ScreenPage& page, Layout& L, PassReport& r)
{
    int strokes = 0;
    L.rules.vertical =
        StackedStrokes::removed(L.rules.vertical, page.image, L.border.lines, p.minHeight * L.extent.h, p.drawnShare,
                                p.gap * L.h, static_cast<int>(std::lround(p.shadeReach * L.h)),
                                static_cast<int>(p.minCrossed), strokes);
    r.changed = strokes;
    if (strokes > 0)
        r.notes.push_back(std::to_string(strokes) + " letter strokes stacked row over row are no column lines");
}

struct ColumnRules {
    double reach = 1;  // text heights past the text's extent a rule still parts its columns

    static auto fields() { return std::to_array<PassField<ColumnRules>>({{"reach", &ColumnRules::reach}}); }
};

// Vertical ruling lines over the text part its columns.
void columnRules(const ColumnRules& p, ScreenPage&, Layout& L, PassReport& r)
{
    for (double x : L.rules.vertical)
        if (x > L.extent.x - p.reach * L.h && x < L.extent.maxX() + p.reach * L.h) {
            L.vertical.push_back(x);
            ++r.changed;
        }
    L.fullLines = !L.vertical.empty();
}

// Cells boxed each on their own: a documentation table's grid, never a program's.
void findBoxedCells(const BoxedCells& p, ScreenPage& page, Layout& L, PassReport& r)
{
    L.boxed = p.holds(page.grey, page.image.width, page.image.height, L.extent, L.vertical);
    if (!L.boxed)
        return;
    r.changed = 1;
    r.notes.push_back("every cell drawn as a box of its own: two rules between columns");
}

struct BoxSideColumns : BoxSides {
    double sameRule = 0.5;     // text heights from a separator found already
    double margin = 0.5;       // text heights inside the text's extent a side stands
    double wordInside = 0.25;  // text heights inside a word's ends a side crosses it

    static auto fields()
    {
        return std::to_array<PassField<BoxSideColumns>>({{"contrast", &BoxSideColumns::contrast},
                                                         {"minBand", &BoxSideColumns::minBand},
                                                         {"inset", &BoxSideColumns::inset},
                                                         {"drawnShare", &BoxSideColumns::drawnShare},
                                                         {"maxThickness", &BoxSideColumns::maxThickness},
                                                         {"pairGap", &BoxSideColumns::pairGap},
                                                         {"sameRule", &BoxSideColumns::sameRule},
                                                         {"margin", &BoxSideColumns::margin},
                                                         {"wordInside", &BoxSideColumns::wordInside}});
    }
};

// Boxed cells: a column's sides drawn in some rows only part the columns there; where a
// cell spans the column its box has no side (the spans follow from the missing rule).
void boxSideColumns(const BoxSideColumns& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.boxed)
        return;
    const double h = L.h;
    for (double x : p.columns(page.grey, page.image.width, page.image.height, L.extent, L.rules.horizontal, h))
        if (x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h &&
            std::none_of(L.vertical.begin(), L.vertical.end(), [&](double v) { return std::abs(v - x) < p.sameRule * h; }) &&
            !crossesWord(L.border.lines, x, h, p.wordInside)) {
            L.vertical.push_back(x);
            L.rules.vertical.insert(std::upper_bound(L.rules.vertical.begin(), L.rules.vertical.end(), x), x);
            ++r.changed;
        }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column rules drawn as box sides in some rows only");
}

void sheetColumnBar(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    // A sheet draws one line between its columns; boxed cells with letters over them are a
    // documentation table about a sheet.
    if (L.boxed)
        return;
    const std::vector<double> sheet = SheetColumnBar::edges(page.image, L.border.lines, L.h);
    if (sheet.empty())
        return;
    L.vertical.insert(L.vertical.end(), sheet.begin(), sheet.end());
    L.sheetFrame = true;
    L.fullLines = true;
    r.changed = static_cast<int>(sheet.size());
    r.notes.push_back(std::to_string(sheet.size()) + " column edges from the sheet's column-letter bar");
}

struct ShorterColumnLines : ThinLineRule {
    double margin = 0.5;     // text heights inside the text's extent a line stands
    double minHeight = 1.8;  // text heights: taller than any letter
    double wordInside = 0.25;  // text heights inside a word's ends a line crosses it

    static auto fields()
    {
        auto rule = thinLineFields<ShorterColumnLines>();
        const std::array<PassField<ShorterColumnLines>, 3> own{{{"margin", &ShorterColumnLines::margin},
                                                                {"minHeight", &ShorterColumnLines::minHeight},
                                                                {"wordInside", &ShorterColumnLines::wordInside}}};
        return concatenated(rule, own);
    }
};

// Without a full grid, shorter lines still part the columns: a widget's header sections,
// a grid drawn only in places. Taller than any letter, and crossing no word.
void shorterColumnLines(const ShorterColumnLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const double h = L.h;
    auto inner = [&](double x) { return x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h; };
    if (std::any_of(L.vertical.begin(), L.vertical.end(), inner))
        return;
    for (double x : thinVerticalLines(page, L.extent.x, L.extent.maxX(), p.minHeight * h, p)) {
        if (inner(x) && !crossesWord(L.border.lines, x, L.h, p.wordInside)) {
            L.vertical.push_back(x);
            ++L.partial;
        }
    }
    r.changed = L.partial;
}

struct FillEdgeLines : ThinLineRule {
    double minHeight = 0.6;  // of the text's height
    double margin = 0.5;     // text heights inside the text's extent a line stands
    double apart = 0.5;      // text heights from the separators found before
    double wordInside = 0.25;

    static auto fields()
    {
        auto rule = thinLineFields<FillEdgeLines>();
        const std::array<PassField<FillEdgeLines>, 4> own{{{"minHeight", &FillEdgeLines::minHeight},
                                                           {"margin", &FillEdgeLines::margin},
                                                           {"apart", &FillEdgeLines::apart},
                                                           {"wordInside", &FillEdgeLines::wordInside}}};
        return concatenated(rule, own);
    }
};

// A line along the edge of a filled area (a spreadsheet's row-number column) joins the fill
// into one thick group for the rule detector; the thin-line test still sees it.
void fillEdgeLines(const FillEdgeLines& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const double h = L.h;
    int added = 0;
    for (double x : thinVerticalLines(page, L.extent.x, L.extent.maxX(), p.minHeight * L.extent.h, p))
        if (x > L.extent.x + p.margin * h && x < L.extent.maxX() - p.margin * h &&
            std::none_of(L.vertical.begin(), L.vertical.end(),
                         [&](double v) { return std::abs(v - x) < p.apart * h; }) &&
            !crossesWord(L.border.lines, x, L.h, p.wordInside)) {
            L.vertical.push_back(x);
            ++added;
        }
    L.sheetFrame = L.sheetFrame || added > 0;
    r.changed = added;
    if (added > 0)
        r.notes.push_back(std::to_string(added) + " column lines along the edge of a filled area");
}

// Bars read in two or more lines.
void barColumnsPass(const BarColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    L.bars = barColumns(L.border.vertical, L.border.lines, L.h, p);
    L.vertical.insert(L.vertical.end(), L.bars.begin(), L.bars.end());
    r.changed = static_cast<int>(L.bars.size());
}

struct MergeColumnSeparators {
    double gap = 0.5;  // text heights: separators closer are one

    static auto fields()
    {
        return std::to_array<PassField<MergeColumnSeparators>>({{"gap", &MergeColumnSeparators::gap}});
    }
};

void mergeColumnSeparators(const MergeColumnSeparators& p, ScreenPage&, Layout& L, PassReport& r)
{
    const size_t before = L.vertical.size();
    L.vertical = merged(L.vertical, p.gap * L.h);
    r.changed = static_cast<int>(before - L.vertical.size());
    if (L.partial > 0)
        r.notes.push_back(std::to_string(L.partial) + " shorter column lines (header sections, partial grid)");
}

struct FlagLostBars {
    double reach = 0.6;  // text heights from a separator a bar parts its columns

    static auto fields() { return std::to_array<PassField<FlagLostBars>>({{"reach", &FlagLostBars::reach}}); }
};

// Bars taken out of the text that part no columns were its characters ("a | b"): the
// cells they stood in are flagged.
void flagLostBars(const FlagLostBars& p, ScreenPage&, Layout& L, PassReport& r)
{
    int lost = 0;
    for (const BorderText::Mark& m : L.border.vertical)
        if (std::none_of(L.vertical.begin(), L.vertical.end(),
                         [&](double x) { return std::abs(x - m.x) < p.reach * L.h; })) {
            L.changed.push_back(BBox{m.x - 1, m.top, 2, m.bottom - m.top});
            r.where.push_back(L.changed.back());
            ++lost;
        }
    r.changed = lost;
    if (lost > 0)
        r.notes.push_back(std::to_string(lost) + " bars read in the text part no columns: their cells flagged");
}

struct KeepPhraseBars : TextBars::PhraseTuning {
    static auto fields()
    {
        return std::to_array<PassField<KeepPhraseBars>>({{"separatorReach", &KeepPhraseBars::separatorReach},
                                                         {"phraseReach", &KeepPhraseBars::phraseReach},
                                                         {"pastLine", &KeepPhraseBars::pastLine},
                                                         {"glue", &KeepPhraseBars::glue}});
    }
};

// Bars that part no columns, standing between the words of their line, are characters of
// the text ("Off || On"): their words go back as read, the cells flagged.
void keepPhraseBars(const KeepPhraseBars& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.border.vertical.empty() || L.text)
        return;
    r.where = TextBars::restoreInPhrases(L.border, L.unstripped, page.image, L.vertical, L.h, p);
    L.changed.insert(L.changed.end(), r.where.begin(), r.where.end());
    r.changed = static_cast<int>(r.where.size());
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " words holding bars between words of their line put back " +
                          "as read: the bars part no columns");
}

// Light text on a filled bar breaks the fill into runs, and a pixel row between the
// letters may pass for a ruling line; no ruling line runs through the middle of words.
struct ThroughWords {
    double wordCore = 0.25;  // of a word's height from its top and bottom, its middle starts
    double minWords = 2;     // words a line runs through to be no line
};

template <class Params>
auto throughWordsFields()
{
    return std::to_array<PassField<Params>>({{"wordCore", &Params::wordCore}, {"minWords", &Params::minWords}});
}

bool throughWords(const Layout& L, double y, const ThroughWords& p)
{
    int through = 0;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words)
            through += w.bbox.y + p.wordCore * w.bbox.h < y && y < w.bbox.maxY() - p.wordCore * w.bbox.h ? 1 : 0;
    return through >= p.minWords;
}

struct RowRules : ThroughWords {
    static auto fields() { return throughWordsFields<RowRules>(); }
};

// Row separators: ruling lines and rule lines drawn with characters.
void rowRules(const RowRules& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::erase_if(L.rules.horizontal, [&](double y) { return throughWords(L, y, p); });
    // A line read over shading as a rule stands at its box's middle, which may be a row's.
    std::erase_if(L.border.horizontal, [&](double y) { return throughWords(L, y, p); });
    L.horizontal.insert(L.horizontal.end(), L.rules.horizontal.begin(), L.rules.horizontal.end());
    L.horizontal.insert(L.horizontal.end(), L.border.horizontal.begin(), L.border.horizontal.end());
    r.changed = static_cast<int>(L.rules.horizontal.size() + L.border.horizontal.size());
}

struct BackgroundEdges : ThroughWords {
    double minStep = 0.3;  // text heights: bands narrower are no rows
    double underlineReach = 0.5;  // text heights: Underlines::Settings::reach

    // One word is enough: shading's edge never runs through a word. A shaded cell's word
    // is boxed with its shading, taller than the numbers beside it, and an edge through it
    // just under theirs parted the row.
    BackgroundEdges() { minWords = 1; }

    static auto fields()
    {
        auto base = throughWordsFields<BackgroundEdges>();
        return std::to_array<PassField<BackgroundEdges>>(
            {base[0], base[1], {"minStep", &BackgroundEdges::minStep},
             {"underlineReach", &BackgroundEdges::underlineReach}});
    }
};

// A shaded header's gradient shows no grey of its own behind dense bold labels, and the
// two shades either side of them differ by an edge's worth: no edge runs through words.
void backgroundEdges(const BackgroundEdges& p, ScreenPage& page, Layout& L, PassReport& r)
{
    const BackgroundBands bands;
    std::vector<double> edges = bands.edges(page.image, L.extent, L.h, p.minStep * L.h);
    std::erase_if(edges, [&](double y) { return throughWords(L, y, p); });
    // Underlined words fill most of a pixel row along a row of links: its grey is no shading.
    std::erase_if(edges, [&](double y) {
        return Underlines::only(page.image, L.border.lines, L.extent, y, L.h, bands.share * L.extent.w,
                                {.reach = p.underlineReach});
    });
    L.horizontal.insert(L.horizontal.end(), edges.begin(), edges.end());
    L.edges = static_cast<int>(edges.size());
    r.changed = L.edges;
}

struct ShortRowRules {
    double minLength = 4;       // text heights, or ...
    double minWidthShare = 0.2; // ... of the text's width, whichever is longer
    // Small serif text lines its letters' feet up into a run as long: a run across the lower
    // half of baselineWords words' boxes, above the last baselineEdge of their height, is
    // their baseline. A rule between rows crosses a loose box near its top or its edge, and a
    // rule under a header spanning columns runs beside the first column's label, not under it.
    double baselineEdge = 0.1;
    double baselineWords = 2;
    double underlineReach = 0.5;  // text heights: an underline's ends and its words' ends this close
    double wordBody = 0.25;       // a run this share of a word's box under its top or lower runs through its letters

    static auto fields()
    {
        return std::to_array<PassField<ShortRowRules>>({{"minLength", &ShortRowRules::minLength},
                                                        {"minWidthShare", &ShortRowRules::minWidthShare},
                                                        {"baselineEdge", &ShortRowRules::baselineEdge},
                                                        {"baselineWords", &ShortRowRules::baselineWords},
                                                        {"underlineReach", &ShortRowRules::underlineReach},
                                                        {"wordBody", &ShortRowRules::wordBody}});
    }
};

// Whether the runs of a short rule at y have text under them on both sides, up to the
// separators next to it: a rule parts the rows of the columns it runs over. A box drawn
// round a label that stands off-centre in its cell parts nothing (a light line under
// "Toluene" that ran through the middle of the row's other cells).
bool partsText(const Layout& L, const std::vector<RowSpans::Run>& runs, double y)
{
    double above = L.extent.y;
    double below = L.extent.maxY();
    for (double s : L.horizontal) {
        above = s < y && s > above ? s : above;
        below = s > y && s < below ? s : below;
    }
    bool top = false;
    bool bottom = false;
    for (const OCRLine& line : L.border.lines)
        for (const OCRWord& w : line.words) {
            const bool under = std::any_of(runs.begin(), runs.end(), [&](const RowSpans::Run& run) {
                return run.x0 < w.bbox.maxX() && w.bbox.x < run.x1;
            });
            top = top || (under && w.bbox.midY() > above && w.bbox.midY() < y);
            bottom = bottom || (under && w.bbox.midY() > y && w.bbox.midY() < below);
        }
    return top && bottom;
}

// Rules that stop short: under a group header, or broken where a cell spans rows. Only
// where rules part the rows at all: on a page without them, the line under a group
// header would make the rows between it and the next edge read as one.
void shortRowRules(const ShortRowRules& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (L.rules.horizontal.empty())
        return;
    const double minRun = std::max(p.minLength * L.h, p.minWidthShare * L.extent.w);
    std::vector<double> shorter = RowSpans::shortRules(page.grey, page.image, L.extent, minRun);
    // A link's underline runs from its first word's start to its last word's end, at the
    // foot of their boxes: no rule.
    const auto underline = [&](const RowSpans::Run& run, double y) {
        const double reach = p.underlineReach * L.h;
        return std::any_of(L.border.lines.begin(), L.border.lines.end(), [&](const OCRLine& line) {
            const auto near = [&](const OCRWord& w) { return w.bbox.midY() < y && y < w.bbox.maxY() + reach; };
            const bool starts = std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
                return near(w) && std::abs(w.bbox.x - run.x0) <= reach;
            });
            const bool ends = std::any_of(line.words.begin(), line.words.end(), [&](const OCRWord& w) {
                return near(w) && std::abs(w.bbox.maxX() - run.x1) <= reach;
            });
            return starts && ends;
        });
    };
    std::erase_if(shorter, [&](double y) {
        const std::vector<RowSpans::Run> runs = RowSpans::ruleRuns(page.image, L.extent, y, y, minRun);
        if (!runs.empty() &&
            std::all_of(runs.begin(), runs.end(), [&](const RowSpans::Run& run) { return underline(run, y); }))
            return true;
        // A run within a line's words, through the body of their boxes above their feet, is
        // their own ink (small letters run together, the underscores of a bold name).
        const double reach = p.underlineReach * L.h;
        const auto insideWords = [&](const RowSpans::Run& run) {
            return std::any_of(L.border.lines.begin(), L.border.lines.end(), [&](const OCRLine& line) {
                double x0 = std::numeric_limits<double>::infinity();
                double x1 = -std::numeric_limits<double>::infinity();
                for (const OCRWord& w : line.words)
                    if (w.bbox.y + p.wordBody * w.bbox.h < y && y < w.bbox.maxY() - p.baselineEdge * w.bbox.h) {
                        x0 = std::min(x0, w.bbox.x);
                        x1 = std::max(x1, w.bbox.maxX());
                    }
                return run.x0 >= x0 - reach && run.x1 <= x1 + reach;
            });
        };
        if (!runs.empty() && (std::all_of(runs.begin(), runs.end(), insideWords) || !partsText(L, runs, y)))
            return true;
        int feet = 0;
        for (const OCRLine& line : L.border.lines)
            for (const OCRWord& w : line.words)
                feet += w.bbox.midY() < y && y < w.bbox.maxY() - p.baselineEdge * w.bbox.h &&
                                std::any_of(runs.begin(), runs.end(),
                                            [&](const RowSpans::Run& run) { return run.x0 < w.bbox.maxX() && w.bbox.x < run.x1; })
                            ? 1
                            : 0;
        return feet >= p.baselineWords;
    });
    L.horizontal.insert(L.horizontal.end(), shorter.begin(), shorter.end());
    r.changed = static_cast<int>(shorter.size());
}

struct MergeRowSeparators {
    double gap = 0.3;  // text heights: separators closer are one

    static auto fields() { return std::to_array<PassField<MergeRowSeparators>>({{"gap", &MergeRowSeparators::gap}}); }
};

void mergeRowSeparators(const MergeRowSeparators& p, ScreenPage&, Layout& L, PassReport& r)
{
    const size_t before = L.horizontal.size();
    L.horizontal = merged(L.horizontal, p.gap * L.h);
    r.changed = static_cast<int>(before - L.horizontal.size());
    r.notes.push_back("separators: " + std::to_string(L.rules.horizontal.size()) + " horizontal and " +
                      std::to_string(L.rules.vertical.size()) + " vertical ruling lines, " +
                      std::to_string(L.edges) + " background edges, " + std::to_string(L.bars.size()) +
                      " bar columns");
}

void dropRowHeader(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    // Numbers in boxed cells are the table's own first column.
    if (L.boxed)
        return;
    if ((r.changed = RowHeaderColumn::remove(L.border.lines, L.vertical, L.horizontal, L.h)) > 0)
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
                                                    {"asteriskTop", &CleanText::asteriskTop}});
    }
};

std::vector<OCRLine> withoutIcons(std::vector<OCRLine> lines, const ScreenPage& page, double h, const CleanText& p,
                                  int& removed)
{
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
            if (icon || streak)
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
    std::vector<OCRLine> plain = withoutIcons(L.border.lines, page, L.h, p, icons);
    icons += SortIndicators::remove(plain, L.h);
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

// Words read from the ink of a double rule: no text stands between its two lines.
void dropDoubleRuleInk(const DoubleRules::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<BBox> removed;
    r.changed = DoubleRules::removeInk(textOf(L), L.rules.vertical, L.h, removed, p);
    for (const BBox& b : removed) {
        L.changed.push_back(b);
        r.where.push_back(b);
    }
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " words read from the ink of a double rule left out (their place flagged)");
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
                                            {"cellGap", &T::cellGap}});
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

std::vector<Band> rowBands(const Layout& L)
{
    return TextGridEngine::bandsOf(L.horizontal, L.extent.y - L.h, L.extent.maxY() + L.h);
}

// The band between horizontal separators that holds the phrase's middle, or -1.
int bandOf(const std::vector<Band>& bands, const TextSegment& s)
{
    const double cy = s.bbox.midY();
    for (size_t b = 0; b < bands.size(); ++b)
        if (bands[b].lo <= cy && cy < bands[b].hi)
            return static_cast<int>(b);
    return -1;
}

// Above the first or below the last horizontal separator (or there are none).
bool outsideSeparators(const Layout& L, const std::vector<size_t>& row)
{
    const double cy = L.segs[row.front()].bbox.midY();
    return L.horizontal.empty() || cy < L.horizontal.front() || cy > L.horizontal.back();
}

// The text rows, never reaching across a horizontal separator.
void clusterRows(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    const std::vector<Band> bands = rowBands(L);
    RowIndices rows;
    for (const std::vector<size_t>& row : TextGridEngine::clusterRowIndices(L.segs, L.h)) {
        std::map<int, std::vector<size_t>> split;
        for (size_t i : row)
            split[bandOf(bands, L.segs[i])].push_back(i);
        for (auto& [band, part] : split)
            rows.push_back(std::move(part));
    }
    L.rows = std::move(rows);
    r.changed = static_cast<int>(L.rows.size());
}

// The row's segments left to right, when they read as one phrase: apart by no more than a
// word space (wordSpace of their own size), a title's being wider than the table's (column
// separators cut a caption running over them).
std::optional<BBox> phraseOf(const Layout& L, const std::vector<size_t>& row, double wordSpace)
{
    std::vector<BBox> boxes;
    for (size_t i : row)
        boxes.push_back(L.segs[i].bbox);
    std::sort(boxes.begin(), boxes.end(), [](const BBox& a, const BBox& b) { return a.x < b.x; });
    BBox joined = boxes.front();
    for (size_t k = 1; k < boxes.size(); ++k) {
        if (boxes[k].x - joined.maxX() > wordSpace * std::max({L.h, joined.h, boxes[k].h}))
            return std::nullopt;
        joined = joined.unite(boxes[k]);
    }
    return joined;
}

struct DropTitle {
    double wordSpace = 0.6;    // of the phrase's height: words closer are one phrase
    double maxLines = 2;       // a title's lines, at most
    double minRowsBelow = 2;   // rows of two phrases or more under it, at least
    double edgeReach = 1.5;    // text heights from the table's left edge a title starts

    static auto fields()
    {
        return std::to_array<PassField<DropTitle>>({{"wordSpace", &DropTitle::wordSpace},
                                                    {"maxLines", &DropTitle::maxLines},
                                                    {"minRowsBelow", &DropTitle::minRowsBelow},
                                                    {"edgeReach", &DropTitle::edgeReach}});
    }
};

// With no row separators, a title is a phrase at the table's left edge running on over the
// start of the second column of the rows under it: no row of the grid.
void dropTitle(const DropTitle& p, ScreenPage&, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (L.horizontal.size() >= 2)
        return;
    size_t top = 0;
    while (top < rows.size() && phraseOf(L, rows[top], p.wordSpace))
        ++top;
    const size_t below = static_cast<size_t>(std::count_if(
        rows.begin() + static_cast<std::ptrdiff_t>(top), rows.end(), [](const auto& row) { return row.size() >= 2; }));
    if (top == 0 || static_cast<double>(top) > p.maxLines || top == rows.size() ||
        static_cast<double>(below) < p.minRowsBelow)
        return;
    std::vector<double> xs;
    for (size_t i : rows[top])
        xs.push_back(L.segs[i].bbox.x);
    std::sort(xs.begin(), xs.end());
    if (xs.size() < 2)
        return;
    for (size_t k = 0; k < top; ++k) {
        const BBox title = *phraseOf(L, rows[k], p.wordSpace);
        if (std::abs(title.x - xs[0]) > p.edgeReach * L.h || title.maxX() <= xs[1])
            return;
    }
    r.changed = static_cast<int>(top);
    r.notes.push_back("title above the table left out: " + std::to_string(top) + " lines");
    rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(top));
}

struct DropCaptionAndNotes {
    double wordSpace = 0.6;     // of the phrase's height: words closer are one phrase
    double edgeReach = 1.5;     // text heights from the table's left edge a caption starts
    double minRowsInside = 2;   // rows of several phrases between the separators, at least
    double setOut = 0.5;        // text heights left of the table's edge a note set out of it starts
    double frameRules = 2;      // column rules a frame has, at least
    double ruleContrast = 10;   // grey levels a rule stands out from the pixels beside it
    double ruleShare = 0.8;     // of a line's height a rule running beside it covers

    static auto fields()
    {
        return std::to_array<PassField<DropCaptionAndNotes>>({{"wordSpace", &DropCaptionAndNotes::wordSpace},
                                                              {"edgeReach", &DropCaptionAndNotes::edgeReach},
                                                              {"minRowsInside", &DropCaptionAndNotes::minRowsInside},
                                                              {"setOut", &DropCaptionAndNotes::setOut},
                                                              {"frameRules", &DropCaptionAndNotes::frameRules},
                                                              {"ruleContrast", &DropCaptionAndNotes::ruleContrast},
                                                              {"ruleShare", &DropCaptionAndNotes::ruleShare}});
    }
};

// Whether a column rule runs down beside a row: at its x, over most of the row's height,
// pixels standing out from those on both sides.
bool ruleBeside(const DropCaptionAndNotes& p, const ScreenPage& page, double x, double top, double bottom)
{
    const int W = page.image.width;
    const int H = page.image.height;
    const int y0 = std::clamp(static_cast<int>(std::floor(top)), 0, H - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(bottom)), 0, H - 1);
    const int cx = static_cast<int>(std::lround(x));
    if (cx < 3 || cx >= W - 3 || y1 < y0 || page.grey.size() < static_cast<size_t>(W) * H)
        return false;
    int drawn = 0;
    for (int y = y0; y <= y1; ++y) {
        bool stands = false;
        for (int dx = -1; dx <= 1 && !stands; ++dx) {
            const size_t i = static_cast<size_t>(y) * W + cx + dx;
            const int g = page.grey[i];
            stands = std::abs(g - page.grey[i - 2]) >= p.ruleContrast && std::abs(g - page.grey[i + 2]) >= p.ruleContrast;
        }
        drawn += stands ? 1 : 0;
    }
    return drawn >= p.ruleShare * (y1 - y0 + 1);
}

// Whether a row outside the row rules lies outside the table's frame too: the table draws
// column rules, and none of them runs on beside the row (a caption over a framed table, a
// legend under it).
bool outsideFrame(const DropCaptionAndNotes& p, const ScreenPage& page, const Layout& L, const std::vector<size_t>& row)
{
    if (static_cast<double>(L.rules.vertical.size()) < p.frameRules)
        return false;
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (size_t i : row) {
        top = std::min(top, L.segs[i].bbox.y);
        bottom = std::max(bottom, L.segs[i].bbox.maxY());
    }
    return std::none_of(L.rules.vertical.begin(), L.rules.vertical.end(),
                        [&](double x) { return ruleBeside(p, page, x, top, bottom); });
}

// Outside the outermost separators nothing encloses a row: a caption above them and notes
// under them are single phrases at the table's left edge, or lines no column rule of a
// framed table runs beside, while the rows between them hold several.
void dropCaptionAndNotes(const DropCaptionAndNotes& p, ScreenPage& page, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (L.horizontal.size() < 2)
        return;
    const std::vector<TextSegment>& segs = L.segs;
    double left = std::numeric_limits<double>::infinity();
    int inside = 0;
    // The table's left edge is that of every row of several phrases: a header above the
    // first rule starts where a caption does, while the rows under it may start further in
    // (right-aligned numbers).
    // The left edge of the rows down to the last separator: a note under it may hold
    // phrases apart ("Source:", a blank, its text).
    double ruledLeft = std::numeric_limits<double>::infinity();
    for (const std::vector<size_t>& row : rows)
        if (row.size() >= 2) {
            inside += outsideSeparators(L, row) ? 0 : 1;
            for (size_t i : row) {
                left = std::min(left, segs[i].bbox.x);
                if (segs[row.front()].bbox.midY() <= L.horizontal.back())
                    ruledLeft = std::min(ruledLeft, segs[i].bbox.x);
            }
        }
    // A line set out left of every row of the table is a note too.
    auto lone = [&](const std::vector<size_t>& row) {
        if (!outsideSeparators(L, row))
            return false;
        double start = std::numeric_limits<double>::infinity();
        for (size_t i : row)
            start = std::min(start, segs[i].bbox.x);
        return (phraseOf(L, row, p.wordSpace) && std::abs(phraseOf(L, row, p.wordSpace)->x - left) <= p.edgeReach * L.h) ||
               start < ruledLeft - p.setOut * L.h || outsideFrame(p, page, L, row);
    };
    const bool enclosed = inside >= p.minRowsInside;
    size_t top = 0;
    while (enclosed && top < rows.size() && lone(rows[top]) && segs[rows[top].front()].bbox.midY() < L.horizontal.front())
        ++top;
    size_t bottom = rows.size();
    while (enclosed && bottom > top && lone(rows[bottom - 1]) &&
           segs[rows[bottom - 1].front()].bbox.midY() > L.horizontal.back())
        --bottom;
    if (top > 0 || bottom < rows.size()) {
        r.changed = static_cast<int>(top + rows.size() - bottom);
        r.notes.push_back("caption and notes outside the table left out: " + std::to_string(top) + " lines above, " +
                          std::to_string(rows.size() - bottom) + " below");
        rows = RowIndices(rows.begin() + static_cast<std::ptrdiff_t>(top),
                          rows.begin() + static_cast<std::ptrdiff_t>(bottom));
    }
}

// The column slots between vertical separators that hold the row's text.
std::set<int> slotsOf(const Layout& L, const std::vector<size_t>& row)
{
    std::set<int> slots;
    for (size_t i : row)
        slots.insert(static_cast<int>(
            std::upper_bound(L.vertical.begin(), L.vertical.end(), L.segs[i].bbox.midX()) - L.vertical.begin()));
    return slots;
}

// The bands whose lines read as wrapped cells: some line holds text in fewer column slots
// than the band does (a cell running on under the first line), or every line holds text in
// the one slot while the table's other columns stay empty across the band (a cell of code
// lines beside a cell spanning the rows). Lines filling every slot of their band are rows a
// frame encloses, however close.
std::set<int> wrappingBands(const Layout& L, const RowIndices& rows, const std::vector<Band>& bands)
{
    std::map<int, std::vector<std::set<int>>> slots;
    std::set<int> table;
    for (const std::vector<size_t>& row : rows)
        if (!outsideSeparators(L, row)) {
            const std::set<int> lineSlots = slotsOf(L, row);
            table.insert(lineSlots.begin(), lineSlots.end());
            slots[bandOf(bands, L.segs[row.front()])].push_back(lineSlots);
        }
    std::set<int> out;
    for (const auto& [band, lines] : slots) {
        std::set<int> all;
        for (const std::set<int>& s : lines)
            all.insert(s.begin(), s.end());
        const bool fewer = std::any_of(lines.begin(), lines.end(), [&](const auto& s) { return s.size() < all.size(); });
        const bool oneCell = all.size() == 1 && table.size() > 1;
        if (lines.size() >= 2 && (fewer || oneCell))
            out.insert(band);
    }
    return out;
}

// The bands whose lines stand closer together than tightGap times the padding between the
// band's rules and its first and last lines: a cell's lines, where rows of their own would
// stand apart by the padding above and below each.
std::set<int> tightBands(const Layout& L, const RowIndices& rows, const std::vector<Band>& bands, double tightGap)
{
    struct Lines {
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        double widestGap = 0;
        int count = 0;
    };
    std::map<int, Lines> lines;
    for (const std::vector<size_t>& row : rows) {
        if (outsideSeparators(L, row))
            continue;
        double top = std::numeric_limits<double>::infinity();
        double bottom = -std::numeric_limits<double>::infinity();
        for (size_t i : row) {
            top = std::min(top, L.segs[i].bbox.y);
            bottom = std::max(bottom, L.segs[i].bbox.maxY());
        }
        Lines& band = lines[bandOf(bands, L.segs[row.front()])];
        if (band.count > 0)
            band.widestGap = std::max(band.widestGap, top - band.bottom);
        band.top = std::min(band.top, top);
        band.bottom = std::max(band.bottom, bottom);
        ++band.count;
    }
    std::set<int> out;
    for (const auto& [b, band] : lines) {
        if (b < 0 || band.count < 2)
            continue;
        const double padding = std::min(band.top - bands[static_cast<size_t>(b)].lo,
                                        bands[static_cast<size_t>(b)].hi - band.bottom);
        if (band.widestGap < tightGap * padding)
            out.insert(b);
    }
    return out;
}

struct JoinMultiLineRows {
    double minSeparators = 3;  // row separators, at least
    // Most bands hold a single text row: this share of the bands, which are this share of
    // the text rows at least.
    double singleShare = 0.6;
    double bandShare = 0.7;
    // A ruled grid: this many row rules at least, joined into this many bands at least; a
    // cell of more lines than maxLinesPerCell is a body the rules frame.
    double minGridRules = 3;
    double minGridBands = 3;
    double maxLinesPerCell = 8;
    // A band holding at most this share of the table's lines is a cell however many lines
    // it holds (many rows ruled apart, a cell listing many values); a body takes most.
    double cellShare = 0.4;
    // A frame with rules between the columns and under the header alone: the body's lines
    // are one row where they stand closer together than tightGap times the padding between
    // them and the rules round them. Rows of their own stand twice the padding apart; a
    // small capture's cell sets its lines about a padding apart, give or take a pixel.
    double tightGap = 1.5;

    static auto fields()
    {
        return std::to_array<PassField<JoinMultiLineRows>>({{"minSeparators", &JoinMultiLineRows::minSeparators},
                                                            {"singleShare", &JoinMultiLineRows::singleShare},
                                                            {"bandShare", &JoinMultiLineRows::bandShare},
                                                            {"minGridRules", &JoinMultiLineRows::minGridRules},
                                                            {"minGridBands", &JoinMultiLineRows::minGridBands},
                                                            {"maxLinesPerCell", &JoinMultiLineRows::maxLinesPerCell},
                                                            {"cellShare", &JoinMultiLineRows::cellShare},
                                                            {"tightGap", &JoinMultiLineRows::tightGap}});
    }
};

// Ruling lines drawn between columns with text either side, and between rows: minRules or
// more across.
bool ruledGrid(const Layout& L, double minRules)
{
    if (static_cast<double>(L.rules.horizontal.size()) < minRules)
        return false;
    return std::any_of(L.rules.vertical.begin(), L.rules.vertical.end(), [&](double x) {
        const auto left = [&](const TextSegment& s) { return s.bbox.maxX() < x; };
        const auto right = [&](const TextSegment& s) { return s.bbox.x > x; };
        return std::any_of(L.segs.begin(), L.segs.end(), left) && std::any_of(L.segs.begin(), L.segs.end(), right);
    });
}

// Text rows between the same two separators are one row of multi-line cells, when the
// separators mark rows at all: most bands hold a single text row, or rules draw a grid and
// the band's lines wrap.
void joinMultiLineRows(const JoinMultiLineRows& p, ScreenPage&, Layout& L, PassReport& r)
{
    RowIndices& rows = L.rows;
    if (static_cast<double>(L.horizontal.size()) < p.minSeparators)
        return;
    const std::vector<Band> bands = rowBands(L);
    std::map<int, int> textRowsPerBand;
    for (const std::vector<size_t>& row : rows)
        ++textRowsPerBand[bandOf(bands, L.segs[row.front()])];
    int single = 0;
    int most = 0;
    for (const auto& [band, n] : textRowsPerBand) {
        single += n == 1 ? 1 : 0;
        most = std::max(most, n);
    }
    const bool mostlySingle =
        static_cast<double>(single) >= p.singleShare * static_cast<double>(textRowsPerBand.size()) &&
        static_cast<double>(textRowsPerBand.size()) >= p.bandShare * static_cast<double>(rows.size());
    // In a grid of drawn rules every rule parts rows, however many lines its cells wrap to;
    // a band of more lines than a cell holds is a body under a frame.
    // So in a table of boxed cells, whose rules are boxes' sides however few, and no frame.
    const bool grid = L.boxed || (ruledGrid(L, p.minGridRules) &&
                                  static_cast<double>(textRowsPerBand.size()) >= p.minGridBands &&
                                  (most <= p.maxLinesPerCell || most <= p.cellShare * static_cast<double>(rows.size())));
    // Under a frame with rules between the columns and under the header alone, each body
    // line may be a row (a terminal's box, whose lines stand at the character pitch) or a
    // line of one row's cells: the padding round the rules tells.
    const bool headerAndBody = !mostlySingle && !grid && !L.pitch && textRowsPerBand.size() == 2 &&
                               ruledGrid(L, p.minGridRules) && most <= p.maxLinesPerCell;
    if (!((mostlySingle || grid || headerAndBody) && textRowsPerBand.size() >= 2 &&
          textRowsPerBand.size() < rows.size()))
        return;
    const std::set<int> wrapping = mostlySingle ? std::set<int>{}
                                   : headerAndBody ? tightBands(L, rows, bands, p.tightGap)
                                                   : wrappingBands(L, rows, bands);
    RowIndices joined;
    int lastBand = std::numeric_limits<int>::min();
    for (std::vector<size_t>& row : rows) {
        const int band = outsideSeparators(L, row) ? -1 : bandOf(bands, L.segs[row.front()]);
        if (band == lastBand && band >= 0 && (mostlySingle || wrapping.count(band) > 0))
            joined.back().insert(joined.back().end(), row.begin(), row.end());
        else
            joined.push_back(std::move(row));
        lastBand = band;
    }
    if (joined.size() < rows.size()) {
        r.changed = static_cast<int>(rows.size() - joined.size());
        r.notes.push_back("joined " + std::to_string(rows.size() - joined.size()) +
                          " text lines into multi-line cells between separators");
    }
    rows = std::move(joined);
}

struct JoinHeaderBand {
    double maxLines = 3;     // lines between the rule over the table and the rule under its header, at most
    double minBodyRows = 3;  // text rows under the header's rule, at least
    double lineGap = 0.8;    // text heights: the blank between the header's lines, at most

    static auto fields()
    {
        return std::to_array<PassField<JoinHeaderBand>>({{"maxLines", &JoinHeaderBand::maxLines},
                                                         {"minBodyRows", &JoinHeaderBand::minBodyRows},
                                                         {"lineGap", &JoinHeaderBand::lineGap}});
    }
};

// How many of the first text rows stand between the rule over the table and the next rule,
// each at most maxGap under the one above and no other separator between them; 0 where no
// rule stands over the first row.
size_t headerLines(const Layout& L, double maxGap)
{
    const auto top = [&](const std::vector<size_t>& row) {
        double y = std::numeric_limits<double>::infinity();
        for (size_t i : row)
            y = std::min(y, L.segs[i].bbox.y);
        return y;
    };
    const auto bottom = [&](const std::vector<size_t>& row) {
        double y = -std::numeric_limits<double>::infinity();
        for (size_t i : row)
            y = std::max(y, L.segs[i].bbox.maxY());
        return y;
    };
    const std::vector<double>& rules = L.rules.horizontal;
    const double first = top(L.rows.front());
    const auto under = std::upper_bound(rules.begin(), rules.end(), first);
    if (under == rules.begin() || under == rules.end())
        return 0;
    size_t n = 1;
    while (n < L.rows.size() && bottom(L.rows[n]) < *under && top(L.rows[n]) - bottom(L.rows[n - 1]) <= maxGap)
        ++n;
    const bool parted = std::any_of(L.horizontal.begin(), L.horizontal.end(),
                                    [&](double y) { return y > first && y < bottom(L.rows[n - 1]); });
    return n < L.rows.size() && bottom(L.rows[n]) < *under ? 0 : parted ? 0 : n;
}

// Drawn rules over the table, under its header and under its last row, and none between
// its columns: the header's few lines between the first two, at the line spacing, are one
// row of wrapped labels (set at the foot, or wrapped, beside one another).
void joinHeaderBand(const JoinHeaderBand& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.pitch || !L.rules.vertical.empty() || L.rules.horizontal.size() < 3 || L.rows.empty())
        return;
    const size_t n = headerLines(L, p.lineGap * L.h);
    if (n < 2 || static_cast<double>(n) > p.maxLines || static_cast<double>(L.rows.size() - n) < p.minBodyRows)
        return;
    for (size_t k = 1; k < n; ++k)
        L.rows.front().insert(L.rows.front().end(), L.rows[k].begin(), L.rows[k].end());
    L.rows.erase(L.rows.begin() + 1, L.rows.begin() + static_cast<std::ptrdiff_t>(n));
    r.changed = static_cast<int>(n - 1);
    r.notes.push_back("the header's " + std::to_string(n) + " lines between the rule over the table and the rule " +
                      "under the header joined into one row");
}

struct JoinBandedRows {
    double minRules = 3;  // ruling lines across the table, at least, for rules to part its rows

    static auto fields() { return std::to_array<PassField<JoinBandedRows>>({{"minRules", &JoinBandedRows::minRules}}); }
};

// Lines between the same two ruling lines run on the row above (BandedRows). Only where
// ruling lines part rows: a widget's shaded bands part its rows by background.
void joinBandedRows(const JoinBandedRows& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (static_cast<double>(L.rules.horizontal.size()) < p.minRules)
        return;
    if ((r.changed = BandedRows::join(L.segs, L.rows, L.h, L.horizontal, ruledGrid(L, p.minRules))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lines joined to the row above between the same two rules " +
                          "(cells run on, a first cell wrapped, header lines over an empty corner)");
}

// The width of each phrase's first word: the word read where the phrase starts (0 where
// no word does).
std::vector<double> firstWordWidths(const Layout& L)
{
    std::vector<double> out;
    const std::vector<OCRLine>& lines = L.text ? *L.text : L.border.lines;
    for (const TextSegment& s : L.segs) {
        double width = 0;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words)
                if (w.bbox.x == s.bbox.x && w.bbox.midY() >= s.bbox.y && w.bbox.midY() <= s.bbox.maxY())
                    width = w.bbox.w;
        out.push_back(width);
    }
    return out;
}

struct JoinWrappedLines {
    // Lines whose cells' first words would not fit at the end of the cells above: their blank
    // under this share of the row blank (0: none joined so) and this many text heights.
    double wrapGapShare = WrappedLines::Settings{}.wrapGapShare;
    double wrapMostGap = WrappedLines::Settings{}.wrapMostGap;
    // The blanks part into a cell's lines and rows apart where the wider ones are this many
    // times the others (a huge value: never).
    double leadingRatio = WrappedLines::Settings{}.leadingRatio;

    static auto fields()
    {
        return std::to_array<PassField<JoinWrappedLines>>({{"wrapGapShare", &JoinWrappedLines::wrapGapShare},
                                                           {"wrapMostGap", &JoinWrappedLines::wrapMostGap},
                                                           {"leadingRatio", &JoinWrappedLines::leadingRatio}});
    }
};

void joinWrappedLines(const JoinWrappedLines& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.pitch)
        return;
    WrappedLines::Settings settings;
    settings.wrapGapShare = p.wrapGapShare;
    settings.wrapMostGap = p.wrapMostGap;
    settings.leadingRatio = p.leadingRatio;
    if ((r.changed = WrappedLines::join(L.segs, L.rows, L.h, L.horizontal, settings, firstWordWidths(L))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lines holding text only under cells of the line above, close " +
                          "under it, or wrapping onto the line below, joined to that row as wrapped cells");
}

struct CellTopRowsPass {
    double minRules = 3;   // ruling lines across the table, at least: a grid whose rules part the rows
    double minLength = 2;  // text heights: a row rule's run, at least
    double frameReach = 2;  // text heights over and under the text the frame's rules may stand
    double ink = 60;        // greys this far from the background are ink
    double filled = 0.9;    // a pixel row this share ink is a bar or a filled area

    static auto fields()
    {
        return std::to_array<PassField<CellTopRowsPass>>({{"minRules", &CellTopRowsPass::minRules},
                                                          {"minLength", &CellTopRowsPass::minLength},
                                                          {"frameReach", &CellTopRowsPass::frameReach},
                                                          {"ink", &CellTopRowsPass::ink},
                                                          {"filled", &CellTopRowsPass::filled}});
    }
};

// Whether some pixel row between y0 and y1 differs from the phrase's background over filled
// of its width (a bar, a filled cell's edge): by ink on the grey scale.
bool filledRow(const ScreenPage& page, const BBox& phrase, double y0, double y1, double ink, double filled)
{
    const int W = page.image.width;
    const int H = page.image.height;
    const int from = std::clamp(static_cast<int>(std::ceil(phrase.x)), 0, W);
    const int to = std::clamp(static_cast<int>(std::floor(phrase.maxX())), 0, W);
    if (to - from < 2 || page.grey.size() < static_cast<size_t>(W) * H)
        return false;
    std::vector<double> inside;
    for (int y = std::clamp(static_cast<int>(phrase.y), 0, H); y < std::clamp(static_cast<int>(phrase.maxY()), 0, H); ++y)
        for (int x = from; x < to; ++x)
            inside.push_back(page.grey[static_cast<size_t>(y) * W + x]);
    if (inside.empty())
        return false;
    const double background = upperMedian(std::move(inside));
    for (int y = std::clamp(static_cast<int>(std::ceil(y0)), 0, H); y < std::clamp(static_cast<int>(y1), 0, H); ++y) {
        int differ = 0;
        for (int x = from; x < to; ++x)
            differ += std::abs(page.grey[static_cast<size_t>(y) * W + x] - background) >= ink ? 1 : 0;
        if (differ >= filled * (to - from))
            return true;
    }
    return false;
}

// In a ruled grid, a cell's text belongs to the row its rules open it in (CellTopRows).
void cellTopRows(const CellTopRowsPass& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!ruledGrid(L, p.minRules))
        return;
    std::vector<CellTopRows::Rule> rules;
    const double margin = p.frameReach * L.h;
    for (const RowSpans::Run& run :
         RowSpans::ruleRuns(page.image, L.extent, L.extent.y - margin, L.extent.maxY() + margin, p.minLength * L.h))
        rules.push_back({run.y, run.x0, run.x1});
    std::vector<double> edges = L.rules.vertical;
    edges.push_back(L.extent.x);
    edges.push_back(L.extent.maxX());
    const auto drawn = [&](const BBox& phrase, double y0, double y1) {
        return filledRow(page, phrase, y0, y1, p.ink, p.filled);
    };
    if ((r.changed = CellTopRows::regroup(L.segs, L.rows, rules, edges, L.h, drawn)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " phrases moved to the first row of the cell their rules " +
                          "draw, or parted from lines a rule parts");
}

// The rows' segments, once the passes on rows are done.
const std::vector<TextGridEngine::Row>& segmentRowsOf(Layout& L)
{
    if (!L.segmentRows) {
        std::vector<TextGridEngine::Row>& segmentRows = L.segmentRows.emplace();
        for (const std::vector<size_t>& row : L.rows) {
            TextGridEngine::Row& r = segmentRows.emplace_back();
            for (size_t i : row)
                r.push_back(L.segs[i]);
        }
    }
    return *L.segmentRows;
}

// How far from a row's middle, in text heights, a repeated picture stands in that row.
constexpr double pictureRowReach = 0.5;

// The rows with the repeated pictures beside their text, as empty phrases: a column of
// buttons is a column still, with its header over it.
const std::vector<TextGridEngine::Row>& pictureRowsOf(Layout& L)
{
    if (!L.pictureRows) {
        std::vector<TextGridEngine::Row> rows = segmentRowsOf(L);
        for (const BBox& p : L.pictures)
            for (TextGridEngine::Row& row : rows)
                if (std::any_of(row.begin(), row.end(),
                                [&](const TextSegment& s) { return std::abs(s.bbox.midY() - p.midY()) <= pictureRowReach * L.h; })) {
                    row.push_back(TextSegment{"", p, 0});
                    break;
                }
        L.pictureRows = std::move(rows);
    }
    return *L.pictureRows;
}

// Lines part the columns they stand between; inside each band the gaps the rows share
// part the rest.
std::vector<Band> bandAndGapColumns(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                    double minGap)
{
    std::vector<Band> columns;
    for (const Band& band : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1)) {
        std::vector<TextGridEngine::Row> inside;
        BBox box{band.lo, L.extent.y, band.hi - band.lo, L.extent.h};
        for (const TextGridEngine::Row& row : segmentRows) {
            TextGridEngine::Row& r = inside.emplace_back();
            for (const TextSegment& seg : row)
                if (band.lo <= seg.bbox.midX() && seg.bbox.midX() < band.hi)
                    r.push_back(seg);
        }
        std::erase_if(inside, [](const TextGridEngine::Row& r) { return r.empty(); });
        if (inside.empty())
            continue;
        std::vector<Band> parts = TextGridEngine::columnsFromGaps(inside, box, minGap);
        if (parts.size() < 2) {
            columns.push_back(band);
            continue;
        }
        parts.front().lo = band.lo;
        parts.back().hi = band.hi;
        columns.insert(columns.end(), parts.begin(), parts.end());
    }
    return columns;
}

// Neighbouring columns inside one header section joined wherever join(section, a, b) holds.
template <class Join>
int joinedInSections(const Layout& L, std::vector<Band>& columns, const Join& join)
{
    int joined = 0;
    for (const Band& section : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1))
        for (size_t i = 0; i + 1 < columns.size();) {
            const Band& a = columns[i];
            const Band& b = columns[i + 1];
            if (a.lo >= section.lo - 1 && b.hi <= section.hi + 1 && join(section, a, b)) {
                columns[i].hi = b.hi;
                columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                ++joined;
            } else {
                ++i;
            }
        }
    return joined;
}

struct SectionColumns {
    double labelGap = 1;     // text heights: labels closer are words of one label
    double crossReach = 0.5; // text heights a phrase below runs on past an edge to cross it

    static auto fields()
    {
        return std::to_array<PassField<SectionColumns>>(
            {{"labelGap", &SectionColumns::labelGap}, {"crossReach", &SectionColumns::crossReach}});
    }
};

// Inside a header section, two parts whose labels stand a word space apart hold one
// two-word label the reading parted ("Ghi chú", "Địa điểm") when one of them holds no text
// below the header or a phrase below runs on across them.
std::vector<Band> wordsOfOneLabelJoined(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                        std::vector<Band> columns, const SectionColumns& p,
                                        std::vector<std::string>& notes)
{
    const TextGridEngine::Row& header = segmentRows.front();
    auto bodyIn = [&](const Band& b) {
        return std::any_of(segmentRows.begin() + 1, segmentRows.end(), [&](const TextGridEngine::Row& row) {
            return std::any_of(row.begin(), row.end(),
                               [&](const TextSegment& s) { return b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi; });
        });
    };
    auto crossed = [&](const Band& a, const Band& b) {
        const double edge = 0.5 * (a.hi + b.lo);
        return std::any_of(segmentRows.begin() + 1, segmentRows.end(), [&](const TextGridEngine::Row& row) {
            return std::any_of(row.begin(), row.end(), [&](const TextSegment& s) {
                return s.bbox.x < edge - p.crossReach * L.h && s.bbox.maxX() > edge + p.crossReach * L.h;
            });
        });
    };
    // The blank between the last label of a and the first of b, when both have one.
    auto labelGap = [&](const Band& a, const Band& b) -> std::optional<double> {
        std::optional<double> left, right;
        for (const TextSegment& s : header) {
            if (a.lo <= s.bbox.midX() && s.bbox.midX() < a.hi)
                left = std::max(left.value_or(s.bbox.maxX()), s.bbox.maxX());
            if (b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi)
                right = std::min(right.value_or(s.bbox.x), s.bbox.x);
        }
        if (!left || !right)
            return std::nullopt;
        return *right - *left;
    };
    const int joined = joinedInSections(L, columns, [&](const Band&, const Band& a, const Band& b) {
        const std::optional<double> gap = labelGap(a, b);
        return gap && *gap < p.labelGap * L.h && (!bodyIn(a) || !bodyIn(b) || crossed(a, b));
    });
    if (joined > 0)
        notes.push_back(std::to_string(joined) + " header labels parted at a word space kept whole in their section");
    return columns;
}

// Header-section lines part the columns they stand between; the shared gaps the rest.
// A header section is one column: inside a section with one label, the text under no label
// (a number column right-aligned under a left-aligned "#", currency signs set apart from
// their amounts under a label over both) joins the part beside it.
std::vector<Band> headerSectionColumns(const Layout& L, const std::vector<TextGridEngine::Row>& segmentRows,
                                       const SectionColumns& p, std::vector<std::string>& notes)
{
    notes.push_back("columns between " + std::to_string(L.partial) + " header-section lines and from shared gaps");
    std::vector<Band> columns = bandAndGapColumns(L, segmentRows, L.minColumnGap);
    if (segmentRows.empty())
        return columns;
    const TextGridEngine::Row& header = segmentRows.front();
    auto labelsIn = [&](double lo, double hi) {
        return std::count_if(header.begin(), header.end(),
                             [&](const TextSegment& s) { return lo <= s.bbox.midX() && s.bbox.midX() < hi; });
    };
    const int joined = joinedInSections(L, columns, [&](const Band& section, const Band& a, const Band& b) {
        return labelsIn(section.lo, section.hi) == 1 && (labelsIn(a.lo, a.hi) == 0) != (labelsIn(b.lo, b.hi) == 0);
    });
    if (joined > 0)
        notes.push_back(std::to_string(joined) + " parts of a header section under no label of their own joined to the one beside them");
    return wordsOfOneLabelJoined(L, segmentRows, std::move(columns), p, notes);
}

// The columns between vertical separators that hold text, when there are two or more.
std::vector<Band> separatorColumns(const Layout& L, std::vector<std::string>& notes)
{
    std::vector<Band> columns;
    for (const Band& b : TextGridEngine::bandsOf(L.vertical, L.extent.x - 1, L.extent.maxX() + 1))
        if (std::any_of(L.segs.begin(), L.segs.end(),
                        [&](const TextSegment& s) { return b.lo <= s.bbox.midX() && s.bbox.midX() < b.hi; }))
            columns.push_back(b);
    if (columns.size() < 2)
        return {};
    notes.push_back("columns between " + std::to_string(L.vertical.size()) + " vertical separators");
    return columns;
}

// Columns between vertical separators when they cut the text into two or more columns.
void sectionColumns(const SectionColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (L.partial > 0 && !L.fullLines && L.bars.empty())
        L.columns = headerSectionColumns(L, pictureRowsOf(L), p, r.notes);
    else if (!L.vertical.empty())
        L.columns = separatorColumns(L, r.notes);
    r.changed = static_cast<int>(L.columns.size());
}

struct FramedColumns {
    double maxFrameColumns = 2;  // columns lines that frame the text leave, at most
    double rowRuleShare = 0.5;   // of the rows, row rules make a grid
    double innerColumnGap = 1.2; // text heights: the blank that parts columns between two column rules
    // Of the rows with text between two column rules, the share that must hold text on both
    // sides of a blank for it to part columns; minSideBySide rows at least.
    double sideBySideShare = 0.5;
    double minSideBySide = 2;

    static auto fields()
    {
        return std::to_array<PassField<FramedColumns>>({{"maxFrameColumns", &FramedColumns::maxFrameColumns},
                                                        {"rowRuleShare", &FramedColumns::rowRuleShare},
                                                        {"innerColumnGap", &FramedColumns::innerColumnGap},
                                                        {"sideBySideShare", &FramedColumns::sideBySideShare},
                                                        {"minSideBySide", &FramedColumns::minSideBySide}});
    }
};

// The parts of the bands between column rules, joined again across each edge where few rows
// hold text on both sides: a header label set off from the values under it (centred,
// right-aligned) leaves a blank every row shares, with no column beside it.
std::vector<Band> withColumnsSideBySide(std::vector<Band> parts, const std::vector<Band>& bands,
                                        const std::vector<TextGridEngine::Row>& segmentRows, const FramedColumns& p)
{
    for (size_t i = 0; i + 1 < parts.size();) {
        const double edge = parts[i].hi;
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const Band& b) { return b.lo < edge && edge < b.hi; });
        if (band == bands.end()) {
            ++i;
            continue;
        }
        int rows = 0;
        int both = 0;
        for (const TextGridEngine::Row& row : segmentRows) {
            bool left = false;
            bool right = false;
            for (const TextSegment& s : row) {
                left = left || (s.bbox.midX() >= band->lo && s.bbox.midX() < edge);
                right = right || (s.bbox.midX() >= edge && s.bbox.midX() < band->hi);
            }
            rows += left || right ? 1 : 0;
            both += left && right ? 1 : 0;
        }
        if (both >= p.minSideBySide && static_cast<double>(both) >= p.sideBySideShare * static_cast<double>(rows)) {
            ++i;
            continue;
        }
        parts[i].hi = parts[i + 1].hi;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return parts;
}

// Lines that leave at most two bands of text, with rules between few of the rows, are a
// frame (a table's border, a row header's edge, a header's underline), not a grid: the
// gaps part the rest. Rules drawn between groups of columns only: inside a group, a blank
// wider than a word space that the rows share parts columns too.
void framedColumns(const FramedColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<Band>& columns = L.columns;
    const std::vector<TextGridEngine::Row>& segmentRows = pictureRowsOf(L);
    const bool rowRules =
        static_cast<double>(L.rules.horizontal.size()) >= p.rowRuleShare * static_cast<double>(segmentRows.size());
    const size_t before = columns.size();
    if (!columns.empty() && static_cast<double>(columns.size()) <= p.maxFrameColumns && L.bars.empty() && !rowRules) {
        std::vector<Band> parts = bandAndGapColumns(L, segmentRows, L.minColumnGap);
        if (parts.size() > columns.size()) {
            r.notes.push_back("lines frame the text without parting it: " + std::to_string(parts.size()) +
                              " columns from the shared gaps between them");
            columns = std::move(parts);
        }
    } else if (!columns.empty() && !L.pitch) {
        // Also where the reading took the rules for bars of the text (a printed page's thin rules).
        std::vector<Band> parts = withColumnsSideBySide(
            bandAndGapColumns(L, segmentRows, std::max(L.minColumnGap, p.innerColumnGap * L.h)), columns, segmentRows,
            p);
        if (parts.size() > columns.size()) {
            r.notes.push_back(std::to_string(parts.size() - columns.size()) +
                              " columns parted by blanks the rows share between column rules");
            columns = std::move(parts);
        }
    }
    r.changed = static_cast<int>(columns.size() - before);
}

// Without separators that part it, the text's columns from the gaps the rows share.
void gapColumns(const SparseColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.columns.empty())
        return;
    int sparse = 0;
    L.columns = SparseColumns::fromGaps(pictureRowsOf(L), L.extent, L.minColumnGap, L.h, sparse, p);
    L.gapColumns = true;
    r.changed = static_cast<int>(L.columns.size());
    r.notes.push_back("columns from shared gaps");
    if (sparse > 0)
        r.notes.push_back(std::to_string(sparse) + " columns with text in a few rows only, set apart by blanks no row crosses");
}

// Only where each word is placed by itself (monospace text): in proportional text a phrase
// over a gap is a header over two columns more often than a value run long.
void settleGapEdges(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || !L.pitch)
        return;
    L.columns = ClearGapEdges::settled(L.columns, pictureRowsOf(L), L.minColumnGap, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column edges a few rows cross set into the blank all rows leave");
}

void dropOverlapColumns(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns)
        return;
    L.columns = OverlapColumns::removed(L.columns, pictureRowsOf(L), L.h, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " columns where only the ends of wider headers overlap taken as the gap they stand in");
}

void joinLoneHeaders(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns)
        return;
    L.columns = LoneHeaderColumns::joined(L.columns, pictureRowsOf(L), L.h, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " header labels set beside their values joined to the column under no label");
}

struct PartTouchingEdges {
    double margin = 0.5;  // text heights inside a column an edge parts it

    static auto fields() { return std::to_array<PassField<PartTouchingEdges>>({{"margin", &PartTouchingEdges::margin}}); }
};

// Each column that holds a touching-columns edge parted there.
void partTouchingEdges(const PartTouchingEdges& p, ScreenPage&, Layout& L, PassReport& r)
{
    std::vector<Band>& columns = L.columns;
    for (double x : L.touching)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].lo + p.margin * L.h < x && x < columns[i].hi - p.margin * L.h) {
                const Band right{x, columns[i].hi};
                columns[i].hi = x;
                columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++r.changed;
                break;
            }
}

std::vector<std::vector<TextGridEngine::Row>> phraseWordsOf(Layout& L);
std::vector<std::vector<TextSegment>> wordsOfRows(const std::vector<std::vector<TextGridEngine::Row>>& rows);

void joinWordSpaceColumns(const WordSpaceColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() < 2)
        return;
    L.columns = WordSpaceColumns::joined(L.columns, pictureRowsOf(L), wordsOfRows(phraseWordsOf(L)), L.h, r.changed, p);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " column edges at a word space of the few rows reaching past the others removed");
}

// In monospace text without separators, column edges a word runs over are no edges.
void joinCrossedColumns(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.pitch || !L.vertical.empty())
        return;
    L.columns = MonospaceColumns::joinCrossed(L.columns, segmentRowsOf(L), page.image, *L.pitch, r.changed);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " column edges a word runs over (word spaces seen in few rows) removed");
}

// A phrase's words are those of the text whose middle it holds, left to right, and only when
// they read as the phrase does; else the phrase stands as one word.
TextGridEngine::Row wordsOf(const std::vector<OCRWord>& words, const TextSegment& s)
{
    TextGridEngine::Row in;
    std::string text;
    for (const OCRWord& w : words)
        if (s.bbox.contains(w.bbox.midX(), w.bbox.midY()))
            in.push_back({w.text, w.bbox, w.confidence});
    std::sort(in.begin(), in.end(), [](const TextSegment& a, const TextSegment& b) { return a.bbox.x < b.bbox.x; });
    for (const TextSegment& w : in)
        text += (text.empty() ? "" : " ") + w.text;
    return text == s.text ? in : TextGridEngine::Row{s};
}

std::vector<OCRWord> allWords(Layout& L)
{
    std::vector<OCRWord> words;
    for (const OCRLine& line : textOf(L))
        words.insert(words.end(), line.words.begin(), line.words.end());
    return words;
}

// Each row's phrases, each phrase its words (wordsOf).
std::vector<std::vector<TextGridEngine::Row>> phraseWordsOf(Layout& L)
{
    const std::vector<OCRWord> words = allWords(L);
    std::vector<std::vector<TextGridEngine::Row>> rows;
    for (const std::vector<size_t>& row : L.rows) {
        std::vector<TextGridEngine::Row>& phrases = rows.emplace_back();
        for (size_t i : row)
            phrases.push_back(wordsOf(words, L.segs[i]));
    }
    return rows;
}

// Each row's words, its phrases run together.
std::vector<std::vector<TextSegment>> wordsOfRows(const std::vector<std::vector<TextGridEngine::Row>>& rows)
{
    std::vector<std::vector<TextSegment>> words;
    for (const std::vector<TextGridEngine::Row>& row : rows) {
        std::vector<TextSegment>& in = words.emplace_back();
        for (const TextGridEngine::Row& phrase : row)
            in.insert(in.end(), phrase.begin(), phrase.end());
    }
    return words;
}

// Each phrase parted where a cut falls in a blank between its words (rows: phraseWordsOf).
// Returns the number of parts made.
int partPhrasesAt(Layout& L, const std::vector<std::vector<TextGridEngine::Row>>& rows, const std::vector<double>& cuts)
{
    int changed = 0;
    for (size_t ri = 0; ri < L.rows.size(); ++ri) {
        std::vector<size_t> parted;
        for (size_t k = 0; k < L.rows[ri].size(); ++k) {
            const size_t i = L.rows[ri][k];
            std::vector<TextSegment> parts;
            for (const TextSegment& w : rows[ri][k]) {
                const bool newPart = parts.empty() || std::any_of(cuts.begin(), cuts.end(), [&](double x) {
                    return parts.back().bbox.maxX() < x && x < w.bbox.x;
                });
                if (newPart) {
                    parts.push_back(w);
                } else {
                    parts.back().text += " " + w.text;
                    parts.back().bbox = parts.back().bbox.unite(w.bbox);
                    parts.back().confidence = std::min(parts.back().confidence, w.confidence);
                }
            }
            // The phrase's own confidence stays the floor: words keep what the reading gave them.
            for (TextSegment& part : parts)
                part.confidence = std::min(part.confidence, L.segs[i].confidence);
            parted.push_back(i);
            if (parts.size() < 2)
                continue;
            changed += static_cast<int>(parts.size() - 1);
            L.segs[i] = parts.front();
            for (size_t j = 1; j < parts.size(); ++j) {
                parted.push_back(L.segs.size());
                L.segs.push_back(parts[j]);
            }
        }
        L.rows[ri] = std::move(parted);
    }
    L.segmentRows.reset();
    L.pictureRows.reset();
    return changed;
}

// Proportional text the gaps left one column: the words each phrase holds, then the column
// gaps their blanks show (AlignedGapColumns), each phrase parted there.
void partAlignedGaps(const AlignedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() > 1 || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<double> cuts = AlignedGapColumns::gaps(rows, L.h, p);
    if (cuts.empty())
        return;
    r.changed = partPhrasesAt(L, rows, cuts);
    L.columns = TextGridEngine::bandsOf(cuts, L.extent.x - 1, L.extent.maxX() + 1);
    r.notes.push_back(std::to_string(cuts.size()) + " column gaps no wider than a word space read from the words' " +
                      "blanks every row leaves, edges lined up either side; " + std::to_string(r.changed) +
                      " phrases parted there");
}

// A few rows the gaps and their blanks left one column: short labels a word space before
// values starting at one x (LabelColumns), each phrase parted there.
void partLabelColumns(const LabelColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() > 1 || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::optional<double> cut = LabelColumns::cut(rows, L.h, p);
    if (!cut)
        return;
    r.changed = partPhrasesAt(L, rows, {*cut});
    L.columns = TextGridEngine::bandsOf({*cut}, L.extent.x - 1, L.extent.maxX() + 1);
    r.notes.push_back("a column of values starting at one x a word space after short labels; " +
                      std::to_string(r.changed) + " phrases parted there");
}

// Proportional text in columns from the gaps: a right-aligned column a word space before a
// left-aligned one inside a column (FacingEdgeColumns) parts it, and the phrases over the edge.
void partFacingEdges(const FacingEdgeColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<std::vector<TextSegment>> words = wordsOfRows(rows);
    const std::vector<double> cuts = FacingEdgeColumns::cuts(words, L.columns, L.h, p);
    if (cuts.empty())
        return;
    const int parted = partPhrasesAt(L, rows, cuts);
    int lines = 0;
    for (double x : cuts)
        for (size_t i = 0; i < L.columns.size(); ++i)
            if (L.columns[i].lo < x && x < L.columns[i].hi) {
                RowIndices split;
                for (const std::vector<size_t>& row : L.rows)
                    for (std::vector<size_t>& line : FacingEdgeColumns::rowsOf(L.segs, row, x, L.columns[i], L.h, p))
                        split.push_back(std::move(line));
                lines += static_cast<int>(split.size() - L.rows.size());
                L.rows = std::move(split);
                const Band right{x, L.columns[i].hi};
                L.columns[i].hi = x;
                L.columns.insert(L.columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++r.changed;
                break;
            }
    L.segmentRows.reset();
    L.pictureRows.reset();
    r.notes.push_back(std::to_string(r.changed) + " columns parted where right-aligned text ends a word space " +
                      "before left-aligned text starts, row over row; " + std::to_string(parted) +
                      " phrases parted there");
    if (lines > 0)
        r.notes.push_back(std::to_string(lines) + " lines joined as wrapped cells are rows again: each holds text " +
                          "both sides of the facing edge");
}

// Proportional text in columns from the gaps: a blank wide in some rows that the other rows
// cross with a cell over both sides (SpannedGapColumns) parts the column it stands in.
// Each column holding one of xs parted there; returns the number of columns parted.
int partColumnsAt(Layout& L, const std::vector<double>& xs)
{
    int parted = 0;
    for (double x : xs)
        for (size_t i = 0; i < L.columns.size(); ++i)
            if (L.columns[i].lo < x && x < L.columns[i].hi) {
                const Band right{x, L.columns[i].hi};
                L.columns[i].hi = x;
                L.columns.insert(L.columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
                ++parted;
                break;
            }
    return parted;
}

void partSpannedGaps(const SpannedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    r.changed = partColumnsAt(L, SpannedGapColumns::gaps(pictureRowsOf(L), L.columns, L.minColumnGap, L.h, p));
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column gaps wide in some rows, crossed in the others by a cell " +
                          "over both sides");
}

// Proportional text in columns from the gaps: numbers lined up row under row a word space
// apart (AlignedNumberColumns) part the column they stand in, and the phrases over the blank.
void partAlignedNumbers(const AlignedNumberColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    const std::vector<std::vector<TextGridEngine::Row>> rows = phraseWordsOf(L);
    const std::vector<std::vector<TextSegment>> words = wordsOfRows(rows);
    const std::vector<double> cuts = AlignedNumberColumns::cuts(words, L.columns, L.h, p);
    if (cuts.empty())
        return;
    const int parted = partPhrasesAt(L, rows, cuts);
    r.changed = partColumnsAt(L, cuts);
    r.notes.push_back(std::to_string(r.changed) + " columns parted where numbers line up row under row a word " +
                      "space apart; " + std::to_string(parted) + " phrases parted there");
}

// Proportional text in columns from the gaps: a column whose cells start in line in a few
// rows, its gap crossed in many others by long values of the column before it
// (CrossedGapColumns), parts the column it stands in.
void partCrossedGaps(const CrossedGapColumns::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.empty() || L.pitch)
        return;
    r.changed = partColumnsAt(L, CrossedGapColumns::gaps(pictureRowsOf(L), L.columns, L.minColumnGap, L.h, p));
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " column gaps whose cells start in line in some rows, crossed " +
                          "in many others by long values of the column before");
}

// Proportional text in columns from the gaps: a phrase the reading ran over column edges,
// its words starting where the columns' text starts (ColumnStartWords), parted there. The
// first row's only phrase is the table's title or a header over its columns, whatever lines
// up, unless it holds a label ending in a colon as the column's other cells do.
void partColumnStartWords(const ColumnStartWords::Params& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.gapColumns || L.columns.size() < 2 || L.pitch)
        return;
    const std::vector<TextGridEngine::Row> segmentRows = segmentRowsOf(L);
    const std::vector<OCRWord> words = allWords(L);
    // The words of the rows under the first, before any is parted: its labels' evidence.
    std::vector<std::vector<TextSegment>> under;
    for (const std::vector<TextGridEngine::Row>& row : phraseWordsOf(L)) {
        std::vector<TextSegment>& in = under.emplace_back();
        for (const TextGridEngine::Row& phrase : row)
            in.insert(in.end(), phrase.begin(), phrase.end());
    }
    if (!under.empty())
        under.erase(under.begin());
    for (size_t ri = 0; ri < L.rows.size(); ++ri) {
        std::vector<size_t>& row = L.rows[ri];
        const bool lone = ri == 0 && row.size() < 2;
        // Where the other rows' text stands: the phrase's own words line up with themselves.
        std::vector<TextGridEngine::Row> others = segmentRows;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(ri));
        const std::vector<std::optional<Band>> text = ColumnPlacement::textOf(others, L.columns, L.minColumnGap);
        const std::vector<std::optional<double>> starts = ColumnStartWords::commonStarts(others, L.columns, L.h, p);
        std::vector<size_t> parted;
        for (size_t i : row) {
            parted.push_back(i);
            const TextGridEngine::Row in = wordsOf(words, L.segs[i]);
            const std::vector<size_t> cuts = ColumnStartWords::cuts(in, L.columns, text, starts, L.h, p);
            if (cuts.empty() || (lone && !ColumnStartWords::colonLabels(in, cuts, under, L.columns, p)))
                continue;
            std::vector<TextSegment> parts;
            for (size_t k = 0; k < in.size(); ++k) {
                if (k == 0 || std::find(cuts.begin(), cuts.end(), k) != cuts.end()) {
                    parts.push_back(in[k]);
                } else {
                    parts.back().text += " " + in[k].text;
                    parts.back().bbox = parts.back().bbox.unite(in[k].bbox);
                }
            }
            // The phrase's confidence stays the parts': words keep what the reading gave the phrase.
            for (TextSegment& part : parts)
                part.confidence = L.segs[i].confidence;
            r.changed += static_cast<int>(parts.size() - 1);
            L.segs[i] = parts.front();
            for (size_t j = 1; j < parts.size(); ++j) {
                parted.push_back(L.segs.size());
                L.segs.push_back(parts[j]);
            }
        }
        row = std::move(parted);
    }
    if (r.changed == 0)
        return;
    L.segmentRows.reset();
    L.pictureRows.reset();
    r.notes.push_back(std::to_string(r.changed) + " phrases parted where their words start the columns they run over");
}

struct Placed {
    int row = 0;
    int c0 = 0;
    int c1 = 0;
    TextSegment seg;
};

// One cell of the phrases anchored at one row and column, in reading order (lines apart
// by more than lineGap text heights, h).
Cell cellOf(std::pair<int, int> anchor, std::vector<const Placed*>& group, double h, double lineGap)
{
    // Reading order: by line, then left to right. Not a strict weak order, hence by insertion.
    for (size_t i = 1; i < group.size(); ++i)
        for (size_t j = i; j > 0; --j) {
            const TextSegment& a = group[j]->seg;
            const TextSegment& b = group[j - 1]->seg;
            const double dy = a.bbox.midY() - b.bbox.midY();
            if (!(std::abs(dy) > lineGap * h ? dy < 0 : a.bbox.x < b.bbox.x))
                break;
            std::swap(group[j], group[j - 1]);
        }
    Cell cell;
    cell.row = anchor.first;
    cell.col = anchor.second;
    int c1 = anchor.second;
    double confidence = 1;
    BBox box = group.front()->seg.bbox;
    for (const Placed* p : group) {
        if (!cell.text.empty())
            cell.text += ' ';
        cell.text += p->seg.text;
        c1 = std::max(c1, p->c1);
        confidence = std::min(confidence, p->seg.confidence);
        box = box.unite(p->seg.bbox);
    }
    cell.colSpan = c1 - cell.col + 1;
    cell.confidence = confidence;
    cell.bbox = box;
    return cell;
}

struct PlaceText {
    double minRows = 2;      // a table has this many rows ...
    double minColumns = 2;   // ... and columns at least
    double phraseGap = 1.8;  // pitches: in monospace text a word closer to its neighbour goes where it goes
    // Text heights: elsewhere a phrase over no column's text (a header's words parted at a wider
    // space, code in it) closer to its neighbour goes where that goes; column gaps are wider.
    double strayGap = 1.0;
    double lineGap = 0.5;    // text heights: a cell's phrases apart by more stand on lines of their own

    static auto fields()
    {
        return std::to_array<PassField<PlaceText>>({{"minRows", &PlaceText::minRows},
                                                    {"minColumns", &PlaceText::minColumns},
                                                    {"phraseGap", &PlaceText::phraseGap},
                                                    {"strayGap", &PlaceText::strayGap},
                                                    {"lineGap", &PlaceText::lineGap}});
    }
};

// Each phrase placed in the columns its ends fall in and whose text it stands over;
// phrases sharing a row and first column make one cell. In monospace text a word one
// space from its neighbour goes where the neighbour goes; elsewhere a phrase over no column's
// text goes with a neighbour closer than a column gap.
void placeText(const PlaceText& p, ScreenPage&, Layout& L, PassReport& r)
{
    const std::vector<Band>& columns = L.columns;
    if (static_cast<double>(columns.size()) < p.minColumns || static_cast<double>(L.rows.size()) < p.minRows) {
        r.notes.push_back("no table: " + std::to_string(L.rows.size()) + " rows, " + std::to_string(columns.size()) +
                          " columns");
        L.stopped = true;
        return;
    }
    const std::vector<TextGridEngine::Row>& segmentRows = segmentRowsOf(L);
    std::vector<Placed> placed;
    const std::vector<std::optional<Band>> text = ColumnPlacement::textOf(segmentRows, columns, L.minColumnGap);
    const double phraseGap = L.pitch ? p.phraseGap * *L.pitch : p.strayGap * L.h;
    ColumnPlacement::Moves moves;
    for (size_t row = 0; row < segmentRows.size(); ++row) {
        const std::vector<ColumnPlacement::Span> spans =
            ColumnPlacement::spansOf(segmentRows[row], columns, text, L.h, phraseGap, moves);
        for (size_t i = 0; i < spans.size(); ++i)
            placed.push_back({static_cast<int>(row), spans[i].first, spans[i].second, segmentRows[row][i]});
    }
    if (moves.narrowed > 0)
        r.notes.push_back(std::to_string(moves.narrowed) + " phrases kept to the columns whose text they stand over");
    if (moves.strays > 0)
        r.notes.push_back(std::to_string(moves.strays) + " words between columns kept with the phrase beside them");
    Table table;
    table.rows = static_cast<int>(segmentRows.size());
    table.cols = static_cast<int>(columns.size());
    table.bbox = L.extent;
    std::map<std::pair<int, int>, std::vector<const Placed*>> groups;
    for (const Placed& pl : placed)
        groups[{pl.row, pl.c0}].push_back(&pl);
    for (auto& [anchor, group] : groups)
        table.cells.push_back(cellOf(anchor, group, L.h, p.lineGap));
    r.changed = static_cast<int>(table.cells.size());
    L.table = std::move(table);
}

void rowSpans(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    // Column lines enclose the cells whether they run the table's height or stop where boxes
    // set apart end (separated borders).
    const bool grid = !L.rules.vertical.empty() || L.partial > 0;
    if ((r.changed = RowSpans::apply(*L.table, L.columns, L.horizontal, page.image, L.h, grid)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells span the rows their column's rule leaves open");
}

void columnSpans(const ColumnSpans::Params& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    r.changed = ColumnSpans::apply(*L.table, L.columns, L.rules.vertical, page.grey, page.image.width,
                                   page.image.height, L.h, p);
    if (r.changed > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells span the columns whose rule stops at their text");
}

void centredSpans(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if ((r.changed = CentredSpans::apply(*L.table)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells centred between rows span the rows around them");
}

struct HeaderSpansPass {
    // Of the table's width a rule under the header runs over, at least; a group label's short
    // rule between the header's rows runs over its columns only.
    double acrossShare = 0.9;
    double reach = 2;  // pixels above and below the rule's middle its ink is looked for

    static auto fields()
    {
        return std::to_array<PassField<HeaderSpansPass>>(
            {{"acrossShare", &HeaderSpansPass::acrossShare}, {"reach", &HeaderSpansPass::reach}});
    }
};

// The one ruling line across the table with text of it above and below: the rule under the
// header of a table ruled only there and round it (none where rules part the body's rows).
std::optional<double> headerRuleOf(const Layout& L, const Image& image, const HeaderSpansPass& p)
{
    const BBox extent = *L.table->bbox;
    std::optional<double> out;
    for (double y : L.rules.horizontal) {
        const auto aboveIt = [&](const Cell& c) { return c.bbox && c.bbox->maxY() < y; };
        const auto belowIt = [&](const Cell& c) { return c.bbox && c.bbox->y > y; };
        if (!std::any_of(L.table->cells.begin(), L.table->cells.end(), aboveIt) ||
            !std::any_of(L.table->cells.begin(), L.table->cells.end(), belowIt))
            continue;
        if (RowSpans::ruleRuns(image, extent, y - p.reach, y + p.reach, p.acrossShare * extent.w).empty())
            continue;
        if (out)
            return std::nullopt;
        out = y;
    }
    return out;
}

void headerSpans(const HeaderSpansPass& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table || !L.table->bbox)
        return;
    const std::optional<double> rule = headerRuleOf(L, page.image, p);
    if (rule && (r.changed = HeaderSpans::apply(*L.table, *rule)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " labels in a header's last row, empty above, span the header");
}

void groupRules(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if ((r.changed = GroupRules::apply(*L.table, L.columns, page.image, L.h)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " group labels span the columns their short rule runs over");
}

struct JoinAttachedColumns {
    double reach = 1.8;  // pitches: a column this close behind the one before only trails it

    static auto fields() { return std::to_array<PassField<JoinAttachedColumns>>({{"reach", &JoinAttachedColumns::reach}}); }
};

void joinAttachedColumns(const JoinAttachedColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table || !L.pitch)
        return;
    if ((r.changed = AttachedColumns::join(*L.table, p.reach * *L.pitch)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " columns that only trail the one before them joined to it");
}

// A phrase with wide word spaces, cut into columns that hold text in its row alone.
void joinPhraseColumns(const PhraseColumns& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    std::vector<BBox> words;
    for (const OCRWord& w : allWords(L))
        words.push_back(w.bbox);
    if ((r.changed = PhraseColumns::join(*L.table, L.vertical, words, L.h, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " columns holding the rest of one row's phrase joined to it");
}

struct DropScreenChrome {
    double minRows = 2;  // a table keeps this many rows ...
    double minColumns = 1; // ... and columns once the chrome is out

    static auto fields()
    {
        return std::to_array<PassField<DropScreenChrome>>(
            {{"minRows", &DropScreenChrome::minRows}, {"minColumns", &DropScreenChrome::minColumns}});
    }
};

void dropScreenChrome(const DropScreenChrome& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    // Letters and row numbers in boxed cells are the table's own header, as drawn.
    if (L.boxed)
        return;
    const size_t before = L.table->cells.size();
    ScreenChrome::remove(*L.table, r.notes, L.sheetFrame, !L.vertical.empty());
    r.changed = static_cast<int>(before) - static_cast<int>(L.table->cells.size());
    if (L.table->rows < p.minRows || L.table->cols < p.minColumns) {
        r.notes.push_back("no table once the screen chrome is out");
        L.table.reset();
        L.stopped = true;
    }
}

void restoreDashes(const NoTuning&, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    L.beforeRewrites = L.table;
    if ((r.changed = DashLookalikes::restore(*L.table, page.image, L.h)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " dashes read as \"_\", \"=\" or another small mark given back as the dash their ink shows");
}

// Lone dashes drawn with bars as long read as most of them were (flagChanges flags them).
void agreeLoneDashes(const LoneDashAgreement::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if (!L.beforeRewrites)
        L.beforeRewrites = L.table;
    if ((r.changed = LoneDashAgreement::agree(*L.table, page.image, L.h, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " lone dashes read as most dashes drawn as long were");
}

void restoreMinusSigns(const MinusSigns::Tuning& p, ScreenPage& page, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    if (!L.beforeRewrites)
        L.beforeRewrites = L.table;
    if ((r.changed = MinusSigns::restore(*L.table, page.image, p)) > 0)
        r.notes.push_back(std::to_string(r.changed) +
                          " hyphens before numbers drawn as wide as a minus read as the minus sign");
}

// A number whose cell holds room for another digit is doubtful: its text stands as read.
void flagWideNumbers(const WideNumbers::Tuning& p, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    std::vector<BBox> wide = WideNumbers::find(*L.table, p);
    if ((r.changed = static_cast<int>(wide.size())) > 0)
        r.notes.push_back(std::to_string(r.changed) + " numbers flagged whose cells are wider than their digits");
    L.changed.insert(L.changed.end(), wide.begin(), wide.end());
    r.where = std::move(wide);
}

// The cells whose text a pass changed keep a confidence low enough to be flagged: those over
// the places the passes on the reading changed, and those the passes on the grid rewrote.
void flagChanges(const NoTuning&, ScreenPage&, Layout& L, PassReport& r)
{
    if (!L.table)
        return;
    Table& table = *L.table;
    const Table& before = L.beforeRewrites ? *L.beforeRewrites : table;
    std::vector<BBox> changed = L.changed;
    for (const Cell& cell : table.cells)
        if (cell.bbox && std::none_of(before.cells.begin(), before.cells.end(), [&](const Cell& c) {
                return c.row == cell.row && c.col == cell.col && c.text == cell.text;
            }))
            changed.push_back(*cell.bbox);
    if ((r.changed = TextChanges::flag(table, changed)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " cells flagged where passes took out, put in or rewrote characters");
    r.where = std::move(changed);
}

// One word read by itself, enlarged as the other re-reads are.
std::optional<UnsureWords::Reading> readEnlarged(const TextOCR& ocr, const Image& crop)
{
    const std::optional<Image> big = crop.scaled(3.0);
    if (!big)
        return std::nullopt;
    TextOCR once = ocr;
    once.minimumTextHeight = 0.0f;
    UnsureWords::Reading reading{{}, 1.0};
    for (const OCRLine& line : once.recognize(*big)) {
        reading.text += (reading.text.empty() ? "" : " ") + line.text;
        reading.confidence = std::min(reading.confidence, line.confidence);
    }
    return reading.text.empty() ? std::nullopt : std::optional<UnsureWords::Reading>(reading);
}

// The box alone, no margin (the cell's own lines stand a few pixels off), enlarged as the
// other re-reads are; with the lowest line confidence of that reading.
std::optional<UnsureWords::Reading> readAlone(const TextOCR& ocr, const Image& image, const BBox& box)
{
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(box.maxX())) + 1);
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(box.maxY())) + 1);
    if (x1 - x0 < 2 || y1 - y0 < 2)
        return std::nullopt;
    return readEnlarged(ocr, image.cropped(x0, y0, x1, y1));
}

// The most the recogniser may enlarge a letter bar itself: the bar comes enlarged three times
// already, its letters well over the recogniser's target height. A filled header taken for a
// bar, its median glyph a rule's or a dot's, was enlarged some nine times in all and read
// slower than the whole page.
constexpr double letterBarRecogniserUpscale = 1.5;

// A sheet's letter bar read with capitals only.
SheetLetterBar::Reader capitalsOf(const TextOCR& ocr)
{
    return [&ocr](const Image& bar) {
        TextOCR once = ocr;
        once.minimumTextHeight = 0.0f;
        once.maxUpscale = letterBarRecogniserUpscale;
        once.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return once.recognize(bar);
    };
}

// The page's reading. Read with the page, a sheet's letter bar is one garbled word that the
// recogniser tries in every language, which took longer than the rest of the page: a bar
// whose letters read as column letters by themselves is painted out of the page instead, and
// its letters come back as the top line.
std::vector<OCRLine> readPage(const TextOCR& ocr, const Image& image, std::vector<std::string>& notes)
{
    const std::optional<std::pair<int, int>> bar = SheetLetterBar::bandAtTop(image);
    if (!bar)
        return ocr.recognize(image);
    const std::vector<OCRWord> letters = SheetLetterBar::letters(image, bar->first, bar->second, capitalsOf(ocr));
    if (letters.empty())
        return ocr.recognize(image);
    std::vector<OCRLine> lines = ocr.recognize(SheetLetterBar::paintedOut(image, bar->first, bar->second));
    lines.insert(lines.begin(), SheetLetterBar::lineOf(letters));
    notes.push_back(std::to_string(letters.size()) + " column letters read by themselves on the sheet's letter bar");
    return lines;
}

struct TintedArea;

// What a re-reading pass works on: the page's lines so far, the recogniser of this run
// (ReadAhead), and the page's tinted area, found once for the page's reading and each try.
struct ReadWork {
    const TextOCR& ocr;
    std::vector<OCRLine>& lines;
    const TintedArea* tinted = nullptr;  // none, or readTintedCells is skipped
};

struct ReadDarkBars {
    double maxBars = 6;    // a header bar and a selection or two; a page striped with more is not read bar by bar
    double minWidth = 8;   // pixels
    // The bar's extent is found along a row just under its top, over runs of at least the
    // bar's height divided by probeDivisor, and probeFloor pixels (whole pixels).
    double probeFloor = 3;
    double probeDivisor = 2;

    static auto fields()
    {
        return std::to_array<PassField<ReadDarkBars>>({{"maxBars", &ReadDarkBars::maxBars},
                                                       {"minWidth", &ReadDarkBars::minWidth},
                                                       {"probeFloor", &ReadDarkBars::probeFloor},
                                                       {"probeDivisor", &ReadDarkBars::probeDivisor}});
    }
};

// Light text on a dark bar (a header bar, a selected row) is read again inverted, and that
// reading replaces whatever the first one made of the bar.
void readDarkBars(const ReadDarkBars& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    const Image& image = page.image;
    std::vector<OCRLine>& lines = work.lines;
    std::vector<std::pair<int, int>> bars = BackgroundBands().darkBars(image);
    if (static_cast<double>(bars.size()) > p.maxBars) {
        r.notes.push_back(std::to_string(bars.size()) + " dark bars: too many to read again");
        bars.clear();
    }
    for (const auto& [y0, y1] : bars) {
        // The bar's own width only: the light page beside it, inverted, reads as ink.
        const auto [x0, x1] =
            BarExtent::along(image, std::min(y0 + 1, image.height - 1),
                             std::max(static_cast<int>(p.probeFloor), (y1 - y0) / std::max(1, static_cast<int>(p.probeDivisor))));
        if (x1 - x0 < p.minWidth)
            continue;
        Image strip = image.cropped(x0, y0, x1, y1);
        for (std::uint8_t& v : strip.rgb)
            v = static_cast<std::uint8_t>(255 - v);
        std::vector<OCRLine> again = work.ocr.recognize(strip);
        // Words beside a bar that does not span the page (a selection stopping at a spanned
        // cell) are not in the strip and stay.
        removeWords(lines, [&](const OCRWord& w) {
            return w.bbox.midY() >= y0 && w.bbox.midY() < y1 && w.bbox.midX() >= x0 && w.bbox.midX() < x1;
        });
        r.where.push_back(BBox{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0),
                               static_cast<double>(y1 - y0)});
        for (OCRLine& line : again) {
            line.bbox.x += x0;
            line.bbox.y += y0;
            for (OCRWord& w : line.words) {
                w.bbox.x += x0;
                w.bbox.y += y0;
            }
            lines.push_back(std::move(line));
        }
    }
    r.changed = static_cast<int>(bars.size());
    if (!bars.empty())
        r.notes.push_back("light text on " + std::to_string(bars.size()) + " dark bars read again inverted");
}

struct ReadUnreadBands {
    // A little of the page above and below, as a reading expects around a line: the band's
    // height divided by padDivisor, and minPad pixels at least (whole pixels).
    double minPad = 2;
    double padDivisor = 3;

    static auto fields()
    {
        return std::to_array<PassField<ReadUnreadBands>>(
            {{"minPad", &ReadUnreadBands::minPad}, {"padDivisor", &ReadUnreadBands::padDivisor}});
    }
};

// Bands of text the page's reading missed, read again by themselves; each band spans the
// whole width, so a word read there stands where the page has it. A sliver of a line the
// capture's edge cuts through is not read: what a reading makes of it is taken out with the
// clipped lines, and enlarged to the text's height a fifth of the page's time went on it.
void readUnreadBands(const ReadUnreadBands& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    const Image& image = page.image;
    const std::vector<std::pair<int, int>> bands = UnreadBands().find(image, work.lines);
    const double h = TextHeight::median(work.lines);
    int read = 0;
    int slivers = 0;
    for (const auto& [y0, y1] : bands) {
        const BBox band{0, static_cast<double>(y0), static_cast<double>(image.width), static_cast<double>(y1 - y0)};
        if (ClippedLines::cutByEdge(image, band, h, ClippedLines::Settings{})) {
            ++slivers;
            continue;
        }
        const int pad = std::max(static_cast<int>(p.minPad), (y1 - y0) / std::max(1, static_cast<int>(p.padDivisor)));
        const int top = std::max(0, y0 - pad);
        std::vector<OCRLine> again =
            work.ocr.recognize(image.cropped(0, top, image.width, std::min(image.height, y1 + pad)));
        for (OCRLine& line : again) {
            line.bbox.y += top;
            for (OCRWord& w : line.words)
                w.bbox.y += top;
            r.where.push_back(line.bbox);
            work.lines.push_back(std::move(line));
            ++read;
        }
    }
    r.changed = read;
    if (read > 0)
        r.notes.push_back(std::to_string(read) + " lines read again in " + std::to_string(static_cast<int>(bands.size()) - slivers) +
                          " bands the page's reading left empty");
    if (slivers > 0)
        r.notes.push_back(std::to_string(slivers) + " bands of text the capture's edge cuts through not read");
}

std::optional<OCRLine> wordsOverNone(const OCRLine& line, const std::vector<OCRLine>& lines);

// A patch's reading placed on the page, its words below minConfidence left out.
std::vector<OCRLine> readPatch(const TextOCR& ocr, const UnreadInk::Patch& patch, double minConfidence)
{
    std::vector<OCRLine> lines = ocr.recognize(patch.image);
    for (OCRLine& line : lines) {
        line.bbox.x += patch.x0;
        line.bbox.y += patch.y0;
        for (OCRWord& w : line.words) {
            w.bbox.x += patch.x0;
            w.bbox.y += patch.y0;
        }
        std::erase_if(line.words, [&](const OCRWord& w) { return w.confidence < minConfidence; });
    }
    std::erase_if(lines, [](const OCRLine& line) { return line.words.empty(); });
    return lines;
}

double meanConfidence(const std::vector<const OCRWord*>& words)
{
    double sum = 0;
    for (const OCRWord* w : words)
        sum += w->confidence;
    return words.empty() ? 0 : sum / static_cast<double>(words.size());
}

// Lines the page's reading lost beside lines it read, each read alone with the ink round it
// painted out. Words as tall as two lines give way to the cut-out's reading when it reads
// two lines and is surer; over ink no word covers, the words it reads over no word of the
// page's reading are added. Either way the words are flagged as text the page's reading
// did not have.
void readUnreadInk(const UnreadInk::Tuning& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    const std::vector<UnreadInk::Patch> patches =
        UnreadInk::find(page.image, work.lines, page.textHeightOf(work.lines), p);
    std::vector<OCRLine> added;
    std::set<std::pair<size_t, size_t>> replaced;
    int stacked = 0;
    int unread = 0;
    for (const UnreadInk::Patch& patch : patches) {
        std::vector<OCRLine> again = readPatch(work.ocr, patch, p.minConfidence);
        if (patch.words.empty()) {
            for (const OCRLine& line : again)
                if (std::optional<OCRLine> words = wordsOverNone(line, work.lines)) {
                    added.push_back(std::move(*words));
                    ++unread;
                }
            continue;
        }
        std::vector<const OCRWord*> before;
        for (const auto& [li, wi] : patch.words)
            before.push_back(&work.lines[li].words[wi]);
        std::vector<const OCRWord*> after;
        for (const OCRLine& line : again)
            for (const OCRWord& w : line.words)
                after.push_back(&w);
        if (again.size() < 2 || meanConfidence(after) < meanConfidence(before) + p.surerBy)
            continue;
        replaced.insert(patch.words.begin(), patch.words.end());
        for (OCRLine& line : again) {
            for (OCRWord& w : line.words)
                w.rewritten = true;
            added.push_back(std::move(line));
        }
        ++stacked;
    }
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
        OCRLine& line = work.lines[it->first];
        line.words.erase(line.words.begin() + static_cast<std::ptrdiff_t>(it->second));
        if (std::next(it) == replaced.rend() || std::next(it)->first != it->first)
            rejoinWords(line);
    }
    if (!replaced.empty())
        std::erase_if(work.lines, [](const OCRLine& line) { return line.words.empty(); });
    for (OCRLine& line : added) {
        r.where.push_back(line.bbox);
        work.lines.push_back(std::move(line));
    }
    r.changed = static_cast<int>(added.size());
    if (stacked > 0)
        r.notes.push_back(std::to_string(stacked) + " runs of words as tall as two lines read again alone as lines");
    if (unread > 0)
        r.notes.push_back(std::to_string(unread) + " lines of ink no word covered read alone with the ink round them " +
                          "painted out");
}

// Faint lines read again in a band of their own, where the reading thresholds them by
// themselves; the new reading replaces the band's words when it is the surer one.
void readFaintLines(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    const Image& image = page.image;
    std::vector<OCRLine>& lines = work.lines;
    int replaced = 0;
    const std::vector<std::pair<int, int>> bands = FaintLines().find(image, lines);
    for (const auto& [y0, y1] : bands) {
        auto inBand = [&](const OCRWord& w) { return w.bbox.midY() >= y0 && w.bbox.midY() < y1; };
        std::vector<OCRLine> again = work.ocr.recognize(image.cropped(0, y0, image.width, y1));
        double before = 0;
        int nBefore = 0;
        for (const OCRLine& line : lines)
            for (const OCRWord& w : line.words)
                if (inBand(w)) {
                    before += w.confidence;
                    ++nBefore;
                }
        double after = 0;
        int nAfter = 0;
        for (OCRLine& line : again) {
            line.bbox.y += y0;
            for (OCRWord& w : line.words) {
                w.bbox.y += y0;
                after += w.confidence;
                ++nAfter;
            }
        }
        if (nAfter == 0 || nBefore == 0 || after / nAfter <= before / nBefore)
            continue;
        removeWords(lines, inBand);
        for (OCRLine& line : again)
            lines.push_back(std::move(line));
        r.where.push_back(BBox{0, static_cast<double>(y0), static_cast<double>(image.width), static_cast<double>(y1 - y0)});
        ++replaced;
    }
    r.changed = replaced;
    if (!bands.empty())
        r.notes.push_back(std::to_string(bands.size()) + " bands of faint light-grey text read again by themselves, " +
                          std::to_string(replaced) + " of them read surer so");
}

struct ReadTintedCells {
    double minSize = 8;  // pixels across and down a tinted area is read again
    // A new reading of a line replaces the words it stands over when its words are surer by
    // surerBy on average, or, over none, are read at least sureAlone.
    double surerBy = 0.05;
    double sureAlone = 0.7;
    // A second tint covering this share of the first's pixels makes the page one of several
    // shades, read with all of them made background (LightShades).
    double likeShare = 0.5;
    // A page whose ground is a light colour of little chroma over groundShare of it, its
    // channels groundStep darker than white together, hides coloured text (links) darker
    // than the ground but lighter than the black text from the page's reading.
    double groundShare = 0.4;
    double groundStep = 80;

    static auto fields()
    {
        return std::to_array<PassField<ReadTintedCells>>({{"minSize", &ReadTintedCells::minSize},
                                                          {"likeShare", &ReadTintedCells::likeShare},
                                                          {"surerBy", &ReadTintedCells::surerBy},
                                                          {"sureAlone", &ReadTintedCells::sureAlone},
                                                          {"groundShare", &ReadTintedCells::groundShare},
                                                          {"groundStep", &ReadTintedCells::groundStep}});
    }
};

// The page's tinted area, where it is large enough to be read again, with the tint made white.
struct TintedArea {
    int x0 = 0;
    int y0 = 0;
    Image flattened;
    bool ground = false;  // the whole page, its ground made white
};

// Pixels of the image within the settings' tolerance of the tint, made white.
long whitenTint(Image& image, const std::array<int, 3>& tint, const TintedBackground::Settings& settings)
{
    long n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* q = image.pixel(x, y);
            if (std::abs(q[0] - tint[0]) + std::abs(q[1] - tint[1]) + std::abs(q[2] - tint[2]) <= settings.tolerance) {
                q[0] = q[1] = q[2] = 255;
                ++n;
            }
        }
    return n;
}

// Whether the page's shaded cells split between two tints of like extent (a grid coloured
// by value): with one tint made white, the other would read as dark.
bool twoTints(const Image& image, const std::array<int, 3>& tint, const TintedBackground::Settings& settings,
              double likeShare)
{
    Image rest = image;
    const long first = whitenTint(rest, tint, settings);
    const std::optional<std::array<int, 3>> other = TintedBackground::tintOf(rest, settings);
    return other && static_cast<double>(whitenTint(rest, *other, settings)) >= likeShare * static_cast<double>(first);
}

// The whole page with its ground made white, where the ground is a light colour of little
// chroma, dark enough for coloured text to pass for ground in the page's reading.
std::optional<TintedArea> groundArea(const Image& image, const ReadTintedCells& p)
{
    TintedBackground::Settings settings;
    settings.chroma = 0;
    settings.share = p.groundShare;
    const std::optional<std::array<int, 3>> ground = TintedBackground::tintOf(image, settings);
    if (!ground || 3 * 255 - ((*ground)[0] + (*ground)[1] + (*ground)[2]) < p.groundStep)
        return std::nullopt;
    return TintedArea{0, 0, TintedBackground::flattened(image, *ground, TintedBackground::Settings{}), true};
}

// The pixels of a grey copy of the image that differ from its grey: x0, y0, x1, y1
// (end-exclusive), empty when none do.
std::array<int, 4> changedExtent(const Image& image, const Image& flat)
{
    const std::vector<std::uint8_t> grey = image.grey();
    std::array<int, 4> e{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (grey[static_cast<size_t>(y) * image.width + x] != *flat.pixel(x, y)) {
                e = {std::min(e[0], x), std::min(e[1], y), std::max(e[2], x + 1), std::max(e[3], y + 1)};
            }
    return e;
}

std::optional<TintedArea> tintedArea(const Image& image, const ReadTintedCells& p)
{
    const TintedBackground::Settings settings;
    const std::optional<std::array<int, 3>> tint = TintedBackground::tintOf(image, settings);
    if (tint && !twoTints(image, *tint, settings, p.likeShare)) {
        const auto [x0, y0, x1, y1] = TintedBackground::extentOf(image, *tint, settings);
        if (x1 - x0 < p.minSize || y1 - y0 < p.minSize)
            return std::nullopt;
        return TintedArea{x0, y0, TintedBackground::flattened(image.cropped(x0, y0, x1, y1), *tint, settings)};
    }
    // Greys, and tints of like extent, all at once, each against its own grey. Like a tint,
    // they are read again only where what they change is minSize across and down: a bold
    // glyph's own grey ("MM") taken for a shade is no shaded cell, and the page read again
    // whole for it took as long as its first reading.
    if (std::optional<Image> flat = PreparedPage::shadesFlattened(image, LightShades::Tuning{})) {
        const auto [x0, y0, x1, y1] = changedExtent(image, *flat);
        if (x1 - x0 < p.minSize || y1 - y0 < p.minSize)
            return std::nullopt;
        return TintedArea{0, 0, std::move(*flat)};
    }
    return groundArea(image, p);
}

// The ASCII digits of the text, in order.
std::string digitsOf(const std::string& text)
{
    std::string d;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            d += c;
    return d;
}

// The words of a new reading of a line that stand over no word of the page's reading, as a
// line of their own; none where every word does.
std::optional<OCRLine> wordsOverNone(const OCRLine& line, const std::vector<OCRLine>& lines)
{
    OCRLine out;
    out.confidence = 1;
    for (const OCRWord& w : line.words) {
        const bool over = std::any_of(lines.begin(), lines.end(), [&](const OCRLine& old) {
            return std::any_of(old.words.begin(), old.words.end(),
                               [&](const OCRWord& o) { return o.bbox.intersectionArea(w.bbox) > 0; });
        });
        if (over)
            continue;
        out.bbox = out.words.empty() ? w.bbox : out.bbox.unite(w.bbox);
        out.confidence = std::min(out.confidence, w.confidence);
        out.words.push_back(w);
        out.words.back().rewritten = true;  // text the page's reading did not have: flagged
    }
    if (out.words.empty())
        return std::nullopt;
    rejoinWords(out);
    return out;
}

// On a page whose ground was made white, what the new reading found where the page's reading
// found nothing: coloured text as light as the ground to the page's reading.
int addWordsOverNone(std::vector<OCRLine>& lines, const std::vector<OCRLine>& rest, PassReport& r)
{
    std::vector<OCRLine> added;
    for (const OCRLine& line : rest)
        if (std::optional<OCRLine> words = wordsOverNone(line, lines))
            added.push_back(std::move(*words));
    for (const OCRLine& line : added)
        r.where.push_back(line.bbox);
    lines.insert(lines.end(), added.begin(), added.end());
    if (!added.empty())
        r.notes.push_back(std::to_string(added.size()) + " lines of words read with the page's ground made white " +
                          "where the page's reading found none");
    return static_cast<int>(added.size());
}

// Dark text on cells filled with a light tint or grey read again with the shades made the
// page's background: the page's one threshold splits a shade from the white page and loses
// the letters, and rules across shaded cells stay to be read into the numbers beside them.
// Each line of the new reading replaces the words under it when it is the surer one; on a
// page's coloured ground, its words over none of the page's reading join it as well.
void readTintedCells(const ReadTintedCells& p, ScreenPage&, ReadWork& work, PassReport& r)
{
    std::vector<OCRLine>& lines = work.lines;
    const TintedArea* area = work.tinted;
    if (!area)
        return;
    const int x0 = area->x0;
    const int y0 = area->y0;
    std::vector<OCRLine> again = work.ocr.recognize(area->flattened);
    std::vector<OCRLine> surer;
    std::vector<OCRLine> rest;  // on a page's ground, for the words the page's reading missed
    for (OCRLine& line : again) {
        line.bbox.x += x0;
        line.bbox.y += y0;
        double after = 0;
        for (OCRWord& w : line.words) {
            w.bbox.x += x0;
            w.bbox.y += y0;
            after += w.confidence;
        }
        if (line.words.empty())
            continue;
        after /= static_cast<double>(line.words.size());
        double before = 0;
        int n = 0;
        for (const OCRLine& old : lines)
            for (const OCRWord& w : old.words)
                if (line.bbox.contains(w.bbox.midX(), w.bbox.midY())) {
                    before += w.confidence;
                    ++n;
                }
        if (n > 0 ? after > before / n + p.surerBy : after >= p.sureAlone)
            surer.push_back(std::move(line));
        else if (area->ground)
            rest.push_back(std::move(line));
    }
    for (OCRLine& line : surer) {
        // A number the new reading gives other digits than the page's reading is doubtful
        // either way: its cell is flagged.
        for (OCRWord& w : line.words) {
            std::string before;
            for (const OCRLine& old : lines)
                for (const OCRWord& o : old.words)
                    if (line.bbox.contains(o.bbox.midX(), o.bbox.midY()) && o.bbox.x < w.bbox.maxX() &&
                        w.bbox.x < o.bbox.maxX())
                        before += digitsOf(o.text);
            const std::string after = digitsOf(w.text);
            if (!before.empty() && !after.empty() && before != after)
                w.rewritten = true;
        }
        removeWords(lines, [&](const OCRWord& w) { return line.bbox.contains(w.bbox.midX(), w.bbox.midY()); });
        r.where.push_back(line.bbox);
    }
    lines.insert(lines.end(), surer.begin(), surer.end());
    r.changed = static_cast<int>(surer.size());
    if (!surer.empty())
        r.notes.push_back(std::to_string(surer.size()) + " lines on cells of a light tint read again with the tint " +
                          "made white, surer so");
    r.changed += addWordsOverNone(lines, rest, r);
}

// A word read by itself with this run's recogniser.
std::function<std::optional<std::string>(const Image&)> wordAlone(const TextOCR& o)
{
    return [&o](const Image& crop) -> std::optional<std::string> {
        const std::optional<UnsureWords::Reading> reading = readEnlarged(o, crop);
        return reading ? std::optional<std::string>(reading->text) : std::nullopt;
    };
}

void partUnderlinedWords(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = UnderlinedWords::part(work.lines, page.image, page.textHeightOf(work.lines), wordAlone(work.ocr))) >
        0)
        r.notes.push_back(std::to_string(r.changed) + " underlined words read again without the underline and parted " +
                          "at the blanks that reading found");
}

void partGluedWords(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = GluedWords::part(work.lines, page.image, page.textHeightOf(work.lines), wordAlone(work.ocr))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words whose ink shows a word space read again with it widened and " +
                          "parted at the blanks that reading found");
}

void rereadSheetLetters(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    page.textHeightOf(work.lines);
    if ((r.changed = SheetLetterBar::reread(work.lines, page.image, capitalsOf(work.ocr))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " column letters read again on the sheet's letter bar");
}

void rejoinOverlappingWords(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    page.textHeightOf(work.lines);
    if ((r.changed = OverlappingWords::rejoin(
             work.lines, [&](const BBox& box) { return CropReading::readLines(work.ocr, page.image, box); })) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words read in overlapping pieces read again whole");
}

// A box of the page read by itself: its text, or nothing.
std::function<std::optional<std::string>(const BBox&)> textAlone(const ScreenPage& page, const ReadWork& work)
{
    return [&page, &work](const BBox& box) -> std::optional<std::string> {
        const std::optional<UnsureWords::Reading> reading = readAlone(work.ocr, page.image, box);
        return reading ? std::optional<std::string>(reading->text) : std::nullopt;
    };
}

void partGappedWords(const GappedWords::Params& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = GappedWords::part(work.lines, page.image, page.textHeightOf(work.lines), textAlone(page, work), p)) >
        0)
        r.notes.push_back(std::to_string(r.changed) + " words whose ink holds a blank as wide as a column gap read " +
                          "again piece by piece and parted there");
}

void rereadDashWords(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = DashWords::reread(work.lines, page.textHeightOf(work.lines), textAlone(page, work))) > 0)
        r.notes.push_back(std::to_string(r.changed) + " runs of dashes as tall as the text read again as the words they are");
}

void rereadUnsureWords(const NoTuning&, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = UnsureWords::reread(work.lines, page.textHeightOf(work.lines),
                                         [&](const BBox& box) { return readAlone(work.ocr, page.image, box); })) > 0)
        r.notes.push_back(std::to_string(r.changed) + " unsure words in boxes taller than the text read again alone, surer");
}

void rereadRaisedMarks(const RaisedMarks::Params& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = RaisedMarks::reread(work.lines, page.image, wordAlone(work.ocr), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words ending in a raised small note mark read again with the " +
                          "mark enlarged to the letters' height on their baseline");
}

void rereadRuleGlyphs(const RuleGlyphs::Params& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = RuleGlyphs::reread(work.lines, page.image, page.textHeightOf(work.lines), wordAlone(work.ocr), p)) >
        0)
        r.notes.push_back(std::to_string(r.changed) + " words read with a column rule's ink as a character read again " +
                          "without it, that character out");
}

void partGluedPlusMinus(const GluedPlusMinus::Params& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = GluedPlusMinus::part(work.lines, page.image, textAlone(page, work), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " numbers run together with the plus-minus their ink shows " +
                          "read again on either side of it");
}

void agreeSameInkWords(const SameInkWords::Tuning& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = SameInkWords::agree(work.lines, page.image, textAlone(page, work), p)) > 0)
        r.notes.push_back(std::to_string(r.changed) + " words drawn like others but read otherwise given the reading " +
                          "one of them read alone gave, or flagged where it gave none of theirs");
}

// The read stage: the re-reads of the page's lines, each on what the one before left.
// The first of the read passes that read words again one by one; those before it read regions.
constexpr std::string_view firstWordPass = "partUnderlinedWords";

std::vector<ScreenPass<ReadWork>> readPasses()
{
    using P = ScreenPass<ReadWork>;
    return {
        P("readDarkBars", &readDarkBars),
        P("readUnreadBands", &readUnreadBands),
        P("readFaintLines", &readFaintLines),
        P("readTintedCells", &readTintedCells),
        // After the tinted cells: text on a tint is theirs to read.
        P("readUnreadInk", &readUnreadInk),
        P("partUnderlinedWords", &partUnderlinedWords),
        P("partGluedWords", &partGluedWords),
        P("partGappedWords", &partGappedWords),
        P("rereadSheetLetters", &rereadSheetLetters),
        P("rejoinOverlappingWords", &rejoinOverlappingWords),
        P("rereadDashWords", &rereadDashWords),
        P("rereadUnsureWords", &rereadUnsureWords),
        P("rereadRaisedMarks", &rereadRaisedMarks),
        P("rereadRuleGlyphs", &rereadRuleGlyphs),
        P("partGluedPlusMinus", &partGluedPlusMinus),
        P("agreeSameInkWords", &agreeSameInkWords),
    };
}

// The phrases: the text cleaned, cut at the separators, monospace words read again.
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
        P("readDroppedUnderscores", &readDroppedUnderscores),
        P("readQuoteTicks", &readQuoteTicks),
        P("agreeQuotePairs", &agreeQuotePairs),
        // The asterisks first: the point is then looked for in a number ending in them.
        P("readRaisedAsterisks", &readRaisedAsterisks),
        P("readNumberPoints", &readNumberPoints),
        P("readColonDots", &readColonDots),
        P("readStemLetters", &readStemLetters),
        P("agreeStemGlyphs", &agreeStemGlyphs),
        P("agreeDigitGlyphs", &agreeDigitGlyphs),
        P("joinCodeRuns", &joinCodeRuns),
        P("joinHuggingWords", &joinHuggingWords),
        P("segmentPhrases", &segmentPhrases),
    };
}

// The build stage: from the lines read to one table, step by step.
std::vector<ScreenPass<Layout>> buildPasses()
{
    using P = ScreenPass<Layout>;
    std::vector<P> passes = {
        // The text: border characters, stray marks and pictures out, its measure taken.
        P("dropClippedLines", &dropClippedLines),
        P("readLoneDashes", &readLoneDashes),
        P("readBaselineDots", &readBaselineDots),
        P("readInnerDashes", &readInnerDashes),
        P("readStrayCrossedD", &readStrayCrossedD),
        P("stripBorders", &stripBorders),
        P("keepTextBars", &keepTextBars),
        P("dropDetachedMarks", &dropDetachedMarks),
        P("dropInklessWords", &dropInklessWords),
        P("measureText", &measureText),
        P("readEmoji", &readEmoji),
        P("dropRepeatedPictures", &dropRepeatedPictures),
        P("readFootnoteMarks", &readFootnoteMarks),
        P("markReadingChanges", &markReadingChanges),
        // Column separators: ruling lines, shorter lines, bars read in two or more lines.
        P("findRulingLines", &findRulingLines),
        P("readDashRows", &readDashRows),
        P("shadedRules", &shadedRules),
        P("boxSideRules", &boxSideRules),
        P("dropStackedStrokes", &dropStackedStrokes),
        P("columnRules", &columnRules),
        P("findBoxedCells", &findBoxedCells),
        P("boxSideColumns", &boxSideColumns),
        P("sheetColumnBar", &sheetColumnBar),
        P("shorterColumnLines", &shorterColumnLines),
        P("fillEdgeLines", &fillEdgeLines),
        P("barColumns", &barColumnsPass),
        P("mergeColumnSeparators", &mergeColumnSeparators),
        P("flagLostBars", &flagLostBars),
        P("keepPhraseBars", &keepPhraseBars),
        // Row separators: ruling lines, rule lines drawn with characters, background edges.
        P("rowRules", &rowRules),
        P("backgroundEdges", &backgroundEdges),
        P("shortRowRules", &shortRowRules),
        P("mergeRowSeparators", &mergeRowSeparators),
    };
    const std::vector<P> phrases = phrasePasses();
    passes.insert(passes.end(), phrases.begin(), phrases.end());
    const std::vector<P> table = {
        // Rows.
        P("clusterRows", &clusterRows),
        P("dropTitle", &dropTitle),
        P("dropCaptionAndNotes", &dropCaptionAndNotes),
        P("joinMultiLineRows", &joinMultiLineRows),
        P("joinBandedRows", &joinBandedRows),
        P("joinHeaderBand", &joinHeaderBand),
        P("joinWrappedLines", &joinWrappedLines),
        P("cellTopRows", &cellTopRows),
        // Columns.
        P("sectionColumns", &sectionColumns),
        P("framedColumns", &framedColumns),
        P("gapColumns", &gapColumns),
        P("settleGapEdges", &settleGapEdges),
        P("dropOverlapColumns", &dropOverlapColumns),
        P("joinLoneHeaders", &joinLoneHeaders),
        P("partTouchingEdges", &partTouchingEdges),
        P("joinCrossedColumns", &joinCrossedColumns),
        P("joinWordSpaceColumns", &joinWordSpaceColumns),
        P("partAlignedGaps", &partAlignedGaps),
        P("partLabelColumns", &partLabelColumns),
        P("partFacingEdges", &partFacingEdges),
        P("partSpannedGaps", &partSpannedGaps),
        P("partColumnStartWords", &partColumnStartWords),
        P("partAlignedNumbers", &partAlignedNumbers),
        P("partCrossedGaps", &partCrossedGaps),
        // The table and the passes over its cells.
        P("placeText", &placeText),
        P("rowSpans", &rowSpans),
        P("columnSpans", &columnSpans),
        P("centredSpans", &centredSpans),
        P("headerSpans", &headerSpans),
        P("groupRules", &groupRules),
        P("joinAttachedColumns", &joinAttachedColumns),
        P("joinPhraseColumns", &joinPhraseColumns),
        P("dropScreenChrome", &dropScreenChrome),
        P("restoreDashes", &restoreDashes),
        P("agreeLoneDashes", &agreeLoneDashes),
        P("restoreMinusSigns", &restoreMinusSigns),
        P("flagWideNumbers", &flagWideNumbers),
        P("flagChanges", &flagChanges),
    };
    passes.insert(passes.end(), table.begin(), table.end());
    return passes;
}

// The stage's passes with the switches' parameters set; those of the other stage are left
// to it (check has found every one a pass).
template <class Work>
std::vector<ScreenPass<Work>> tuned(std::vector<ScreenPass<Work>> passes, const PassSwitches& switches)
{
    for (const auto& [key, value] : switches.parameters) {
        const size_t dot = key.find('.');
        const std::string_view pass = std::string_view(key).substr(0, dot);
        const std::string_view field = std::string_view(key).substr(dot + 1);
        for (ScreenPass<Work>& p : passes)
            if (p.name() == pass && !p.set(field, value))
                throw VozudOzevError::invalidInput("pass " + std::string(pass) + " has no parameter \"" +
                                                   std::string(field) + "\" (--list-passes lists them)");
    }
    return passes;
}

template <class Work>
void describe(const std::vector<ScreenPass<Work>>& passes, const std::string& stage, std::vector<PassDescription>& out)
{
    for (const ScreenPass<Work>& p : passes)
        out.push_back({stage, std::string(p.name()), p.parameters()});
}

// One pass over the page's lines, its re-reads read ahead side by side (ReadAhead): each
// run starts from the lines as they were, the last run's result stands.
PassReport rereadLines(const TextOCR& ocr, ScreenPage& page, std::vector<OCRLine>& lines,
                       const ScreenPass<ReadWork>& pass, const TintedArea* tinted)
{
    const std::vector<OCRLine> input = lines;
    PassReport report;
    ReadAhead::run(ocr, [&](const ReadAhead::Run& run) {
        lines = input;
        report = PassReport{std::string(pass.name()), 0, {}, {}};
        ReadWork work{run.ocr, lines, tinted};
        pass.run(page, work, report);
    });
    return report;
}

// The tinted area readTintedCells reads, with the pass's tuning; none when it is skipped.
std::optional<TintedArea> tintedAreaOf(const Image& image, const std::vector<ScreenPass<ReadWork>>& passes,
                                       const PassSwitches& switches)
{
    if (switches.skipped.count("readTintedCells") > 0)
        return std::nullopt;
    ReadTintedCells tinted;
    for (const ScreenPass<ReadWork>& pass : passes)
        if (pass.name() == "readTintedCells")
            for (const PassDescription::Parameter& parameter : pass.parameters())
                for (const PassField<ReadTintedCells>& field : ReadTintedCells::fields())
                    if (field.name == parameter.name)
                        tinted.*field.member = parameter.value;
    return tintedArea(image, tinted);
}

// The page's reading, and the tinted area readTintedCells reads. Where there are processors
// for it the area is found beside the page's reading and its own reading started as soon as
// it is known: on a page of shaded rows it is most of the page, and finding it took up to a
// tenth of a capture before the page's reading could start. Nothing is started on one
// processor, where the readings could only take turns; either way they read the same.
struct FirstReading {
    TextOCR ocr;  // the recogniser of the page's reading and of its passes
    std::vector<OCRLine> lines;
    std::optional<TintedArea> tinted;
};

FirstReading readFirst(const TextOCR& ocr, const Image& image, const std::vector<ScreenPass<ReadWork>>& passes,
                       const PassSwitches& switches, std::vector<std::string>& notes)
{
    FirstReading out{ocr, {}, std::nullopt};
    if (!ocr.recognizer || ocr.upscale > 1.0 || ReadAhead::threads(ocr) <= 1) {
        out.tinted = tintedAreaOf(image, passes, switches);
        out.lines = readPage(ocr, image, notes);
        return out;
    }
    auto started = std::make_shared<StartedReadings>(ocr.recognizer);
    out.ocr.recognizer = started;
    std::future<std::optional<TintedArea>> found;
    try {
        found = std::async(std::launch::async, [&] {
            std::optional<TintedArea> area = tintedAreaOf(image, passes, switches);
            if (area)
                started->start(area->flattened, ocr.request());
            return area;
        });
    } catch (const std::system_error&) {
        out.tinted = tintedAreaOf(image, passes, switches);  // no thread to spare
    }
    out.lines = readPage(out.ocr, image, notes);
    if (found.valid())
        out.tinted = found.get();
    return out;
}

}  // namespace

std::vector<DocumentObservation> ScreenTableRecognizer::perform(const Image& image) const
{
    if (image.empty())
        return {DocumentObservation{}};
    std::vector<std::string> notes;
    const std::vector<OCRLine> lines = read(ocr_, image, notes, switches_);
    const std::optional<Table> table = repaired(lines, image, ocr_, notes, switches_);
    DocumentObservation observation = ScreenTableObservation::of(table, image);
    observation.notes = std::move(notes);
    return {std::move(observation)};
}

std::optional<Table> ScreenTableRecognizer::repaired(const std::vector<OCRLine>& lines, const Image& image,
                                                     const TextOCR& ocr, std::vector<std::string>& notes,
                                                     const PassSwitches& switches)
{
    std::optional<Table> table = build(lines, image, notes, switches);
    if (table)
        for (std::string& note : NumericCheck::notes(NumericCheck::apply(*table, image, ocr)))
            notes.push_back(std::move(note));
    return table;
}

std::vector<OCRLine> ScreenTableRecognizer::read(const TextOCR& ocr, const Image& image, std::vector<std::string>& notes,
                                                 const PassSwitches& switches, std::vector<PassReport>* reports)
{
    if (!switches.empty())
        check(switches);
    const std::vector<ScreenPass<ReadWork>> passes = tuned(readPasses(), switches);
    FirstReading firstReading = readFirst(ocr, image, passes, switches, notes);
    const TextOCR& work = firstReading.ocr;
    const std::optional<TintedArea>& tinted = firstReading.tinted;
    std::vector<OCRLine> lines = std::move(firstReading.lines);
    const std::vector<OCRLine> first = lines;
    ScreenPage page(image);
    for (const ScreenPass<ReadWork>& pass : passes) {
        if (switches.skipped.count(std::string(pass.name())) > 0)
            continue;
        // A page with no legible text once its regions are read again makes no table whatever
        // its words read again say: the word by word re-reads, many on such a page, are not made.
        if (pass.name() == firstWordPass && !LegibleText().holds(lines)) {
            if (LegibleText::confidence(lines))
                notes.push_back("no legible text: words not read again");
            break;
        }
        PassReport report = rereadLines(work, page, lines, pass, tinted ? &*tinted : nullptr);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        if (reports)
            reports->push_back(std::move(report));
    }
    // Where the re-reads overruled a sure reading or lost a word, and the glyph checks'
    // changes a re-read may have read anew, the words stay marked for the grid to flag.
    std::vector<BBox> changed = TextChanges::overruled(first, lines);
    for (const BBox& b : TextChanges::rewritten(first))
        changed.push_back(b);
    TextChanges::mark(lines, changed);
    return lines;
}

std::optional<Table> ScreenTableRecognizer::build(const std::vector<OCRLine>& input, const Image& image,
                                                  std::vector<std::string>& notes, const PassSwitches& switches,
                                                  std::vector<PassReport>* reports)
{
    if (!switches.empty())
        check(switches);
    ScreenPage page(image);
    Layout L;
    L.border.lines = input;
    L.stripped = input;
    for (const ScreenPass<Layout>& pass : tuned(buildPasses(), switches)) {
        if (switches.skipped.count(std::string(pass.name())) > 0)
            continue;
        PassReport report{std::string(pass.name()), 0, {}, {}};
        pass.run(page, L, report);
        notes.insert(notes.end(), report.notes.begin(), report.notes.end());
        if (reports)
            reports->push_back(std::move(report));
        if (L.stopped)
            return std::nullopt;
    }
    if (!L.table)
        return std::nullopt;
    notes.push_back("table of " + std::to_string(L.table->rows) + " rows and " + std::to_string(L.table->cols) +
                    " columns");
    return std::move(L.table);
}

std::vector<PassDescription> ScreenTableRecognizer::passes(const PassSwitches& switches)
{
    check(switches);
    std::vector<PassDescription> out;
    describe(tuned(readPasses(), switches), "read", out);
    describe(tuned(buildPasses(), switches), "build", out);
    return out;
}

void ScreenTableRecognizer::check(const PassSwitches& switches)
{
    std::set<std::string> names;
    for (const auto& p : readPasses())
        names.emplace(p.name());
    for (const auto& p : buildPasses())
        names.emplace(p.name());
    const auto known = [&](std::string_view name, std::string_view what) {
        if (names.count(std::string(name)) == 0)
            throw VozudOzevError::invalidInput("unknown pass \"" + std::string(name) + "\" " + std::string(what) +
                                               " (--list-passes lists them)");
    };
    for (const std::string& name : switches.skipped)
        known(name, "to skip");
    for (const auto& [key, value] : switches.parameters)
        known(std::string_view(key).substr(0, key.find('.')), "in --param " + key);
    // A parameter the pass does not have is thrown as the stage's list is tuned.
    tuned(readPasses(), switches);
    tuned(buildPasses(), switches);
}

std::vector<std::string> ScreenTableRecognizer::supportedLanguages() const
{
    return ScreenTableObservation::installedLanguages();
}

}  // namespace VozudOzev
