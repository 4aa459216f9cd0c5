#include "VozudOzev/TextGrid/Words/UnsureWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace VozudOzev {

namespace {

// Marks other than a grid line's bar glued to the word ("|Flour"), which the border pass
// takes off.
bool hasMarks(const std::string& text)
{
    static constexpr std::u32string_view bars = U"|\u00a6\u2502";
    const std::u32string cps = Unicode::decode(text);
    return std::any_of(cps.begin(), cps.end(), [](char32_t c) {
        return !Unicode::isAlphanumeric(c) && !Unicode::isWhitespace(c) && bars.find(c) == std::u32string_view::npos;
    });
}

// A cell's border at the box's edge reads as a stroke before the word ("‚Abweichung").
std::string withoutLeadingStrokes(const std::string& text)
{
    static constexpr std::u32string_view strokes = U"\u201a,'`\u2018\u2019|!.:;";
    std::u32string cps = Unicode::decode(Unicode::trimmed(text));
    size_t from = 0;
    while (from + 1 < cps.size() && strokes.find(cps[from]) != std::u32string_view::npos)
        ++from;
    return Unicode::trimmed(Unicode::encode(std::u32string_view(cps).substr(from)));
}

// Whether the word's box holds the other's: their rows meet and most of the other's width
// lies inside it.
bool covers(const OCRWord& w, const OCRWord& o)
{
    const double inside = std::min(w.bbox.maxX(), o.bbox.maxX()) - std::max(w.bbox.x, o.bbox.x);
    return &o != &w && o.bbox.midY() >= w.bbox.y && o.bbox.midY() <= w.bbox.maxY() && inside > 0.5 * o.bbox.w;
}

// Whether the reading of the box, one word, ends with the words the box holds on the word's
// right (it holds none on its left): the reading saw them as part of this word
// ("DejaVuSans-Oblique.ttf" for "DejaVuSans-Oblique." with "ttf" inside its box).
bool takesIn(const std::string& reading, const OCRWord& w, const std::vector<const OCRWord*>& held)
{
    std::string tail;
    for (const OCRWord* o : held) {
        if (o->bbox.midX() < w.bbox.midX())
            return false;
        tail += Unicode::trimmed(o->text);
    }
    const std::string text = Unicode::trimmed(reading);
    return !tail.empty() && text.size() > tail.size() && text.ends_with(tail);
}

}  // namespace

int UnsureWords::reread(std::vector<OCRLine>& lines, double h, const Reader& read, int most)
{
    if (!(h > 0))
        return 0;
    std::vector<std::pair<size_t, size_t>> unsure;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t i = 0; i < lines[l].words.size(); ++i) {
            const OCRWord& w = lines[l].words[i];
            // A word of letters and digits only may share a garbled neighbour's line
            // confidence, yet was read right.
            if (w.confidence < 0.75 && w.bbox.h >= 1.3 * h && Unicode::graphemes(w.text).size() >= 3 &&
                hasMarks(w.text))
                unsure.emplace_back(l, i);
        }
    std::stable_sort(unsure.begin(), unsure.end(), [&](const auto& a, const auto& b) {
        return lines[a.first].words[a.second].confidence < lines[b.first].words[b.second].confidence;
    });
    if (unsure.size() > static_cast<size_t>(std::max(most, 0)))
        unsure.resize(static_cast<size_t>(std::max(most, 0)));
    int replaced = 0;
    std::vector<bool> changed(lines.size(), false);
    std::vector<const OCRWord*> takenIn;
    for (const auto& [l, i] : unsure) {
        OCRWord& w = lines[l].words[i];
        if (std::find(takenIn.begin(), takenIn.end(), &w) != takenIn.end())
            continue;
        // The reading sometimes gives a word a box over its neighbour, and reading the box
        // again gives both: they are one word when that reading joins them; else the new
        // reading would read the neighbour twice.
        std::vector<const OCRWord*> held;
        for (const OCRLine& line : lines)
            for (const OCRWord& o : line.words)
                if (covers(w, o) && std::find(takenIn.begin(), takenIn.end(), &o) == takenIn.end())
                    held.push_back(&o);
        std::sort(held.begin(), held.end(), [](const OCRWord* a, const OCRWord* b) { return a->bbox.x < b->bbox.x; });
        const std::optional<Reading> again = read(w.bbox);
        const bool joined = again && takesIn(again->text, w, held);
        if (!held.empty() && !joined)
            continue;
        // Several words back mean the box held more than this word (a neighbour it overlaps,
        // "Uberweisung." over "pdf"): taking them all would read that neighbour twice.
        if (!again || again->confidence < w.confidence + 0.1 || !Unicode::hasAlphanumeric(again->text) ||
            Unicode::trimmed(again->text).find(' ') != std::string::npos)
            continue;
        w.text = withoutLeadingStrokes(again->text);
        w.confidence = again->confidence;
        if (joined) {
            // The blank between them goes: the word is marked as changed.
            for (const OCRWord* o : held)
                w.bbox = w.bbox.unite(o->bbox);
            w.rewritten = true;
            takenIn.insert(takenIn.end(), held.begin(), held.end());
        }
        changed[l] = true;
        ++replaced;
    }
    for (OCRLine& line : lines) {
        const size_t before = line.words.size();
        std::erase_if(line.words, [&](const OCRWord& o) {
            return std::find(takenIn.begin(), takenIn.end(), &o) != takenIn.end();
        });
        if (line.words.size() != before || changed[static_cast<size_t>(&line - lines.data())])
            rejoinWords(line);
    }
    std::erase_if(lines, [](const OCRLine& line) { return line.words.empty(); });
    return replaced;
}

}  // namespace VozudOzev
