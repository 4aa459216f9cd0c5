#include "VozudOzev/TextGrid/Words/RepeatedPictures.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <map>
#include <set>
#include <string>

namespace VozudOzev {

namespace {

struct Candidate {
    size_t line = 0;
    size_t word = 0;
    BBox box;
    std::string text;
    double confidence = 0;
    bool leading = false;  // leads a phrase drawn in another colour
    // Leading: as tall as the word after it, in a colour other words of the page are drawn
    // in; a letter set before text of another colour ("T const &") rather than an icon.
    bool textLike = false;
};

// How far apart two pictures are, at the best of shifts of up to two pixels (the reading's
// boxes wander by a pixel or so).
struct Difference {
    double mean = 255;        // mean grey difference over the box
    double strongShare = 1;   // of the ink, the share of pixels that differ by half the ink's contrast
};

Difference difference(const std::vector<std::uint8_t>& grey, int width, int height, const BBox& a, const BBox& b)
{
    const int w = static_cast<int>(std::lround(a.w)) + 2;
    const int h = static_cast<int>(std::lround(a.h)) + 2;
    const int ax = static_cast<int>(std::lround(a.x)) - 1;
    const int ay = static_cast<int>(std::lround(a.y)) - 1;
    Difference best;
    if (ax < 0 || ay < 0 || ax + w > width || ay + h > height)
        return best;
    auto at = [&](int x, int y) { return static_cast<int>(grey[static_cast<size_t>(y) * width + x]); };
    // The ink of a: what stands out by half its contrast from its commonest grey side, its corner.
    const int back = at(ax, ay);
    int contrast = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            contrast = std::max(contrast, std::abs(at(ax + x, ay + y) - back));
    const int strong = std::max(1, contrast / 2);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int bx = static_cast<int>(std::lround(b.x)) - 1 + dx;
            const int by = static_cast<int>(std::lround(b.y)) - 1 + dy;
            if (std::min(bx, by) < 0 || bx + w > width || by + h > height)
                continue;
            long sum = 0;
            int differing = 0;
            int ink = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int pa = at(ax + x, ay + y);
                    const int pb = at(bx + x, by + y);
                    sum += std::abs(pa - pb);
                    differing += std::abs(pa - pb) >= strong ? 1 : 0;
                    ink += std::abs(pa - back) >= strong || std::abs(pb - back) >= strong ? 1 : 0;
                }
            const double mean = static_cast<double>(sum) / (w * h);
            if (mean < best.mean)
                best = {mean, ink > 0 ? static_cast<double>(differing) / ink : 1.0};
        }
    return best;
}

// Ink at all: a blank box is no picture to compare.
bool inked(const std::vector<std::uint8_t>& grey, int width, const BBox& box)
{
    const int x0 = static_cast<int>(box.x);
    const int y0 = static_cast<int>(box.y);
    int lo = 255;
    int hi = 0;
    for (int y = y0; y < y0 + static_cast<int>(box.h); ++y)
        for (int x = x0; x < x0 + static_cast<int>(box.w); ++x) {
            lo = std::min<int>(lo, grey[static_cast<size_t>(y) * width + x]);
            hi = std::max<int>(hi, grey[static_cast<size_t>(y) * width + x]);
        }
    return hi - lo >= 40;
}

// The extent of the ink inside box: what differs from the box's corner by 40 or more. The
// reading's box of a picture may run on over blank page.
BBox inkBox(const std::vector<std::uint8_t>& grey, int width, const BBox& box)
{
    const int x0 = static_cast<int>(box.x);
    const int y0 = static_cast<int>(box.y);
    const int x1 = x0 + static_cast<int>(box.w);
    const int y1 = y0 + static_cast<int>(box.h);
    const int back = grey[static_cast<size_t>(y0) * width + x0];
    int left = x1, right = x0, top = y1, bottom = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::abs(grey[static_cast<size_t>(y) * width + x] - back) >= 40) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (left >= right)
        return box;
    // Only the width is trimmed: the height keeps the rows' boxes comparable.
    return BBox{static_cast<double>(left), box.y, static_cast<double>(right - left), box.h};
}

