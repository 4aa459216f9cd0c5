#include "VozudOzev/TextGrid/Words/MonospaceWords.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace VozudOzev {

namespace {

std::vector<OCRWord> byLeftEdge(std::vector<OCRWord> words)
{
    std::stable_sort(words.begin(), words.end(), [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
    return words;
}

// The line with its words replaced by `kept`, its text rebuilt when they changed.
OCRLine withWords(const OCRLine& line, std::vector<OCRWord> kept)
{
    OCRLine copy = line;
    if (kept.size() != line.words.size()) {
        copy.text.clear();
        for (const OCRWord& w : kept)
            copy.text += (copy.text.empty() ? "" : " ") + w.text;
    }
    copy.words = std::move(kept);
    return copy;
}

void append(OCRWord& last, const OCRWord& w, const std::string& between)
{
    last.text += between + w.text;
    last.bbox = last.bbox.unite(w.bbox);
    last.confidence = std::min(last.confidence, w.confidence);
}

}  // namespace

namespace {

// A blank under this share of the pitch is a glyph's side room, not a space.
constexpr double joinBelow = 0.9;
// Between two letters the blank is side room only beside a narrow one, and narrower: the
// side room of both is half a pitch at most, where a proportional header over code columns
// ("Column Name", "Fortran type") leaves a space wider, or between two wide letters.
constexpr double lettersJoinUpTo = 0.5;
// A word starting within this share of the pitch of clear word starts on minColumnLines
// other lines starts a column: a table of code set in cells whose padding is narrower
// than a character ("character" beside "character" down a column of types).
constexpr double columnReach = 0.3;
constexpr int minColumnLines = 2;

bool sameRow(const BBox& a, const BBox& b)
{
    return std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y) > 0.5 * std::min(a.h, b.h);
}

// The boxes of the words standing a whole pitch or more from any word before them on their
// row (the reading may give each cell of a row a line of its own).
std::vector<BBox> clearStarts(const std::vector<OCRLine>& lines, double pitch)
{
    std::vector<BBox> boxes;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            boxes.push_back(w.bbox);
    std::vector<BBox> starts;
    for (const BBox& b : boxes) {
        const bool close = std::any_of(boxes.begin(), boxes.end(), [&](const BBox& o) {
            return &o != &b && sameRow(o, b) && o.x < b.x && b.x - o.maxX() < joinBelow * pitch;
        });
        const bool first = std::none_of(boxes.begin(), boxes.end(),
                                        [&](const BBox& o) { return &o != &b && sameRow(o, b) && o.x < b.x; });
        if (!close && !first)
            starts.push_back(b);
    }
    return starts;
}

bool letterOrDigit(char32_t c)
{
    return Unicode::isLetter(c) || (c >= U'0' && c <= U'9');
}

// Glyphs that leave side room in their cell.
bool narrowGlyph(char32_t c)
{
    static constexpr std::u32string_view narrow = U"ijlftrI1";
    return narrow.find(c) != std::u32string_view::npos;
}

// Whether the blank between `left` and `right` is only glyphs' side room in their cells.
bool sideRoomOnly(const OCRWord& left, const OCRWord& right, double pitch)
{
    const double blank = right.bbox.x - left.bbox.maxX();
    if (blank >= joinBelow * pitch)
        return false;
    const std::u32string a = Unicode::decode(left.text);
    const std::u32string b = Unicode::decode(right.text);
    if (a.empty() || b.empty() || !letterOrDigit(a.back()) || !letterOrDigit(b.front()))
        return true;
    return (narrowGlyph(a.back()) || narrowGlyph(b.front())) && blank <= lettersJoinUpTo * pitch;
}

// Whether clear word starts on minColumnLines other rows line up with `box`'s left edge.
bool startsAColumn(const std::vector<BBox>& starts, const BBox& box, double pitch)
{
    std::vector<const BBox*> rows;
    for (const BBox& s : starts)
        if (!sameRow(s, box) && std::abs(s.x - box.x) <= columnReach * pitch &&
            std::none_of(rows.begin(), rows.end(), [&](const BBox* r) { return sameRow(*r, s); }))
            rows.push_back(&s);
    return static_cast<int>(rows.size()) >= minColumnLines;
}

}  // namespace

std::vector<OCRLine> MonospaceWords::rejoined(const std::vector<OCRLine>& lines, double pitch, int& joined)
{
    // Measured once, and only when some blank is narrow enough to join.
    std::optional<std::vector<BBox>> starts;
    std::vector<OCRLine> out;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<OCRWord> kept;
        for (OCRWord& w : byLeftEdge(lines[i].words)) {
            if (!kept.empty() && sideRoomOnly(kept.back(), w, pitch) &&
                !startsAColumn(starts ? *starts : *(starts = clearStarts(lines, pitch)), w.bbox, pitch)) {
                append(kept.back(), w, "");
                ++joined;
                continue;
            }
            kept.push_back(std::move(w));
        }
        out.push_back(withWords(lines[i], std::move(kept)));
    }
    return out;
}

