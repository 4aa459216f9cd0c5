#include "VozudOzev/TextGrid/Words/GluedPlusMinus.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace VozudOzev {

namespace {

constexpr const char* plusMinus = "\u00B1";

bool hasDigit(const std::string& t)
{
    return std::any_of(t.begin(), t.end(), [](char c) { return Unicode::isAsciiDigit(static_cast<unsigned char>(c)); });
}

bool endsWithDigit(const std::string& t)
{
    return !t.empty() && Unicode::isAsciiDigit(static_cast<unsigned char>(t.back()));
}

bool startsWithDigit(const std::string& t)
{
    return !t.empty() && Unicode::isAsciiDigit(static_cast<unsigned char>(t.front()));
}

// A piece read again as the value before the sign: digits with their points or commas, a
// minus before them, nothing after the last digit.
bool valuePiece(const std::string& t)
{
    const size_t from = !t.empty() && t.front() == '-' ? 1 : 0;
    return from < t.size() && startsWithDigit(t.substr(from)) && endsWithDigit(t) &&
           t.find_first_not_of("0123456789.,", from) == std::string::npos;
}

// A piece read again as the error after the sign: digits with their points or commas, then
// at most note marks ("2.7*", "0.5†"), no letters.
bool errorPiece(const std::string& t)
{
    if (!startsWithDigit(t))
        return false;
    const size_t digits = t.find_first_not_of("0123456789.,");
    if (digits == std::string::npos)
        return true;
    return endsWithDigit(t.substr(0, digits)) &&
           std::none_of(t.begin() + static_cast<std::ptrdiff_t>(digits), t.end(), [](char c) {
               return Unicode::isAsciiDigit(static_cast<unsigned char>(c)) || std::isalpha(static_cast<unsigned char>(c)) ||
                      c == ' ';
           });
}

// The columns [x0, x1] of the image that hold ink in the box, as runs parted by blank columns.
std::vector<std::pair<int, int>> glyphRuns(const InkMask& mask)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < mask.width;) {
        bool ink = false;
        for (int y = 0; y < mask.height && !ink; ++y)
            ink = mask.at(x, y);
        if (!ink) {
            ++x;
            continue;
        }
        const int start = x;
        for (; x < mask.width; ++x) {
            bool more = false;
            for (int y = 0; y < mask.height && !more; ++y)
                more = mask.at(x, y);
            if (!more)
                break;
        }
        runs.emplace_back(mask.x0 + start, mask.x0 + x - 1);
    }
    return runs;
}

BBox columnsOf(const BBox& word, double x0, double x1)
{
    return {x0, word.y, x1 - x0, word.h};
}

// The word's pieces round the sign: left, the sign, right (either piece may be missing).
struct Pieces {
    std::optional<OCRWord> left;
    OCRWord sign;
    std::optional<OCRWord> right;
};

// The pieces of w read again; nothing when a piece with ink does not read as a number.
// The glyphs in the columns [x0, x1] of the word read again as a word of their own, when
// that reading is what the piece must be.
std::optional<OCRWord> pieceOf(const OCRWord& w, std::pair<int, int> columns, const GluedPlusMinus::Reader& read,
                               bool (*wanted)(const std::string&))
{
    const BBox box = columnsOf(w.bbox, columns.first, columns.second + 1);
    const std::optional<std::string> text = read(box);
    if (!text || !wanted(*text))
        return std::nullopt;
    return OCRWord{*text, box, w.confidence, true};
}

// The word's pieces round the sign, those with ink read again; nothing when one of them
// does not read as a number.
std::optional<Pieces> piecesOf(const OCRWord& w, const GluedPlusMinus::Sign& s, const GluedPlusMinus::Reader& read)
{
    Pieces p;
    // The sign's own box: its lower bar may lie under the word's box, where it must not pass
    // for an underscore.
    const BBox sign{double(s.x0), double(s.y0), double(s.x1 - s.x0 + 1), double(s.y1 - s.y0 + 1)};
    p.sign = OCRWord{plusMinus, sign.unite(columnsOf(w.bbox, s.x0, s.x1 + 1)), w.confidence, true};
    if (s.before && !(p.left = pieceOf(w, *s.before, read, valuePiece)))
        return std::nullopt;
    if (s.after && !(p.right = pieceOf(w, *s.after, read, errorPiece)))
        return std::nullopt;
    return p;
}

// How a row of the glyph's ink reads: empty, a narrow centred stem, a full bar, or other ink.
enum class RowShape { empty, stem, bar, other };

RowShape shapeOf(const InkMask& mask, int y, const GluedPlusMinus::Params& p)
{
    int count = 0;
    int first = -1;
    int last = -1;
    for (int x = 0; x < mask.width; ++x)
        if (mask.at(x, y)) {
            ++count;
            first = first < 0 ? x : first;
            last = x;
        }
    if (count == 0)
        return RowShape::empty;
    const double width = mask.width;
    if (last - first + 1 != count)
        return RowShape::other;
    if (count >= p.fullRow * width)
        return RowShape::bar;
    const double off = std::abs((first + last) / 2.0 - (width - 1) / 2.0);
    if (count <= std::max(2.0, p.stemWidth * width) && off <= p.centred * width)
        return RowShape::stem;
    return RowShape::other;
}

