#pragma once

#include "VozudOzev/OCR/TextSegment.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace VozudOzev {

// Rows of a ruled grid from the rules each cell shows: a rule drawn across only some
// columns parts those columns' rows, and a cell whose column shows no rule there spans
// them. Such a cell's text (a name beside several rows of parameters, a description beside
// several lines) belongs to the first row of its span, wherever in the span it is set; a row
// of lines that rules part in some column is parted there.
struct CellTopRows {
    // A drawn row rule: its y and where it starts and ends.
    struct Rule {
        double y = 0;
        double x0 = 0;
        double x1 = 0;
    };

    struct Settings {
        double cover = 0.5;    // a rule over this share of a phrase's width closes the phrase's cell
        double sameRule = 0.3;  // rules this many text heights apart in y are one line of the grid
        double edgeReach = 0.5;  // a cell's rule ends this many text heights from a column edge, at most
        double clearRule = 0.25;  // text heights inside a cell's rules where its blank starts
        double lineGap = 0.6;     // a cell's lines stand at most this many text heights apart
        double sameLine = 0.5;    // phrases sharing this share of the shorter one's height are one line
        double onRule = 0.25;     // text whose middle is this many text heights from a rule stands on it
        double centred = 1.0;     // text this many text heights from its cell's middle is centred in it
    };

    // Whether a bar or a filled area, unlike the phrase's own background, stands across the
    // phrase's width somewhere between y0 and y1: an edge the thin rules do not show.
    using Drawn = std::function<bool(const BBox& phrase, double y0, double y1)>;

    // rows are the text rows top to bottom, as indices into segs; rules the runs of thin
    // horizontal lines, of which those running from column edge to column edge through no
    // phrase are the cells' rules (not underlines, not strokes of letters); edges the x of
    // the column rules and the table's sides; h the median text height. Returns how many
    // phrases changed row. A cell whose rules enclose a drawn edge (a filled cell over it),
    // or texts set further apart than a cell's lines (rows whose rule was not seen), spans
    // nothing here; nor does text set at the foot of its cell.
    static int regroup(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows,
                       const std::vector<Rule>& rules, const std::vector<double>& edges, double h,
                       const Drawn& drawn, const Settings& settings);
    // The same with the default settings.
    static int regroup(const std::vector<TextSegment>& segs, std::vector<std::vector<size_t>>& rows,
                       const std::vector<Rule>& rules, const std::vector<double>& edges, double h,
                       const Drawn& drawn);
};

}  // namespace VozudOzev
