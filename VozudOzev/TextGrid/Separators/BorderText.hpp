#pragma once

#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"

#include <optional>
#include <vector>

namespace VozudOzev {

// Terminal tables draw their grid with characters (| + - = and the box-drawing set).
// The OCR reads them as text; here they are taken out of the words and kept as
// separator positions instead, so they never end up in a cell.
struct BorderText {
    struct Mark {
        double x = 0;    // centre of a vertical border character
        double top = 0;  // the line it was read on
        double bottom = 0;
    };

    std::vector<OCRLine> lines;     // the text without border characters, blank lines dropped
    std::vector<Mark> vertical;     // where vertical borders were read
    std::vector<double> horizontal; // y of lines made only of border characters
    // Words whose letters or digits went out with the border: lines read as a drawn rule
    // that the ink does not show as one, and bar lookalikes on a column of bars. Border
    // characters themselves are separators, no text.
    std::vector<BBox> dropped;
    // Words whose bar lookalike on a column of bars stayed: the ink shows a glyph of its own
    // beside the drawn rule there ("1030" with its "1" a pixel or two from the cell's rule).
    std::vector<BBox> besideRules;
    // Bars read at the sides of boxes drawn around words (keys, menu items, buttons): out of
    // the text as the other bars, but no column edges.
    std::vector<Mark> boxSides;

    // Telling boxes drawn around words from a column's cells: two bars of a line hug the one
    // phrase between them, and boxes starting at one place end wherever their words end,
    // where the cells of a column share their width.
    struct WordBoxes {
        double hug = 0.8;        // text heights from a bar to the phrase it hugs, at most
        double wordSpace = 0.6;  // text heights: a blank between the phrase's words, at most
        double place = 0.6;      // text heights: bars this close stand at one place
        double spread = 1.0;     // text heights apart the ends of boxes starting at one place stand
    };

    // Telling a drawn rule's stroke from a glyph's where a word stands against it.
    struct RuleStrokes {
        double inkShare = 0.4;    // of the box's strongest contrast a pixel of ink stands out by
        double cover = 0.9;       // of the word's rows a rule's ink column runs over, at least
        double longer = 1.4;      // times the height of the word's other ink a rule runs, at least
        double loose = 1;         // of that height the box may reach past its far glyph, at most
        double boxSlack = 0.15;   // of that height the reading's box may stand off its near glyph
        double clear = 1;         // pixels of blank between the rule and the reading's box, at least
    };

    // Strips border characters from words: whole border words are dropped, bars at a
    // word's edge or inside it cut the word there.
    static BorderText strip(const std::vector<OCRLine>& lines);
    // The same, and a line whose ink in `image` is one flat stroke is a drawn rule whatever
    // the OCR made of it ("+-----+" read as "==-22----2---4-").
    static BorderText strip(const std::vector<OCRLine>& lines, const Image& image);

    // Whether the ink inside `box` is a rule: nearly all of it in a band no taller than a
    // stroke of text of height `h`, running along much of a box at least a few words long
    // (dashes leave gaps between them).
    static bool flatInk(const Image& image, const BBox& box, double h);

    // Where the word's glyphs start beside a drawn rule standing within `reach` of x on its
    // start side (atStart; where they end on its end side), when its ink, cut off at the
    // rule, holds at least `letters` glyphs apart from each other and from the rule: then a
    // bar lookalike the reading gave it there is a letter or digit of its own, not the rule.
    // A rule is a thin column of ink running the whole word box and far taller than the
    // word's other ink (a stem of "1" or "I" is as tall as the text). Nothing when no such
    // rule stands there or the glyphs are fewer.
    // What the ink shows of a word beside a drawn rule standing within `reach` of x on its
    // start side (atStart; its end side otherwise). Nothing when no such rule stands there.
    struct BesideRule {
        double rule = 0;        // the rule's column nearest the word's glyphs (image x)
        double runTop = 0;      // where its ink starts and ends down the page (image y)
        double runBottom = 0;
        double thickness = 0;   // its columns side by side (pixels)
        size_t glyphs = 0;      // glyphs apart from each other and from the rule, inside the box
        double first = 0;       // where the first of them starts (image x)
        double last = 0;        // where the last of them ends
        double loose = 0;       // pixels the box reaches past its far glyph
        double textHeight = 0;  // of the word's own ink, the rule's aside
        double top = 0;         // where that ink starts (image y)
        double bottom = 0;      // where it ends
    };
    static std::optional<BesideRule> besideRule(const Image& image, const BBox& word, double x, double reach,
                                                bool atStart, const RuleStrokes& p);
    static std::optional<double> glyphsBesideRule(const Image& image, const BBox& word, size_t letters, double x,
                                                  double reach, bool atStart, const RuleStrokes& p);
    static std::optional<double> glyphsBesideRule(const Image& image, const BBox& word, size_t letters, double x,
                                                  double reach, bool atStart);

    // Where the word's glyphs start (atStart; end otherwise) when the reading's own box stays
    // clear of the drawn rule beside it and meets its near glyph: the reading took none of
    // the rule's ink, so a bar lookalike at that end is a glyph of the word ("leader_pid"
    // read apart from its cell's rule). Nothing when no rule stands there or the box reaches it.
    static std::optional<double> boxClearOfRule(const Image& image, const BBox& word, double x, double reach,
                                                bool atStart, const RuleStrokes& p);

    static bool isVerticalBorder(char32_t cp);
    static bool isBorder(char32_t cp);

    // Whether the bar stands inside a phrase: words of its line closer than `reach` pixels on
    // both sides ("a | b"). A rule read as a bar stands in the blank between columns.
    static bool insidePhrase(const Mark& m, const std::vector<OCRLine>& lines, double reach);
};

}  // namespace VozudOzev
