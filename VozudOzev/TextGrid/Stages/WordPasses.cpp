#include "VozudOzev/TextGrid/Stages/WordPasses.hpp"
#include "VozudOzev/Model/Median.hpp"
#include "VozudOzev/OCR/TextHeight.hpp"
#include "VozudOzev/TextGrid/Passes/ScreenPass.hpp"
#include "VozudOzev/TextGrid/Separators/BorderText.hpp"
#include "VozudOzev/TextGrid/Separators/BoxSides.hpp"
#include "VozudOzev/TextGrid/Separators/TextBars.hpp"
#include "VozudOzev/TextGrid/Words/BaselineDots.hpp"
#include "VozudOzev/TextGrid/Words/ClippedLines.hpp"
#include "VozudOzev/TextGrid/Words/DetachedMarks.hpp"
#include "VozudOzev/TextGrid/Words/EmojiPictures.hpp"
#include "VozudOzev/TextGrid/Words/FootnoteMarks.hpp"
#include "VozudOzev/TextGrid/Words/InklessWords.hpp"
#include "VozudOzev/TextGrid/Words/InnerDashes.hpp"
#include "VozudOzev/TextGrid/Words/LegibleText.hpp"
#include "VozudOzev/TextGrid/Words/LoneDashes.hpp"
#include "VozudOzev/TextGrid/Words/RepeatedPictures.hpp"
#include "VozudOzev/TextGrid/Words/StrayCrossedD.hpp"
#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace VozudOzev {

namespace {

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

}  // namespace


std::vector<ScreenPass<Layout>> wordPasses()
{
    using P = ScreenPass<Layout>;
    return {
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
    };
}

}  // namespace VozudOzev