// The colour of the ink in box: the mean of the pixels standing out most from its commonest
// grey (the page behind; a corner may be on a grid line), the cores of the strokes rather
// than their blended edges. Nothing for a blank box.
std::optional<std::array<double, 3>> inkColour(const Image& image, const BBox& box)
{
    const InkMask mask = InkMask::of(image, box, 0.8);
    if (mask.empty() || mask.contrast < 40)
        return std::nullopt;
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.at(x, y)) {
                const std::uint8_t* p = image.pixel(mask.x0 + x, mask.y0 + y);
                for (int c = 0; c < 3; ++c)
                    sum[c] += p[c];
                ++n;
            }
    for (double& c : sum)
        c /= n;
    return sum;
}

// A line icon set before a cell's text (a file icon before a link) is read as a letter
// joined to it: a character or two at the front of a phrase whose ink is of another colour than
// the word a word space after it. Text drawn in one run shares its colour.
struct Lead {
    std::array<double, 3> colour{};  // the leading character's ink
    bool asTall = false;             // no taller than the word after it, by more than a letter's ascent
};

// Colours this far apart are two inks.
constexpr double otherInk = 60;
// A character up to this much taller than the word after it is of the same print.
constexpr double sameHeight = 1.25;

double inkDistance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

std::optional<Lead> leadsInAnotherColour(const std::vector<OCRWord>& words, size_t k, const Image& image, double h)
{
    const OCRWord& w = words[k];
    if (Unicode::graphemes(w.text).size() > 2 ||
        !(Unicode::hasAlphanumeric(w.text) || w.text == "@" || w.text == "©" || w.text == "®"))
        return std::nullopt;
    const OCRWord* next = nullptr;
    for (const OCRWord& o : words) {
        const double gap = o.bbox.x - w.bbox.maxX();
        if (&o != &w && w.bbox.x - o.bbox.maxX() >= 0 && w.bbox.x - o.bbox.maxX() < h)
            return std::nullopt;  // a word before it: inside a phrase
        if (&o != &w && gap >= 0 && gap < h && (!next || o.bbox.x < next->bbox.x))
            next = &o;
    }
    if (!next)
        return std::nullopt;
    const auto a = inkColour(image, w.bbox);
    const auto b = inkColour(image, next->bbox);
    if (!a || !b || inkDistance(*a, *b) < otherInk)
        return std::nullopt;
    return Lead{*a, w.bbox.h <= sameHeight * next->bbox.h};
}

// The inks of the page's words of three characters or more: no leading icon is read that
// long.
std::vector<std::array<double, 3>> textInks(const std::vector<OCRLine>& lines, const Image& image)
{
    std::vector<std::array<double, 3>> inks;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (Unicode::graphemes(w.text).size() >= 3)
                if (const auto c = inkColour(image, w.bbox))
                    inks.push_back(*c);
    return inks;
}

// How many rows of text have their middle between top and bottom: middles more than half
// a line apart are rows of their own.
size_t rowsBetween(const std::vector<OCRLine>& lines, double top, double bottom, double h)
{
    std::vector<double> middles;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words)
            if (w.bbox.midY() >= top - 0.25 * h && w.bbox.midY() <= bottom + 0.25 * h)
                middles.push_back(w.bbox.midY());
    std::sort(middles.begin(), middles.end());
    size_t rows = 0;
    for (size_t i = 0; i < middles.size(); ++i)
        rows += i == 0 || middles[i] - middles[i - 1] > 0.5 * h ? 1 : 0;
    return rows;
}