bool MonospaceWords::underscoreIn(const Image& image, const BBox& gap, double h)
{
    const InkMask mask = InkMask::of(image, gap, 0.4);
    if (mask.width < 2 || mask.height < 4 || !(h >= 4))
        return false;
    // The topmost run of inked rows; what lies below a blank row is the next line's.
    int top = 0;
    while (top < mask.height && mask.rowCount(top) == 0)
        ++top;
    int bottom = top;
    int widest = 0;
    while (bottom < mask.height && mask.rowCount(bottom) > 0)
        widest = std::max(widest, mask.rowCount(bottom++));
    if (top == mask.height || bottom == mask.height)
        return false;
    // At the foot of the text, no taller than a stroke, and right across the blank (a
    // mark over a letter of the next line is narrower); the blank itself, as the mask
    // takes in the whole pixels its edges fall in.
    const double foot = static_cast<double>(mask.y0 + top) - gap.y;
    return foot >= 0.7 * h && foot <= 1.3 * h && bottom - top <= std::max(2.0, 0.2 * h) &&
           widest >= 0.85 * std::min(static_cast<double>(mask.width), gap.w);
}

std::vector<OCRLine> MonospaceWords::underscored(const std::vector<OCRLine>& lines, const Image& image, double pitch,
                                                 int& joined)
{
    std::vector<OCRLine> out;
    for (const OCRLine& line : lines) {
        std::vector<OCRWord> kept;
        for (OCRWord& w : byLeftEdge(line.words)) {
            if (!kept.empty()) {
                const OCRWord& last = kept.back();
                const double blank = w.bbox.x - last.bbox.maxX();
                const double top = std::min(last.bbox.y, w.bbox.y);
                const double h = std::max(last.bbox.maxY(), w.bbox.maxY()) - top;
                // The blank between the inks, and a little room under the text for the stroke.
                const BBox gap{last.bbox.maxX() + 1, top, blank - 2, 1.5 * h};
                if (blank >= 0.3 * pitch && blank <= 3.5 * pitch && underscoreIn(image, gap, h)) {
                    const int count = std::max(1, static_cast<int>(std::lround(blank / pitch)));
                    append(kept.back(), w, std::string(static_cast<size_t>(count), '_'));
                    ++joined;
                    continue;
                }
            }
            kept.push_back(std::move(w));
        }
        out.push_back(withWords(line, std::move(kept)));
    }
    return out;
}

