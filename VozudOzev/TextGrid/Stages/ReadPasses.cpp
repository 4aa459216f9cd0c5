#include "VozudOzev/TextGrid/Stages/ReadPasses.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/OCR/TextHeight.hpp"
#include "VozudOzev/Repair/CropReading.hpp"
#include "VozudOzev/TextGrid/Chrome/LetterBarReader.hpp"
#include "VozudOzev/TextGrid/Chrome/SheetLetterBar.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Separators/BackgroundBands.hpp"
#include "VozudOzev/TextGrid/Separators/BarExtent.hpp"
#include "VozudOzev/TextGrid/Separators/RuleGlyphs.hpp"
#include "VozudOzev/TextGrid/Stages/ReadTintedCells.hpp"
#include "VozudOzev/TextGrid/Words/ClippedLines.hpp"
#include "VozudOzev/TextGrid/Words/DashWords.hpp"
#include "VozudOzev/TextGrid/Words/FaintLines.hpp"
#include "VozudOzev/TextGrid/Words/GappedWords.hpp"
#include "VozudOzev/TextGrid/Words/GluedPlusMinus.hpp"
#include "VozudOzev/TextGrid/Words/GluedWords.hpp"
#include "VozudOzev/TextGrid/Words/OverlappingWords.hpp"
#include "VozudOzev/TextGrid/Words/RaisedMarks.hpp"
#include "VozudOzev/TextGrid/Words/ReadAlone.hpp"
#include "VozudOzev/TextGrid/Words/SameInkWords.hpp"
#include "VozudOzev/TextGrid/Words/UnderlinedWords.hpp"
#include "VozudOzev/TextGrid/Words/UnreadBands.hpp"
#include "VozudOzev/TextGrid/Words/UnreadInk.hpp"
#include "VozudOzev/TextGrid/Words/UnsureWords.hpp"
#include "VozudOzev/TextGrid/Words/WordsOverNone.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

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

// The ASCII digits of the text, in order.
std::string digitsOf(const std::string& text)
{
    std::string d;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            d += c;
    return d;
}

// The page's word a line read again stands over: its middle inside the line, or its box
// holding the middle of one of the line's words (a reading of a boxed cell whose box took
// in the cell's rules and the words of the rows beside it, "nn" over two rows of "Yes").
bool underLine(const OCRWord& w, const OCRLine& line)
{
    return line.bbox.contains(w.bbox.midX(), w.bbox.midY()) ||
           std::any_of(line.words.begin(), line.words.end(),
                       [&](const OCRWord& n) { return w.bbox.contains(n.bbox.midX(), n.bbox.midY()); });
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
                if (underLine(w, line)) {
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
                    if (underLine(o, line) && o.bbox.x < w.bbox.maxX() && w.bbox.x < o.bbox.maxX())
                        before += digitsOf(o.text);
            const std::string after = digitsOf(w.text);
            if (!before.empty() && !after.empty() && before != after)
                w.rewritten = true;
        }
        removeWords(lines, [&](const OCRWord& w) { return underLine(w, line); });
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

void partGluedWords(const GluedWords::Tuning& p, ScreenPage& page, ReadWork& work, PassReport& r)
{
    if ((r.changed = GluedWords::part(work.lines, page.image, page.textHeightOf(work.lines), wordAlone(work.ocr), p)) >
        0)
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

}  // namespace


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

}  // namespace VozudOzev