// The short words standing apart, their boxes trimmed to their ink (the pictures' and
// their neighbours' alike).
std::vector<Candidate> candidatesOf(const std::vector<OCRLine>& lines, const Image& image,
                                    const std::vector<std::uint8_t>& grey, double h)
{
    const int W = image.width;
    const int H = image.height;
    auto isShort = [&](const OCRWord& w) {
        return Unicode::graphemes(w.text).size() <= 3 && w.bbox.h >= 0.7 * h && w.bbox.h <= 2 * h &&
               w.bbox.w <= 2 * h && w.bbox.x >= 0 && w.bbox.y >= 0 && w.bbox.maxX() <= W && w.bbox.maxY() <= H &&
               inked(grey, W, w.bbox);
    };
    std::vector<std::vector<BBox>> trimmed(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        for (const OCRWord& w : lines[i].words)
            trimmed[i].push_back(isShort(w) ? inkBox(grey, W, w.bbox) : w.bbox);
    std::vector<Candidate> cands;
    std::optional<std::vector<std::array<double, 3>>> inks;
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t k = 0; k < lines[i].words.size(); ++k) {
            const OCRWord& w = lines[i].words[k];
            if (!isShort(w))
                continue;
            const BBox& b = trimmed[i][k];
            // A button stands apart; a short word of a phrase has its neighbours a word
            // space away.
            bool alone = true;
            for (size_t m = 0; m < lines.size() && alone; ++m)
                for (size_t n = 0; n < lines[m].words.size() && alone; ++n) {
                    const BBox& o = trimmed[m][n];
                    const double gap = std::max(o.x - b.maxX(), b.x - o.maxX());
                    const double rise = std::min(o.maxY(), b.maxY()) - std::max(o.y, b.y);
                    alone = (m == i && n == k) || !(rise > 0.5 * std::min(o.h, b.h) && gap < h);
                }
            if (alone)
                cands.push_back({i, k, b, w.text, w.confidence});
            else if (const auto lead = leadsInAnotherColour(lines[i].words, k, image, h)) {
                // An icon has an ink of its own; a letter shares the text's.
                if (!inks)
                    inks = textInks(lines, image);
                const bool shared = std::any_of(inks->begin(), inks->end(), [&](const auto& c) {
                    return inkDistance(c, lead->colour) < otherInk;
                });
                cands.push_back({i, k, b, w.text, w.confidence, true, lead->asTall && shared});
            }
        }
    return cands;
}

// Pictures at one place across, as tall, in different rows: the reading's boxes of one
// picture may reach on over its shadow or stop short, so one side lining up will do. Both
// boxes to compare, as wide as the wider, from the side that lines up.
std::optional<std::pair<BBox, BBox>> anchored(const Candidate& a, const Candidate& b, double h)
{
    if (std::abs(a.box.h - b.box.h) > 0.2 * h || std::abs(a.box.midY() - b.box.midY()) < 0.5 * h)
        return std::nullopt;
    const double w = std::max(a.box.w, b.box.w);
    auto from = [&](const BBox& box, double x) { return BBox{x, box.y, w, box.h}; };
    if (std::abs(a.box.x - b.box.x) <= 0.3 * h)
        return std::make_pair(from(a.box, a.box.x), from(b.box, b.box.x));
    if (std::abs(a.box.maxX() - b.box.maxX()) <= 0.3 * h)
        return std::make_pair(from(a.box, a.box.maxX() - w), from(b.box, b.box.maxX() - w));
    if (std::abs(a.box.midX() - b.box.midX()) <= 0.3 * h)
        return std::make_pair(from(a.box, a.box.midX() - w / 2), from(b.box, b.box.midX() - w / 2));
    return std::nullopt;
}

