#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <cstdint>
#include <vector>

namespace VozudOzev::RowSpans {

// y of thin horizontal lines at least minRun long inside extent, also those that stop short of
// the table's width: the rule under a group header, a row rule broken by a spanning cell.
std::vector<double> shortRules(const Image& image, const BBox& extent, double minRun);
// The same with the image's greys made already (Image::grey).
std::vector<double> shortRules(const std::vector<std::uint8_t>& grey, const Image& image, const BBox& extent,
                               double minRun);

// A thin horizontal line's run: its y and where it starts and ends.
struct Run {
    double y = 0;
    double x0 = 0;
    double x1 = 0;
};
// The runs at least minRun long of thin horizontal lines between y0 and y1 inside extent,
// each line once (its first pixel row).
std::vector<Run> ruleRuns(const Image& image, const BBox& extent, double y0, double y1, double minRun);
// The same with the image's greys made already (Image::grey).
std::vector<Run> ruleRuns(const std::vector<std::uint8_t>& grey, const Image& image, const BBox& extent, double y0,
                          double y1, double minRun);

struct Settings {
    double lineGap = 0.6;  // texts of one cell stand at most this many text heights apart, one under the other
    double align = 1.0;    // and start (or centre) within this many text heights of each other
    double tighter = 0.85;  // and their lines stand at most this share of their rows' pitch apart
    double tallerBox = 1.3;  // a lower box this many times as tall as the one above holds more than its text,
    double strayBox = 2.5;   // unless it is this many text heights tall: then it is no line's
    double ruleReach = 0.25;  // text heights from a separator a rule may stand where none lies on it
    double sameLine = 0.5;  // texts side by side sharing this share of the shorter one's height are one line
};

// Where the rule between two rows is drawn across the table but not across one column, that
// column's cell spans the rows: its text moves to the first of them, with the row span. In a
// grid, texts of such rows set line under line are one cell's lines. Text reaching above such
// a missing rule (a header label centred on two header rows) moves up one row. rules are the
// y of the horizontal rules; h the text height; grid whether column rules enclose the cells.
// Returns the cells spanned.
int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
          const Image& image, double h, bool grid, const Settings& settings);
// The same with the default settings.
int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
          const Image& image, double h, bool grid);

}  // namespace VozudOzev::RowSpans
