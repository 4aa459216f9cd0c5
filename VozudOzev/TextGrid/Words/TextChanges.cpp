#include "VozudOzev/TextGrid/Words/TextChanges.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

namespace {

std::string withoutBlanks(const std::string& s)
{
    std::string out;
    std::copy_if(s.begin(), s.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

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

// Whether b stands on a's line: they share more than half the lower one's height.
bool sameLine(const BBox& a, const BBox& b)
{
    return std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y) > 0.5 * std::min(a.h, b.h);
}

double apart(const BBox& a, const BBox& b)
{
    return std::max(a.x - b.maxX(), b.x - a.maxX());
}

}  // namespace

namespace {

// One place where the later reading differs: a word of the earlier one (with whether any
// word of the later reading stands over it at all), or a word the later one put where none was.
struct Change {
    BBox box;
    const OCRWord* earlier = nullptr;
    bool lost = false;
};

std::vector<Change> changesBetween(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after)
{
    const std::vector<const OCRWord*> was = wordsOf(before);
    const std::vector<const OCRWord*> now = wordsOf(after);
    std::vector<bool> placed(now.size(), false);
    std::vector<Change> changed;
    for (const OCRWord* w : was) {
        std::vector<const OCRWord*> here;
        for (size_t k = 0; k < now.size(); ++k)
            if (over(*now[k], w->bbox)) {
                here.push_back(now[k]);
                placed[k] = true;
            }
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
            changed.push_back({w->bbox, w, here.empty()});
    }
    for (size_t k = 0; k < now.size(); ++k)
        if (!placed[k] && std::none_of(was.begin(), was.end(), [&](const OCRWord* w) {
                return now[k]->bbox.contains(w->bbox.midX(), w->bbox.midY());
            }))
            changed.push_back({now[k]->bbox, nullptr, false});
    return changed;
}

}  // namespace

std::vector<BBox> TextChanges::between(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after)
{
    std::vector<BBox> out;
    for (const Change& c : changesBetween(before, after))
        out.push_back(c.box);
    return out;
}

std::vector<BBox> TextChanges::overruled(const std::vector<OCRLine>& before, const std::vector<OCRLine>& after,
                                         double sure)
{
    std::vector<BBox> out;
    for (const Change& c : changesBetween(before, after))
        if (c.earlier && (c.lost || c.earlier->confidence >= sure))
            out.push_back(c.box);
    return out;
}

int TextChanges::mark(std::vector<OCRLine>& lines, const std::vector<BBox>& boxes)
{
    int found = 0;
    for (const BBox& b : boxes) {
        OCRWord* nearest = nullptr;
        double best = reachInHeights * b.h;
        bool met = false;
        for (OCRLine& line : lines)
            for (OCRWord& w : line.words) {
                if (w.bbox.intersectionArea(b) > 0 || w.bbox.contains(b.midX(), b.midY())) {
                    w.rewritten = true;
                    met = true;
                } else if (sameLine(w.bbox, b) && apart(w.bbox, b) <= best) {
                    best = apart(w.bbox, b);
                    nearest = &w;
                }
            }
        if (!met && nearest)
            nearest->rewritten = true;
        found += met || nearest ? 1 : 0;
    }
    return found;
}

std::vector<BBox> TextChanges::rewritten(const std::vector<OCRLine>& lines)
{
    std::vector<BBox> out;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.rewritten)
                out.push_back(w.bbox);
    return out;
}

int TextChanges::flag(Table& table, const std::vector<BBox>& boxes, double confidence)
{
    std::vector<bool> marked(table.cells.size(), false);
    for (const BBox& b : boxes) {
        // The cells it meets; else the nearest on its line (a word taken out beside a cell's
        // text is outside the box of what is left).
        int nearest = -1;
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
            if (sameLine(*c, b) && apart(*c, b) <= best) {
                best = apart(*c, b);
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
