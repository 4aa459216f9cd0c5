/*
 * Finds where two OCR readings of the same page differ and lowers the confidence of the table
 * cells there. between matches each word of the later reading to the earlier words whose box holds
 * its middle, and returns the boxes whose text changed or that are new. flag takes a list of
 * boxes, such as the one between returns, and marks the cells each box meets or, failing that, the
 * nearest cell on its line. A cell's confidence is only ever lowered, never raised.
 */
#include "VozudOzev/TextGrid/TextChanges.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

namespace {

// Blanks are dropped before comparing, so a word read again as "1 2" where it was "12" counts as
// unchanged.
std::string withoutBlanks(const std::string& s)
{
    std::string out;
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

// The pointers point into `lines`, so they stay valid only while those vectors are left unchanged.
std::vector<const OCRWord*> wordsOf(const std::vector<OCRLine>& lines)
{
    std::vector<const OCRWord*> out;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            out.push_back(&w);
    return out;
}

// A word of the later reading stands over an earlier one when its middle lies in it.
bool over(const OCRWord& later, const BBox& earlier)
{
    return earlier.contains(later.bbox.midX(), later.bbox.midY());
}

}  // namespace

// An earlier word's box is returned when the later words over it, joined left to right, spell
// other text, unless one later word covers its middle and holds its text. For example, "12" read
// again as "1" and "2" side by side joins to "12", so no box is returned.
std::vector<BBox> TextChanges::between(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after)
{
    const std::vector<const OCRWord*> was = wordsOf(before);
    const std::vector<const OCRWord*> now = wordsOf(after);
    // Later words never matched here are checked at the end as possibly new.
    std::vector<bool> placed(now.size(), false);
    std::vector<BBox> changed;
    for (const OCRWord* w : was) {
        std::vector<const OCRWord*> here;
        for (size_t k = 0; k < now.size(); ++k)
            if (over(*now[k], w->bbox)) {
                here.push_back(now[k]);
                placed[k] = true;
            }
        // The words are sorted by their left edge so the joined text reads in order.
        std::sort(here.begin(), here.end(), [](const OCRWord* a, const OCRWord* b) { return a->bbox.x < b->bbox.x; });
        std::string text;
        for (const OCRWord* n : here)
            text += n->text;
        // Words joined over it: the joined word holds this one's characters among others.
        const bool joined = std::any_of(now.begin(), now.end(), [&](const OCRWord* n) {
            return n->bbox.contains(w->bbox.midX(), w->bbox.midY()) &&
                   withoutBlanks(n->text).find(withoutBlanks(w->text)) != std::string::npos;
        });
        if (withoutBlanks(text) != withoutBlanks(w->text) && !joined)
            changed.push_back(w->bbox);
    }
    // A later word over no earlier word that also holds no earlier word's middle is new, and its
    // own box is returned.
    for (size_t k = 0; k < now.size(); ++k)
        if (!placed[k] && std::none_of(was.begin(), was.end(), [&](const OCRWord* w) {
                return now[k]->bbox.contains(w->bbox.midX(), w->bbox.midY());
            }))
            changed.push_back(now[k]->bbox);
    return changed;
}

// Cells without a box are skipped, and the return value counts only the cells whose confidence was
// actually lowered.
int TextChanges::flag(Table& table, const std::vector<BBox>& boxes, double confidence)
{
    std::vector<bool> marked(table.cells.size(), false);
    for (const BBox& b : boxes) {
        // The cells it meets; else the nearest on its line (a word taken out beside a cell's
        // text is outside the box of what is left).
        int nearest = -1;
        // Only cells within reachInHeights box heights sideways can be taken as nearest.
        double best = reachInHeights * b.h;
        bool met = false;
        for (size_t i = 0; i < table.cells.size(); ++i) {
            const std::optional<BBox>& c = table.cells[i].bbox;
            if (!c)
                continue;
            if (c->intersectionArea(b) > 0 || c->contains(b.midX(), b.midY())) {
                marked[i] = true;
                met = true;
                continue;
            }
            // Two boxes are on the same line when their vertical overlap exceeds half the shorter
            // height: heights 10 and 20 overlapping by 6 pass.
            const bool sameLine = std::min(c->maxY(), b.maxY()) - std::max(c->y, b.y) > 0.5 * std::min(c->h, b.h);
            // This is the horizontal gap between the cell and the box; it is negative when they
            // overlap in x.
            const double apart = std::max(c->x - b.maxX(), b.x - c->maxX());
            if (sameLine && apart <= best) {
                best = apart;
                nearest = static_cast<int>(i);
            }
        }
        if (!met && nearest >= 0)
            marked[static_cast<size_t>(nearest)] = true;
    }
    int flagged = 0;
    for (size_t i = 0; i < table.cells.size(); ++i)
        if (marked[i] && table.cells[i].confidence.value_or(1) > confidence) {
            table.cells[i].confidence = confidence;
            ++flagged;
        }
    return flagged;
}

}  // namespace VozudOzev
