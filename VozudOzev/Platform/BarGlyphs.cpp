#include "VozudOzev/Platform/BarGlyphs.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace VozudOzev::BarGlyphs {

namespace {

// One 8-connected run of ink: its extent and its pixels, in page pixels.
struct Blob {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
    std::vector<std::pair<int, int>> pixels;

    int height() const { return y1 - y0 + 1; }
    int width() const { return x1 - x0 + 1; }
};

std::vector<Blob> blobsIn(const std::vector<std::uint8_t>& grey, int width, int background, int x0, int y0, int x1,
                          int y1, double share)
{
    const int w = x1 - x0;
    const int h = y1 - y0;
    const int strongest = InkMask::contrastIn(grey, width, background, x0, y0, x1, y1);
    std::vector<Blob> blobs;
    constexpr int faintest = 60;
    if (strongest < faintest)
        return blobs;
    const int threshold = std::max(1, static_cast<int>(share * strongest));
    std::vector<char> ink(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[static_cast<size_t>(y) * w + x] =
                std::abs(grey[static_cast<size_t>(y + y0) * width + x + x0] - background) >= threshold;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!ink[static_cast<size_t>(y) * w + x])
                continue;
            Blob b{x + x0, y + y0, x + x0, y + y0, {}};
            ink[static_cast<size_t>(y) * w + x] = 0;
            stack.emplace_back(x, y);
            while (!stack.empty()) {
                const auto [cx, cy] = stack.back();
                stack.pop_back();
                b.pixels.emplace_back(cx + x0, cy + y0);
                b.x0 = std::min(b.x0, cx + x0);
                b.x1 = std::max(b.x1, cx + x0);
                b.y0 = std::min(b.y0, cy + y0);
                b.y1 = std::max(b.y1, cy + y0);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx;
                        const int ny = cy + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !ink[static_cast<size_t>(ny) * w + nx])
                            continue;
                        ink[static_cast<size_t>(ny) * w + nx] = 0;
                        stack.emplace_back(nx, ny);
                    }
            }
            blobs.push_back(std::move(b));
        }
    return blobs;
}

bool ownBox(const std::vector<DongSign::Symbol>& symbols, size_t i, double overlap)
{
    return (i == 0 || symbols[i].box.x >= symbols[i - 1].box.maxX() - overlap) &&
           (i + 1 == symbols.size() || symbols[i].box.maxX() <= symbols[i + 1].box.x + overlap);
}

bool asciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool asciiLower(char c)
{
    return c >= 'a' && c <= 'z';
}

}  // namespace