// Whether readings of one repeated picture are a digit drawn alike and read now and then as
// its look-alike letter ("0" and "O" down a column of zeros): the most common reading is
// digits, and every other is digits once look-alikes count as the digit they resemble.
bool digitsReadAlike(const std::vector<std::string>& readings)
{
    static const std::map<char, char> lookalikes{{'O', '0'}, {'o', '0'}, {'Q', '0'}, {'D', '0'}, {'l', '1'},
                                                 {'I', '1'}, {'|', '1'}, {'i', '1'}, {'Z', '2'}, {'z', '2'},
                                                 {'S', '5'}, {'s', '5'}, {'B', '8'}, {'G', '6'}, {'b', '6'},
                                                 {'g', '9'}, {'q', '9'}, {'T', '7'}};
    auto digitsOnly = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::map<std::string, int> counts;
    for (const std::string& r : readings)
        ++counts[r];
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    if (top == counts.end() || !digitsOnly(top->first))
        return false;
    return std::all_of(readings.begin(), readings.end(), [&](std::string r) {
        for (char& c : r)
            if (const auto l = lookalikes.find(c); l != lookalikes.end())
                c = l->second;
        return digitsOnly(r);
    });
}

// Whether most readings of one picture are one word of letters ("xid" down a column of
// types, one row read "oid"): a picture read as junk seldom gives the same letters twice.
bool wordReadByMost(const std::vector<std::string>& readings)
{
    constexpr size_t minLetters = 2;
    std::map<std::string, size_t> counts;
    for (const std::string& r : readings)
        ++counts[r];
    return std::any_of(counts.begin(), counts.end(), [&](const auto& c) {
        const std::u32string cps = Unicode::decode(c.first);
        return 2 * c.second >= readings.size() && Unicode::graphemes(c.first).size() >= minLetters &&
               std::all_of(cps.begin(), cps.end(), [](char32_t ch) { return Unicode::isLetter(ch); });
    });
}

// Whether a reading is letters or digits only: what a glyph check can name.
bool lettersOrDigits(const std::string& text)
{
    const std::u32string cps = Unicode::decode(text);
    return !cps.empty() && std::all_of(cps.begin(), cps.end(), [](char32_t c) {
        return Unicode::isLetter(c) || Unicode::isAsciiDigit(c);
    });
}

// Whether the picture of candidate `i` is drawn like a word read surely elsewhere on the page
// (at another place across, not one of `same`): a glyph the font draws oddly (a slashed zero
// read "©" and "0ð" down its column) that the reading got right elsewhere is text.
bool readSurelyElsewhere(const std::vector<Candidate>& cands, size_t i, const std::vector<size_t>& same,
                         const std::vector<std::uint8_t>& grey, int W, int H, double h, double alike, double sameInk)
{
    constexpr double sure = 0.9;  // a reading this confident names the glyph
    // At another place across the glyph falls on another fraction of a pixel: its edges' grey
    // differs more, though no ink differs outright.
    constexpr double phaseSlack = 2;
    const Candidate& a = cands[i];
    return std::any_of(cands.begin(), cands.end(), [&](const Candidate& o) {
        if (&o == &a || o.confidence < sure || std::abs(o.box.h - a.box.h) > 0.2 * h || !lettersOrDigits(o.text) ||
            std::find_if(same.begin(), same.end(), [&](size_t j) { return &cands[j] == &o; }) != same.end())
            return false;
        const double w = std::max(a.box.w, o.box.w);
        const Difference d = difference(grey, W, H, BBox{a.box.x, a.box.y, w, a.box.h}, BBox{o.box.x, o.box.y, w, a.box.h});
        return d.mean <= phaseSlack * alike && d.strongShare <= sameInk;
    });
}

struct Group {
    std::vector<size_t> members;  // candidates, top to bottom
    bool disagree = false;        // readings that disagree, with doubt among them
    bool leading = false;         // every one leads a phrase drawn in another colour, unlike text
};

