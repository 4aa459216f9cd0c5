#include "VozudOzev/TextGrid/Words/WordsOverNone.hpp"

#include <algorithm>
#include <string>

namespace VozudOzev {

// The words of a new reading of a line that stand over no word of the page's reading, as a
// line of their own; none where every word does.
std::optional<OCRLine> wordsOverNone(const OCRLine& line, const std::vector<OCRLine>& lines)
{
    OCRLine out;
    out.confidence = 1;
    for (const OCRWord& w : line.words) {
        const bool over = std::any_of(lines.begin(), lines.end(), [&](const OCRLine& old) {
            return std::any_of(old.words.begin(), old.words.end(),
                               [&](const OCRWord& o) { return o.bbox.intersectionArea(w.bbox) > 0; });
        });
        if (over)
            continue;
        out.bbox = out.words.empty() ? w.bbox : out.bbox.unite(w.bbox);
        out.confidence = std::min(out.confidence, w.confidence);
        out.words.push_back(w);
        out.words.back().rewritten = true;  // text the page's reading did not have: flagged
    }
    if (out.words.empty())
        return std::nullopt;
    rejoinWords(out);
    return out;
}

// On a page whose ground was made white, what the new reading found where the page's reading
// found nothing: coloured text as light as the ground to the page's reading.
int addWordsOverNone(std::vector<OCRLine>& lines, const std::vector<OCRLine>& rest, PassReport& r)
{
    std::vector<OCRLine> added;
    for (const OCRLine& line : rest)
        if (std::optional<OCRLine> words = wordsOverNone(line, lines))
            added.push_back(std::move(*words));
    for (const OCRLine& line : added)
        r.where.push_back(line.bbox);
    lines.insert(lines.end(), added.begin(), added.end());
    if (!added.empty())
        r.notes.push_back(std::to_string(added.size()) + " lines of words read with the page's ground made white " +
                          "where the page's reading found none");
    return static_cast<int>(added.size());
}

}  // namespace VozudOzev
