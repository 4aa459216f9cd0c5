/*
 * Merges words that the reading put on different lines but that cover the same ink. Words from
 * separate lines whose boxes overlap enough are grouped with a union-find. Each group's united box
 * is read again through `reread`, and when that gives exactly one text, the group's words are
 * replaced by a new one-word line appended at the end. Lines that lost words get their text and
 * box rebuilt, and lines left empty are removed.
 */
#include "VozudOzev/TextGrid/Words/OverlappingWords.hpp"

#include <algorithm>
#include <numeric>

namespace VozudOzev::OverlappingWords {

namespace {

// Negative sizes count as zero, so a degenerate box has no area and never passes the overlap test
// in rejoin.
double area(const BBox& b)
{
    return std::max(b.w, 0.0) * std::max(b.h, 0.0);
}

double overlapHeight(const BBox& a, const BBox& b)
{
    return std::max(0.0, std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y));
}

double overlap(const BBox& a, const BBox& b)
{
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
    return w > 0 ? w * overlapHeight(a, b) : 0;
}

// Finds the root of i's set, halving the path on the way up so later lookups climb fewer steps.
size_t root(std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

}  // namespace

int rejoin(std::vector<OCRLine>& lines, const Reader& reread)
{
    struct Ref {
        size_t line, word;
    };
    std::vector<Ref> refs;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t w = 0; w < lines[l].words.size(); ++w)
            refs.push_back({l, w});
    // Refs hold positions, so `lines` must stay untouched until every group has been read and
    // marked.
    auto box = [&](const Ref& r) { return lines[r.line].words[r.word].bbox; };
    std::vector<size_t> parent(refs.size());
    std::iota(parent.begin(), parent.end(), 0);
    bool any = false;
    for (size_t i = 0; i < refs.size(); ++i)
        for (size_t j = i + 1; j < refs.size(); ++j) {
            // Words of one line are never linked directly, yet a word of a third line overlapping
            // both can still put them in one group.
            if (refs[i].line == refs[j].line)
                continue;
            const BBox a = box(refs[i]);
            const BBox b = box(refs[j]);
            // Pieces of one word share much of their ink and stand about as tall; neighbouring
            // rows barely touch, and a stray mark is far smaller than the word it touches.
            // Over striped rows the boxes may reach well into the rows beside them, yet rows
            // overlap only at their ends, where pieces share most of their height.
            const double small = std::min(area(a), area(b));
            // Example: boxes 40x10 and 30x10 overlapping 20 wide over their full height share 200,
            // at least a quarter of the smaller area 300 (75); their heights match and the shared
            // height 10 is at least 5, so they are joined.
            if (small > 0 && overlap(a, b) >= 0.25 * small && std::min(a.h, b.h) >= 0.5 * std::max(a.h, b.h) &&
                overlapHeight(a, b) >= 0.5 * std::min(a.h, b.h)) {
                parent[root(parent, i)] = root(parent, j);
                any = true;
            }
        }
    if (!any)
        return 0;
    std::vector<std::vector<size_t>> groups(refs.size());
    for (size_t i = 0; i < refs.size(); ++i)
        groups[root(parent, i)].push_back(i);
    std::vector<std::vector<bool>> dropped(lines.size());
    for (size_t l = 0; l < lines.size(); ++l)
        dropped[l].assign(lines[l].words.size(), false);
    std::vector<OCRLine> added;
    int read = 0;
    for (const std::vector<size_t>& group : groups) {
        if (group.size() < 2)
            continue;
        OCRLine line;
        line.bbox = box(refs[group.front()]);
        line.confidence = 1;
        for (size_t i : group) {
            line.bbox = line.bbox.unite(box(refs[i]));
            line.confidence = std::min(line.confidence, lines[refs[i].line].words[refs[i].word].confidence);
        }
        const std::vector<std::string> texts = reread(line.bbox);
        // Every reread is counted, even when it gives no single text; the count is what rejoin
        // returns.
        ++read;
        // No text or several texts leave the group's words on their own lines.
        if (texts.size() != 1)
            continue;
        line.text = texts.front();
        // The new line holds one word spanning the whole united box, with the lowest confidence of
        // its pieces.
        line.words.push_back({line.text, line.bbox, line.confidence});
        added.push_back(std::move(line));
        for (size_t i : group)
            dropped[refs[i].line][refs[i].word] = true;
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        std::vector<OCRWord> kept;
        for (size_t w = 0; w < lines[l].words.size(); ++w)
            if (!dropped[l][w])
                kept.push_back(lines[l].words[w]);
        if (kept.size() == lines[l].words.size())
            continue;
        lines[l].words = std::move(kept);
        lines[l].text.clear();
        for (const OCRWord& w : lines[l].words) {
            // The box restarts from the first word left, so it shrinks to the words that remain.
            lines[l].bbox = lines[l].text.empty() ? w.bbox : lines[l].bbox.unite(w.bbox);
            lines[l].text += (lines[l].text.empty() ? "" : " ") + w.text;
        }
    }
    // Added lines go after all others, so line order no longer follows position on the page.
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    lines.insert(lines.end(), added.begin(), added.end());
    return read;
}

}  // namespace VozudOzev::OverlappingWords