// The sets of one picture repeated on nearly every row it spans.
std::vector<Group> groupsOf(const std::vector<Candidate>& cands, const std::vector<OCRLine>& lines,
                            const std::vector<std::uint8_t>& grey, int W, int H, double h)
{
    // Alike to the eye: well under the difference one letter makes against another, and
    // next to no ink that differs outright (letters as thin as "i", "I" and "l" differ by
    // a few strokes in a box of blank).
    const double alike = 12;
    const double sameInk = 0.05;
    std::vector<Group> groups;
    std::vector<bool> done(cands.size(), false);
    for (size_t i = 0; i < cands.size(); ++i) {
        if (done[i])
            continue;
        std::vector<size_t> same{i};
        for (size_t j = i + 1; j < cands.size(); ++j) {
            const auto boxes = done[j] ? std::nullopt : anchored(cands[i], cands[j], h);
            if (!boxes)
                continue;
            const Difference d = difference(grey, W, H, boxes->first, boxes->second);
            if (d.mean <= alike && d.strongShare <= sameInk)
                same.push_back(j);
        }
        if (same.size() < 3)
            continue;
        std::sort(same.begin(), same.end(),
                  [&](size_t a, size_t b) { return cands[a].box.midY() < cands[b].box.midY(); });
        // A button is on every row it spans; the same word now and then down a column is
        // a value that recurs.
        const double top = cands[same.front()].box.midY();
        const double bottom = cands[same.back()].box.midY();
        if (static_cast<double>(same.size()) < 0.8 * static_cast<double>(rowsBetween(lines, top, bottom, h)))
            continue;
        std::set<std::string> readings;
        std::vector<std::string> each;
        std::vector<double> confidences;
        bool leading = true;
        bool textLike = true;
        for (size_t j : same) {
            done[j] = true;
            readings.insert(cands[j].text);
            each.push_back(cands[j].text);
            confidences.push_back(cands[j].confidence);
            leading = leading && cands[j].leading;
            textLike = textLike && cands[j].textLike;
        }
        groups.push_back({same,
                          readings.size() >= 2 && *std::min_element(confidences.begin(), confidences.end()) < 0.7 &&
                              !digitsReadAlike(each) && !wordReadByMost(each) &&
                              !readSurelyElsewhere(cands, i, same, grey, W, H, h, alike, sameInk),
                          leading && !textLike});
    }
    return groups;
}

}  // namespace

std::vector<BBox> RepeatedPictures::remove(std::vector<OCRLine>& lines, const Image& image, double h)
{
    if (image.empty() || !(h >= 4) || !std::isfinite(h))
        return {};
    const std::vector<std::uint8_t> grey = image.grey();
    const std::vector<Candidate> cands = candidatesOf(lines, image, grey, h);
    const std::vector<Group> groups = groupsOf(cands, lines, grey, image.width, image.height, h);
    // Buttons come in sets: a picture read alike on every row is a button still when it
    // stands within 2 h of a set of pictures read apart, on the same rows.
    auto besideButtons = [&](const Group& g) {
        return std::any_of(groups.begin(), groups.end(), [&](const Group& o) {
            if (!o.disagree || o.members.size() != g.members.size())
                return false;
            for (size_t k = 0; k < g.members.size(); ++k) {
                const BBox& a = cands[g.members[k]].box;
                const BBox& b = cands[o.members[k]].box;
                if (std::abs(a.midY() - b.midY()) > 0.5 * h || std::max(b.x - a.maxX(), a.x - b.maxX()) > 2 * h)
                    return false;
            }
            return true;
        });
    };
    std::set<std::pair<size_t, size_t>> out;
    for (const Group& g : groups)
        if (g.disagree || g.leading || besideButtons(g))
            for (size_t j : g.members)
                out.insert({cands[j].line, cands[j].word});
    if (out.empty())
        return {};
    std::vector<BBox> boxes;
    for (size_t i = 0; i < lines.size(); ++i) {
        OCRLine& line = lines[i];
        std::vector<OCRWord> kept;
        for (size_t k = 0; k < line.words.size(); ++k)
            (out.count({i, k}) ? boxes.push_back(line.words[k].bbox) : kept.push_back(line.words[k]));
        if (kept.size() == line.words.size() || kept.empty()) {
            line.words = std::move(kept);
            continue;
        }
        line.words = std::move(kept);
        refitLine(line);
    }
    std::erase_if(lines, [](const OCRLine& l) { return l.words.empty(); });
    return boxes;
}

}  // namespace VozudOzev
