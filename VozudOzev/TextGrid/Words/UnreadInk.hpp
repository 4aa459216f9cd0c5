#pragma once

#include "VozudOzev/Model/BBox.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"
#include "VozudOzev/Platform/Image.hpp"
#include "VozudOzev/TextGrid/Passes/PassField.hpp"

#include <array>
#include <utility>
#include <vector>

namespace VozudOzev {

// Lines of text the page's reading lost beside lines it read: the two lines of a cell
// beside one-line cells in the same ruled row are read as one line of theirs, in words as
// tall as both lines that hold one line's letters or a mix of the two, or the first line is
// not read at all. Such words, and letter-like ink that no word covers, grouped into lines,
// are cut out with every other ink (rules, the neighbouring lines) painted out, so that
// each reads alone.
struct UnreadInk {
    struct Tuning {
        double contrast = 80;       // grey difference from the page grey that is ink
        double ruleLength = 2.5;    // a straight run of ink this many text heights long is a rule
        double coverMargin = 0.15;  // text heights a word's box reaches past its letters
        double covered = 0.5;       // share of a mark's ink under a word's box that the reading read
        double joinGap = 0.8;       // text heights between two marks of one line, at most
        double minHeight = 0.5;     // a line's height in text heights, at least
        double maxHeight = 1.8;     // and at most: taller is a picture or two lines
        double minWidth = 1.5;      // a line's width in text heights, at least
        double minMarks = 3;        // marks of a line, at least
        double maxDensity = 0.5;    // share of a line's box that is ink, at most (text is far less)
        double wordReach = 0.6;     // text heights to a read word on the same line: part of that word
        double pad = 0.4;           // text heights of ground round a cut-out line
        double maxLines = 40;       // more is a page the reading lost, not a few lines of it
        double minConfidence = 0.5; // a reading of a cut-out line at least this sure is taken
        double tallWords = 1.7;     // words this many text heights tall may hold two lines
        double offCentre = 0.1;     // share of a run's height a word of one of its lines stands off its middle, at least
        double minBand = 0.5;       // a line of ink across such words is this many text heights tall, at least
        double surerBy = 0.1;       // the cut-out's reading replaces the words' when this much surer

        static auto fields()
        {
            return std::to_array<PassField<Tuning>>(
                {{"contrast", &Tuning::contrast},         {"ruleLength", &Tuning::ruleLength},
                 {"coverMargin", &Tuning::coverMargin},   {"covered", &Tuning::covered},
                 {"joinGap", &Tuning::joinGap},           {"minHeight", &Tuning::minHeight},
                 {"maxHeight", &Tuning::maxHeight},       {"minWidth", &Tuning::minWidth},
                 {"minMarks", &Tuning::minMarks},         {"maxDensity", &Tuning::maxDensity},
                 {"wordReach", &Tuning::wordReach},       {"pad", &Tuning::pad},
                 {"maxLines", &Tuning::maxLines},         {"minConfidence", &Tuning::minConfidence},
                 {"tallWords", &Tuning::tallWords},       {"minBand", &Tuning::minBand},
                 {"offCentre", &Tuning::offCentre},
                 {"surerBy", &Tuning::surerBy}});
        }
    };

    // Lines to read alone: their box on the page and the cut-out, other ink painted out.
    struct Patch {
        BBox box;
        int x0 = 0;  // where the cut-out's top left corner stands on the page
        int y0 = 0;
        Image image;
        // The words of the reading the patch reads again, as (line, word) indices: none for
        // ink no word covers.
        std::vector<std::pair<size_t, size_t>> words;
    };

    // The lost lines of the page, given its reading and its text height; none on a dark page.
    static std::vector<Patch> find(const Image& image, const std::vector<OCRLine>& lines, double textHeight,
                                   const Tuning& p);
};

}  // namespace VozudOzev
