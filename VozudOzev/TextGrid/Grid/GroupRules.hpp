#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include <vector>

namespace VozudOzev {

// A header of two rows with a short rule under a group label (a report's rule under a
// spanning header cell): the label spans the columns the rule runs over, anchored at the
// first of them, its pieces parted at column edges one text again.
struct GroupRules {
    struct Settings {
        double columnCover = 0.5;  // a rule runs over a column when it covers this share of the column's width
        double shortShare = 0.9;   // a group's rule is shorter than this share of the table's width
        double minRun = 3.0;       // and at least this many text heights long
        double overhang = 0.5;     // the label stays within this many text heights of the rule's ends
        double offCentre = 0.2;    // the label's middle within this share of the rule's length of the rule's middle
        double wordGap = 1.5;      // pieces of one label stand at most this many text heights apart
    };

    // Looks for the rules between the first two rows of the image; columns are the table's
    // column bands, h the text height. Returns how many group labels were spanned.
    static int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const Image& image, double h,
                     const Settings& settings);
    // The same with the default settings.
    static int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const Image& image, double h);
};

}  // namespace VozudOzev