namespace {

// The glyph's ink row by row round its stem, in the glyph's own columns.
struct Profile {
    int height = 0;
    int stemLeft = 0;  // the stem's first and last columns
    int stemRight = 0;
    std::vector<int> rowLeft;  // per row, its leftmost and rightmost inked column
    std::vector<int> rowRight;
};

// The stem: the run of columns inked nearly all the way down, round the fullest; nothing
// when no column is, or the run is too wide for a stem.
std::optional<Profile> profileOf(const Blob& glyph, const Shape& shape)
{
    const int h = glyph.height();
    const int w = glyph.width();
    Profile p{h, 0, 0, std::vector<int>(static_cast<size_t>(h), w), std::vector<int>(static_cast<size_t>(h), -1)};
    std::vector<int> columnInk(static_cast<size_t>(w), 0);
    for (const auto& [x, y] : glyph.pixels) {
        ++columnInk[static_cast<size_t>(x - glyph.x0)];
        int& l = p.rowLeft[static_cast<size_t>(y - glyph.y0)];
        int& r = p.rowRight[static_cast<size_t>(y - glyph.y0)];
        l = std::min(l, x - glyph.x0);
        r = std::max(r, x - glyph.x0);
    }
    const int fullest = static_cast<int>(std::max_element(columnInk.begin(), columnInk.end()) - columnInk.begin());
    const double cover = shape.stemCover * h;
    if (columnInk[static_cast<size_t>(fullest)] < cover)
        return std::nullopt;
    p.stemLeft = fullest;
    p.stemRight = fullest;
    while (p.stemLeft > 0 && columnInk[static_cast<size_t>(p.stemLeft - 1)] >= cover)
        --p.stemLeft;
    while (p.stemRight + 1 < w && columnInk[static_cast<size_t>(p.stemRight + 1)] >= cover)
        ++p.stemRight;
    if (p.stemRight - p.stemLeft + 1 > shape.maxStemWidth * h)
        return std::nullopt;
    return p;
}

// What stands beside the stem: at its top, at its foot, and nothing along its middle.
Drawn strokesOf(const Profile& p, const Shape& shape)
{
    const int h = p.height;
    const int s0 = p.stemLeft;
    const int s1 = p.stemRight;
    const double reach = std::max<double>(shape.minReach, shape.reachOfStem * (s1 - s0 + 1));
    const int topRows = std::max(1, static_cast<int>(std::lround(shape.topZone * h)));
    const int footFrom = h - std::max(1, static_cast<int>(std::lround(shape.footZone * h)));
    int topLeft = 0, topRight = 0, midSide = 0, footLeft = 0, footRight = 0, topLeftRow = 0, serifRight = 0;
    for (int y = 0; y < h; ++y) {
        const int rowLeft = p.rowLeft[static_cast<size_t>(y)];
        const int rowRight = p.rowRight[static_cast<size_t>(y)];
        const int left = std::max(0, s0 - rowLeft);
        const int right = std::max(0, rowRight - s1);
        if (y < topRows) {
            if (left > topLeft) {
                topLeft = left;
                topLeftRow = y;
            }
            topRight = std::max(topRight, right);
            if (y < shape.serifRows)
                serifRight = std::max(serifRight, right);
        } else if (y >= footFrom) {
            footLeft = std::max(footLeft, left);
            footRight = std::max(footRight, right);
        } else {
            // A row short of the stem's own columns: the stroke slants, or is no stem.
            midSide = std::max({midSide, left, right, rowLeft - s0, s1 - rowRight});
        }
    }
    // Strokes beside the middle of the stem belong to another letter (t, f, 4, k).
    const int slack = shape.plainSlack;
    if (midSide > slack)
        return Drawn::unknown;
    if (topLeft <= slack && topRight <= slack && footLeft <= slack && footRight <= slack)
        return Drawn::plainBar;
    // An I's serifs stand out alike on both sides; a slanted l's top and foot do not.
    const auto alike = [&](int a, int b) { return std::abs(a - b) <= std::max(reach, shape.serifsAlike * std::max(a, b)); };
    if (topLeft >= reach && topRight >= reach && footLeft >= reach && footRight >= reach && alike(topLeft, topRight) &&
        alike(footLeft, footRight))
        return Drawn::bothSerifs;
    // A one's flag goes left only; its foot tells it from no letter.
    if (topLeft <= slack && topRight <= slack)
        return Drawn::plainTop;
    if (serifRight >= reach)
        return Drawn::rightTop;
    if (topLeft < reach || topRight > slack)
        return Drawn::unknown;
    // A one's flag leaves the stem's top and widens downwards; a serif is widest at the top.
    const int atTop = std::max(0, s0 - p.rowLeft[0]);
    if (topLeftRow > 0 && atTop <= shape.flagTopShare * topLeft)
        return Drawn::flagged;
    if (atTop >= shape.serifTopShare * topLeft)
        return Drawn::leftSerif;
    return Drawn::unknown;
}

Drawn drawnWith(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
                const Shape& shape, double tallest, double share)
{
    if (width <= 0 || height <= 0 || grey.size() < static_cast<size_t>(width) * height || !(box.w > 0 && box.h > 0) ||
        !std::isfinite(box.x) || !std::isfinite(box.y))
        return Drawn::unknown;
    // Room beside the box: a loose box may cut the glyph's flag or rim.
    const int side = std::max(2, static_cast<int>(std::lround(shape.sideRoom * box.h)));
    const int x0 = std::clamp(static_cast<int>(std::floor(box.x)) - side, 0, width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())) + side, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(box.y)) - 2, 0, height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())) + 2, 0, height);
    if (x1 - x0 < 1 || y1 - y0 < shape.minHeight)
        return Drawn::unknown;
    const std::vector<Blob> blobs = blobsIn(grey, width, background, x0, y0, x1, y1, share);
    // The glyph: the tallest ink whose middle lies in the box. Ink running on over the
    // region's top or bottom is a ruling line the loose box took in, no glyph.
    const Blob* main = nullptr;
    for (const Blob& b : blobs) {
        const double middle = 0.5 * (b.x0 + b.x1 + 1);
        const bool runsOn = (b.y0 == y0 && y0 > 0) || (b.y1 == y1 - 1 && y1 < height) ||
                            (tallest > 0 && b.height() > shape.overTallest * tallest);
        if (!runsOn && middle >= box.x && middle <= box.maxX() && (!main || b.height() > main->height()))
            main = &b;
    }
    if (!main || main->height() < shape.minHeight)
        return Drawn::unknown;
    const int h = main->height();
    // Ink that touches the region's side may go on beyond it: the glyph is not all seen.
    if (main->width() > shape.maxWidth * h || (main->x0 == x0 && x0 > 0) || (main->x1 == x1 - 1 && x1 < width))
        return Drawn::unknown;
    const std::optional<Profile> profile = profileOf(*main, shape);
    if (!profile)
        return Drawn::unknown;
    // A dot: ink clear over the stem, the height of a dot.
    const int stem0 = main->x0 + profile->stemLeft;
    const int stem1 = main->x0 + profile->stemRight;
    for (const Blob& b : blobs) {
        if (&b == main || b.x1 < stem0 || b.x0 > stem1)
            continue;
        const bool over = b.y1 < main->y0 - std::max(1.0, shape.dotGap * h);
        if (over && b.height() <= shape.dotHeight * h && b.width() <= 2 * (stem1 - stem0 + 1) + 2)
            return Drawn::dotted;
    }
    if (h < shape.minBoxShare * box.h)
        return Drawn::unknown;
    return strokesOf(*profile, shape);
}

}  // namespace