namespace {

// The word cut at each blank of a whole pitch in its ink, or the word itself. Each stretch of
// ink between such blanks holds as many characters as cells fit in it, when those add up to
// the word's; else (a glyph the reading took for two, or a thin one) the characters are
// counted by their cells from the word's start.
std::vector<OCRWord> partedAtBlanks(const OCRWord& w, const Image& image, double pitch)
{
    const std::u32string cps = Unicode::decode(w.text);
    const size_t n = cps.size();
    if (n < 2 || Unicode::graphemes(w.text).size() != n || w.bbox.w < (static_cast<double>(n) + 0.2) * pitch)
        return {w};
    const InkMask mask = InkMask::of(image, w.bbox, 0.4);
    if (mask.width < 2)
        return {w};
    std::vector<bool> inked(static_cast<size_t>(mask.width), false);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            inked[static_cast<size_t>(x)] = inked[static_cast<size_t>(x)] || mask.at(x, y);
    struct Blank {
        double start, stop;
    };
    std::vector<Blank> blanks;
    for (int x = 0; x < mask.width;) {
        if (inked[static_cast<size_t>(x)]) {
            ++x;
            continue;
        }
        int end = x;
        while (end < mask.width && !inked[static_cast<size_t>(end)])
            ++end;
        const double start = mask.x0 + x;
        const double stop = mask.x0 + end;
        if (stop - start >= 0.95 * pitch && x > 0 && end < mask.width)
            blanks.push_back({start, stop});
        x = end;
    }
    if (blanks.empty())
        return {w};
    // The characters before each blank, by the cells of the ink stretches: c characters' ink
    // spans c - 1 cells and a glyph, whose room left unfilled is under this share of a cell.
    constexpr double glyphRoom = 0.4;
    const auto firstInk = std::find(inked.begin(), inked.end(), true) - inked.begin();
    const auto lastInk = inked.rend() - std::find(inked.rbegin(), inked.rend(), true);
    std::vector<size_t> before;
    size_t counted = 0;
    double inkFrom = mask.x0 + static_cast<double>(firstInk);
    for (size_t b = 0; b <= blanks.size(); ++b) {
        const double inkTo = b < blanks.size() ? blanks[b].start : mask.x0 + static_cast<double>(lastInk);
        counted += std::max<size_t>(1, static_cast<size_t>(std::lround((inkTo - inkFrom) / pitch + glyphRoom)));
        if (b < blanks.size())
            before.push_back(counted);
        inkFrom = b < blanks.size() ? blanks[b].stop : inkFrom;
    }
    if (counted != n) {
        // The characters before the blank's middle: the side room of a glyph is under half a cell.
        before.clear();
        for (const Blank& b : blanks)
            before.push_back(static_cast<size_t>(std::floor((0.5 * (b.start + b.stop) - w.bbox.x) / pitch)));
    }
    std::vector<OCRWord> out;
    size_t from = 0;         // first character of the piece being built
    double left = w.bbox.x;  // its left edge
    for (size_t b = 0; b < blanks.size(); ++b) {
        const size_t k = before[b];
        if (k <= from || k >= n)
            continue;
        OCRWord piece = w;
        piece.text = Unicode::encode(cps.substr(from, k - from));
        piece.bbox.x = left;
        piece.bbox.w = blanks[b].start - left;
        out.push_back(std::move(piece));
        from = k;
        left = blanks[b].stop;
    }
    if (out.empty())
        return {w};
    OCRWord last = w;
    last.text = Unicode::encode(cps.substr(from));
    last.bbox.x = left;
    last.bbox.w = w.bbox.maxX() - left;
    out.push_back(std::move(last));
    return out;
}

}  // namespace

std::vector<OCRLine> MonospaceWords::emDashes(const std::vector<OCRLine>& lines, double pitch, double h, int& read)
{
    static const std::vector<std::string> dashes{"-", "\u2013", "\u2014", "=", "_", "\u2012", "\u2015"};
    std::vector<OCRLine> out = lines;
    for (OCRLine& line : out) {
        bool changed = false;
        for (OCRWord& w : line.words) {
            if (w.text == "\u2014" || std::find(dashes.begin(), dashes.end(), w.text) == dashes.end())
                continue;
            const bool cellWide = w.bbox.w >= 0.8 * pitch && w.bbox.w <= 1.3 * pitch;
            const bool stroke = w.bbox.h <= std::max(2.5, 0.2 * h);
            const double middle = line.bbox.h > 0 ? (w.bbox.midY() - line.bbox.y) / line.bbox.h : 0.5;
            const bool level = w.text != "_" || (middle >= 0.3 && middle <= 0.75);
            if (cellWide && stroke && level) {
                w.text = "\u2014";
                ++read;
                changed = true;
            }
        }
        if (changed) {
            rejoinWords(line);
        }
    }
    return out;
}

std::vector<OCRLine> MonospaceWords::spacedOut(const std::vector<OCRLine>& lines, const Image& image, double pitch,
                                               int& parted)
{
    std::vector<OCRLine> out;
    for (const OCRLine& line : lines) {
        std::vector<OCRWord> words;
        for (const OCRWord& w : line.words) {
            std::vector<OCRWord> pieces = partedAtBlanks(w, image, pitch);
            parted += pieces.size() > 1 ? 1 : 0;
            words.insert(words.end(), pieces.begin(), pieces.end());
        }
        out.push_back(withWords(line, std::move(words)));
    }
    return out;
}

}  // namespace VozudOzev
