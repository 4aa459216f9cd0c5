#pragma once

#include "VozudOzev/Model/Table.hpp"
#include "VozudOzev/OCR/OCRLine.hpp"

#include <vector>

namespace VozudOzev {

// Where the passes over a page's reading took characters out, put them in or read them
// otherwise, so that the cells holding them are flagged: no pass changes the text a page
// shows without a mark a reader sees.
struct TextChanges {
    // The boxes of the words of `before` whose characters `after` no longer holds at their
    // place, and of the words of `after` that stand over no word of `before`. A word parted
    // or joined with its characters kept is no change; blanks do not count.
    static std::vector<BBox> between(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after);

    // Of those places, where another reading overruled `before`: its word was read sure
    // (confidence at least `sure`) and reads otherwise now, or is gone with nothing read in
    // its place. A doubtful word read again surer, and words read where none was, carry
    // the confidence of their own reading instead.
    static std::vector<BBox> overruled(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after,
                                       double sure = sureReading);

    // The words of `lines` that a box of `boxes` meets, or else the nearest on the box's
    // line within reachInHeights of its height, marked rewritten, so that a later stage
    // flags their cells. Returns how many boxes found a word.
    static int mark(std::vector<OCRLine>& lines, const std::vector<BBox>& boxes);

    // The boxes of the words marked rewritten.
    static std::vector<BBox> rewritten(const std::vector<OCRLine>& lines);

    // Each cell whose box meets one of `boxes`, or else the nearest on the box's line within
    // reachInHeights of its height, keeps at most `confidence`, and is so flagged. Returns
    // how many cells that lowered.
    static int flag(Table& table, const std::vector<BBox>& boxes, double confidence = flaggedConfidence);

    // A changed cell's confidence: under any threshold a reader would trust.
    static constexpr double flaggedConfidence = 0.3;
    static constexpr double reachInHeights = 3.0;
    // A reading a user trusts unflagged (the trust analysis's default threshold).
    static constexpr double sureReading = 0.8;
};

}  // namespace VozudOzev