Drawn drawnAt(const std::vector<std::uint8_t>& grey, int width, int height, int background, const BBox& box,
              const Shape& shape, double tallest)
{
    const Drawn drawn = drawnWith(grey, width, height, background, box, shape, tallest, shape.inkShare);
    // A small flag may be fainter than half the stem's contrast: a bar is plain only when its
    // faint rim shows nothing beside it either.
    // A dot too must stand clear in the faint rim: a faint stroke parted from its stem is none.
    if ((drawn == Drawn::plainBar || drawn == Drawn::dotted) &&
        drawnWith(grey, width, height, background, box, shape, tallest, shape.faintShare) != drawn)
        return Drawn::unknown;
    // A plain top whose faint rim shows a flag is a one's; faint serifs leave it plain.
    if (drawn == Drawn::plainTop &&
        drawnWith(grey, width, height, background, box, shape, tallest, shape.faintShare) == Drawn::flagged)
        return Drawn::unknown;
    return drawn;
}

PageOnes onesOf(const std::vector<std::vector<DongSign::Symbol>>& words, const std::vector<std::uint8_t>& grey,
                int width, int height, int background, const Shape& shape)
{
    PageOnes ones;
    const auto otherDigit = [](const DongSign::Symbol& s) {
        return s.text.size() == 1 && s.text[0] >= '0' && s.text[0] <= '9' && s.text[0] != '1';
    };
    for (const auto& symbols : words) {
        const bool number = symbols.size() >= 2 && std::all_of(symbols.begin(), symbols.end(), [](const auto& s) {
            return s.text.size() == 1 && ((s.text[0] >= '0' && s.text[0] <= '9') || s.text[0] == '.' || s.text[0] == ',');
        });
        // Outside numbers ("V:315,", a cell's edge read "|119") a one is surely a digit only
        // beside another digit: two bars side by side are read "11" as often as "ll".
        const auto beside = [&](size_t i) {
            return (i > 0 && otherDigit(symbols[i - 1])) || (i + 1 < symbols.size() && otherDigit(symbols[i + 1]));
        };
        double tallest = 0;
        for (const DongSign::Symbol& s : symbols)
            if (s.text != "1" && s.text != "|")
                tallest = std::max(tallest, s.box.h);
        for (size_t i = 0; i < symbols.size(); ++i)
            if (symbols[i].text == "1" && (number || beside(i)) && ownBox(symbols, i, shape.boxOverlap)) {
                ones.push_back({symbols[i].box.h, drawnAt(grey, width, height, background, symbols[i].box, shape, tallest)});
            }
    }
    return ones;
}