// The stage of the sign after one more row (0 the stem, 1 the bar, 2 between the bars,
// 3 the lower bar, 4 below it); -1 when the row does not belong there.
int nextStage(int stage, RowShape row)
{
    const bool empty = row == RowShape::empty;
    switch (stage) {
    case 0:
        return row == RowShape::stem ? 0 : row == RowShape::bar ? 1 : -1;
    case 1:
        return row == RowShape::bar ? 1 : row == RowShape::stem || empty ? 2 : -1;
    case 2:
        return row == RowShape::stem || empty ? 2 : row == RowShape::bar ? 3 : -1;
    case 3:
        return row == RowShape::bar ? 3 : empty ? 4 : -1;
    default:
        return empty ? 4 : -1;
    }
}

}  // namespace

std::optional<std::pair<int, int>> GluedPlusMinus::drawn(const Image& image, const BBox& word, int x0, int x1,
                                                         const Params& p)
{
    if (x1 - x0 + 1 < p.minWidth)
        return std::nullopt;
    const InkMask mask = InkMask::of(image, BBox{double(x0), word.y, double(x1 - x0 + 1), word.h * (1 + p.padBelow)});
    if (mask.empty())
        return std::nullopt;
    // Top to bottom: the stem, the bar, the stem or a blank, the lower bar, nothing more.
    int top = 0;
    while (top < mask.height && shapeOf(mask, top, p) == RowShape::empty)
        ++top;
    if (top >= mask.height || shapeOf(mask, top, p) != RowShape::stem)
        return std::nullopt;
    int stage = 0;
    int bar = -1;
    int between = 0;
    int bottom = top;
    for (int y = top; y < mask.height; ++y) {
        const RowShape row = shapeOf(mask, y, p);
        if ((stage = nextStage(stage, row)) < 0)
            return std::nullopt;
        bar = stage == 1 && bar < 0 ? y : bar;
        between += stage == 2 ? 1 : 0;
        bottom = row != RowShape::empty ? y : bottom;
    }
    // The plus's stem reaches about as far under its bar as over it: a bar further down is
    // other ink (the next line's, a one's foot under its serif).
    if (stage < 3 || bar - top < p.barFrom * (bottom - top + 1) || between > bar - top + 1)
        return std::nullopt;
    return std::make_pair(mask.y0 + top, mask.y0 + bottom);
}

bool GluedPlusMinus::alone(const Image& image, const BBox& box, const Params& p)
{
    const InkMask mask = InkMask::of(image, box);
    if (mask.empty())
        return false;
    const std::vector<std::pair<int, int>> runs = glyphRuns(mask);
    return runs.size() == 1 && drawn(image, box, runs[0].first, runs[0].second, p);
}

std::optional<GluedPlusMinus::Sign> GluedPlusMinus::find(const Image& image, const BBox& word,
                                                         const GluedPlusMinus::Params& p)
{
    const InkMask mask = InkMask::of(image, word);
    if (mask.empty())
        return std::nullopt;
    const std::vector<std::pair<int, int>> runs = glyphRuns(mask);
    // A sign alone in its box is the lone sign's to read (PlusMinusSigns).
    if (runs.size() < 2)
        return std::nullopt;
    for (size_t i = 0; i < runs.size(); ++i)
        if (const std::optional<std::pair<int, int>> rows = drawn(image, word, runs[i].first, runs[i].second, p)) {
            Sign sign{runs[i].first, runs[i].second, rows->first, rows->second, std::nullopt, std::nullopt};
            if (i > 0)
                sign.before = std::make_pair(runs.front().first, runs[i - 1].second);
            if (i + 1 < runs.size())
                sign.after = std::make_pair(runs[i + 1].first, runs.back().second);
            return sign;
        }
    return std::nullopt;
}

int GluedPlusMinus::part(std::vector<OCRLine>& lines, const Image& image, const Reader& read,
                         const GluedPlusMinus::Params& p)
{
    int parted = 0;
    for (OCRLine& line : lines) {
        std::vector<OCRWord> out;
        bool changed = false;
        for (size_t i = 0; i < line.words.size(); ++i) {
            const OCRWord& w = line.words[i];
            const std::optional<Sign> sign =
                hasDigit(w.text) && w.text.find(plusMinus) == std::string::npos ? find(image, w.bbox, p)
                                                                                : std::nullopt;
            // Ink on a side of the sign is its number; a side without ink needs the number in
            // the next word.
            const bool inkLeft = sign && sign->before;
            const bool inkRight = sign && sign->after;
            const bool numberBefore = inkLeft || (i > 0 && endsWithDigit(line.words[i - 1].text));
            const bool numberAfter = inkRight || (i + 1 < line.words.size() && startsWithDigit(line.words[i + 1].text));
            std::optional<Pieces> pieces;
            if (sign && numberBefore && numberAfter)
                pieces = piecesOf(w, *sign, read);
            if (!pieces) {
                out.push_back(w);
                continue;
            }
            if (pieces->left)
                out.push_back(std::move(*pieces->left));
            out.push_back(std::move(pieces->sign));
            if (pieces->right)
                out.push_back(std::move(*pieces->right));
            changed = true;
            ++parted;
        }
        if (changed) {
            line.words = std::move(out);
            rejoinWords(line);
        }
    }
    return parted;
}

}  // namespace VozudOzev