namespace {

// Whether the page's numbers draw their ones of this height with a flag, and none plain.
bool onesFlagged(const PageOnes& ones, double height, const Shape& shape)
{
    int flagged = 0;
    for (const PageOne& one : ones) {
        if (std::abs(one.height - height) > shape.sameHeight * height)
            continue;
        if (one.drawn == Drawn::plainBar || one.drawn == Drawn::plainTop)
            return false;
        flagged += one.drawn == Drawn::flagged ? 1 : 0;
    }
    return flagged > 0;
}

}  // namespace

void restore(PageWord& word, const std::vector<DongSign::Symbol>& symbols, const std::vector<std::uint8_t>& grey,
             int width, int height, int background, const PageOnes& ones, const Shape& shape)
{
    // Each character's place in the text; nothing is done when they do not spell it.
    const auto places = DongSign::placesIn(word.text, symbols);
    if (!places)
        return;
    const std::vector<size_t>& at = *places;
    for (size_t i = 0; i < symbols.size(); ++i) {
        const std::string& read = symbols[i].text;
        if (read != "1" && read != "l" && read != "I" && read != "L")
            continue;
        int letters = 0;
        int lower = 0;
        int digits = 0;  // other than ones, which may be bars read wrong too
        bool number = true;  // the others are digits and the marks a number carries
        for (size_t k = 0; k < symbols.size(); ++k) {
            if (k == i)
                continue;
            const char c = symbols[k].text.size() == 1 ? symbols[k].text[0] : '\0';
            letters += asciiLetter(c) ? 1 : 0;
            lower += asciiLower(c) ? 1 : 0;
            digits += c >= '0' && c <= '9' && c != '1' ? 1 : 0;
            number = number && c != '\0' && std::string_view("0123456789.,%+-()/").find(c) != std::string_view::npos;
        }
        // Boxes that run into their neighbours' are placed loosely: one may sit on the next glyph.
        const bool placed = ownBox(symbols, i, shape.boxOverlap) && (i == 0 || ownBox(symbols, i - 1, shape.boxOverlap)) &&
                            (i + 1 == symbols.size() || ownBox(symbols, i + 1, shape.boxOverlap));
        if (!placed)
            continue;
        // The other characters' height: a bar much taller is a cell's edge the box took in.
        double tallest = 0;
        for (size_t k = 0; k < symbols.size(); ++k)
            if (k != i && symbols[k].text != "|")
                tallest = std::max(tallest, symbols[k].box.h);
        const Drawn drawn = drawnAt(grey, width, height, background, symbols[i].box, shape, tallest);
        char now = read[0];
        switch (drawn) {
        case Drawn::plainBar:
            // Ones too small to show their flag look like bars: the page's own numbers tell.
            // In a number it stays a one: a letter there would be a new word, not a reading.
            if (read == "1" && !number && onesFlagged(ones, symbols[i].box.h, shape))
                now = lower > 0 ? 'l' : 'I';
            // An L has its foot to the right, whatever the font.
            if (read == "L")
                now = 'l';
            break;
        case Drawn::plainTop:
            if (read == "1" && !number && onesFlagged(ones, symbols[i].box.h, shape))
                now = lower > 0 ? 'l' : 'I';
            break;
        case Drawn::rightTop:
            // An r's arm stands right of its top too: among small letters nothing is known.
            if (read == "1" && !number && lower == 0 && onesFlagged(ones, symbols[i].box.h, shape))
                now = 'I';
            break;
        case Drawn::leftSerif:
            // Small, a one's flag is as flat as a serif: only among letters alone is it an l.
            // A serif I's right serif may be too faint to show: I stays.
            if ((read == "1" && lower > 0 && digits == 0) || read == "L")
                now = 'l';
            break;
        case Drawn::bothSerifs:
            if (read != "L")
                now = 'I';
            break;
        case Drawn::dotted:
            if (read == "1")
                now = 'i';
            break;
        case Drawn::flagged:
            // A serif l may slant too: only beside digits or alone is a flag surely a one's.
            if (letters == 0)
                now = '1';
            break;
        case Drawn::unknown:
            break;
        }
        word.text[at[i]] = now;
    }
}

}  // namespace VozudOzev::BarGlyphs
