/*
 * Finds lines of text the page's reading lost and cuts each out as a patch to be read alone. The
 * page is thresholded against its commonest grey, long straight runs are taken out as rules, and
 * the rest is split into 8-connected marks. Patches come from two sources: runs of a line's tall
 * words whose box shows two bands of ink take the marks centred inside them, and marks lying
 * mostly outside every widened word box are grouped into lines and filtered by size, density and
 * nearness to a read word. A list longer than maxLines is discarded.
 */
#include "VozudOzev/TextGrid/Words/UnreadInk.hpp"

#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace VozudOzev {

namespace {

// One 8-connected mark of ink, rules taken out: its box (inclusive) and its pixels.
struct Mark {
    // Inclusive bounds in page pixel coordinates.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Indices into the page's row-major buffers.
    std::vector<int> pixels;  // y * width + x
};

struct Page {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;   // every ink pixel
    std::vector<std::uint8_t> text;  // ink less the rules' long straight runs
};

// Ink, and ink less the rules: a run along a row or a column longer than any letter is a
// rule's, wherever a letter touches it.
Page inkOf(const std::vector<std::uint8_t>& grey, int W, int H, int ground, int contrast, int ruleLength)
{
    // A pixel is ink only when darker than the ground by at least contrast; lighter pixels never
    // count.
    Page page{W, H, std::vector<std::uint8_t>(grey.size(), 0), {}};
    for (size_t i = 0; i < grey.size(); ++i)
        page.ink[i] = ground - static_cast<int>(grey[i]) >= contrast ? 1 : 0;
    page.text = page.ink;
    // For each of count lines of the given length, it finds maximal ink runs; the extra step at i
    // == length closes a run that reaches the end. Runs at least ruleLength long are cleared in
    // text only, so ink still holds the rules for cutOut to paint out.
    auto erase = [&](int count, int length, auto at) {
        for (int line = 0; line < count; ++line) {
            int start = 0;
            for (int i = 0; i <= length; ++i) {
                if (i < length && page.ink[at(line, i)])
                    continue;
                if (i - start >= ruleLength)
                    for (int k = start; k < i; ++k)
                        page.text[at(line, k)] = 0;
                // The pixel at i is not ink, so the next run can begin no earlier than i + 1.
                start = i + 1;
            }
        }
    };
    // Both passes test page.ink, which neither changes, so rows and columns can run in either
    // order.
    erase(H, W, [&](int y, int x) { return static_cast<size_t>(y) * W + x; });
    erase(W, H, [&](int x, int y) { return static_cast<size_t>(y) * W + x; });
    return page;
}

std::vector<Mark> marksOf(const Page& page)
{
    const int W = page.width;
    const int H = page.height;
    std::vector<std::uint8_t> seen(page.text.size(), 0);
    std::vector<Mark> marks;
    std::vector<int> stack;
    // Each unseen text pixel seeds a flood fill with an explicit stack. Pixels are flagged seen
    // when pushed, so each is pushed once, and marks come out in order of their topmost, then
    // leftmost, pixel.
    for (int start = 0; start < W * H; ++start) {
        if (!page.text[static_cast<size_t>(start)] || seen[static_cast<size_t>(start)])
            continue;
        // The box starts as the seed pixel and grows as pixels are popped.
        Mark m{start % W, start / W, start % W, start / W, {}};
        seen[static_cast<size_t>(start)] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            m.pixels.push_back(i);
            const int x = i % W;
            const int y = i / W;
            m.x0 = std::min(m.x0, x);
            m.x1 = std::max(m.x1, x);
            m.y0 = std::min(m.y0, y);
            m.y1 = std::max(m.y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= W || ny >= H)
                        continue;
                    const size_t n = static_cast<size_t>(ny) * W + nx;
                    if (page.text[n] && !seen[n]) {
                        seen[n] = 1;
                        stack.push_back(static_cast<int>(n));
                    }
                }
        }
        marks.push_back(std::move(m));
    }
    return marks;
}

// The pixels the reading's words stand over, their boxes widened by margin pixels.
std::vector<std::uint8_t> coveredBy(const std::vector<OCRLine>& lines, int W, int H, double margin)
{
    std::vector<std::uint8_t> covered(static_cast<size_t>(W) * H, 0);
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            if (!std::isfinite(w.bbox.x) || !std::isfinite(w.bbox.y) || !std::isfinite(w.bbox.w) ||
                !std::isfinite(w.bbox.h))
                continue;
            // Example: x = 10.4, w = 20, margin 3 gives x0 = floor(7.4) = 7 and x1 = ceil(33.4) =
            // 34, so columns 7 to 33 are covered.
            const int x0 = std::clamp(static_cast<int>(std::floor(w.bbox.x - margin)), 0, W);
            const int x1 = std::clamp(static_cast<int>(std::ceil(w.bbox.maxX() + margin)), 0, W);
            const int y0 = std::clamp(static_cast<int>(std::floor(w.bbox.y - margin)), 0, H);
            const int y1 = std::clamp(static_cast<int>(std::ceil(w.bbox.maxY() + margin)), 0, H);
            for (int y = y0; y < y1; ++y)
                std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(y) * W + x0, std::max(0, x1 - x0), 1);
        }
    return covered;
}

// Path halving: each step points i at its grandparent, shortening later searches.
int findRoot(std::vector<int>& parent, int i)
{
    while (parent[static_cast<size_t>(i)] != i)
        i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
    return i;
}

// The unread marks grouped into lines: marks that share rows and stand close along them.
std::vector<std::vector<int>> linesOf(const std::vector<Mark>& marks, double joinGap)
{
    std::vector<int> order(marks.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting by left edge lets the inner loop stop at the first mark starting more than joinGap
    // past a's right edge; every later one starts further right.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return marks[a].x0 < marks[b].x0; });
    std::vector<int> parent(marks.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const Mark& a = marks[static_cast<size_t>(order[i])];
        for (size_t j = i + 1; j < order.size(); ++j) {
            const Mark& b = marks[static_cast<size_t>(order[j])];
            if (b.x0 - a.x1 > joinGap)
                break;
            // The inclusive row ranges overlap, so even one shared row joins the two marks' sets.
            if (std::min(a.y1, b.y1) >= std::max(a.y0, b.y0))
                parent[static_cast<size_t>(findRoot(parent, order[i]))] = findRoot(parent, order[j]);
        }
    }
    // Groups are indexed by root and empties removed; each lists its mark indices in ascending
    // order.
    std::vector<std::vector<int>> groups(marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
        groups[static_cast<size_t>(findRoot(parent, static_cast<int>(i)))].push_back(static_cast<int>(i));
    std::erase_if(groups, [](const std::vector<int>& g) { return g.empty(); });
    return groups;
}

// Whether a read word stands on the same rows within reach of the box: the box is then the
// part of that word the reading left out, not a line of its own.
bool besideWord(const BBox& box, const std::vector<OCRLine>& lines, double reach)
{
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            const double shared = std::min(box.maxY(), w.bbox.maxY()) - std::max(box.y, w.bbox.y);
            // The words must share at least half the shorter one's height to stand on the same
            // line.
            if (shared < 0.5 * std::min(box.h, w.bbox.h))
                continue;
            // The gap is negative when the boxes overlap sideways, so an overlapping word always
            // counts as beside.
            const double gap = std::max(w.bbox.x - box.maxX(), box.x - w.bbox.maxX());
            if (gap <= reach)
                return true;
        }
    return false;
}

// The line's box cut out of the page, every ink pixel that is not the line's, and its
// neighbours, painted in the ground's grey.
UnreadInk::Patch cutOut(const Image& image, const Page& page, const std::vector<Mark>& marks,
                        const std::vector<int>& group, const BBox& box, int pad, int ground)
{
    const int W = page.width;
    const int H = page.height;
    UnreadInk::Patch patch;
    patch.box = box;
    patch.x0 = std::max(0, static_cast<int>(box.x) - pad);
    patch.y0 = std::max(0, static_cast<int>(box.y) - pad);
    const int x1 = std::min(W, static_cast<int>(box.maxX()) + pad);
    const int y1 = std::min(H, static_cast<int>(box.maxY()) + pad);
    patch.image = image.cropped(patch.x0, patch.y0, x1, y1);
    // Full-page mask of the group's own pixels.
    std::vector<std::uint8_t> own(static_cast<size_t>(W) * H, 0);
    for (int m : group)
        for (int i : marks[static_cast<size_t>(m)].pixels)
            own[static_cast<size_t>(i)] = 1;
    const auto g = static_cast<std::uint8_t>(ground);
    for (int y = patch.y0; y < y1; ++y)
        for (int x = patch.x0; x < x1; ++x) {
            // Own pixels stay. Any other pixel that is foreign ink or touches it, rules included
            // since page.ink keeps them, takes the ground grey, which also clears a one-pixel halo
            // round foreign ink.
            if (own[static_cast<size_t>(y) * W + x])
                continue;
            bool foreign = false;
            for (int dy = -1; dy <= 1 && !foreign; ++dy)
                for (int dx = -1; dx <= 1 && !foreign; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    foreign = nx >= 0 && ny >= 0 && nx < W && ny < H && page.ink[static_cast<size_t>(ny) * W + nx] &&
                              !own[static_cast<size_t>(ny) * W + nx];
                }
            if (foreign) {
                // Page coordinates shifted into the cut-out's.
                std::uint8_t* px = patch.image.pixel(x - patch.x0, y - patch.y0);
                px[0] = px[1] = px[2] = g;
            }
        }
    return patch;
}

// Runs of a line's words as tall as two lines, with the words beside them that stand
// within their rows: each run's box and its words.
std::vector<std::pair<BBox, std::vector<std::pair<size_t, size_t>>>> tallRuns(const std::vector<OCRLine>& lines,
                                                                               double h, const UnreadInk::Tuning& p)
{
    std::vector<std::pair<BBox, std::vector<std::pair<size_t, size_t>>>> runs;
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::vector<OCRWord>& words = lines[li].words;
        std::vector<size_t> order(words.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return words[a].bbox.x < words[b].bbox.x; });
        // With h = 12 and tallWords 1.7, a word counts as tall from 20.4 pixels.
        auto tall = [&](size_t k) { return words[order[k]].bbox.h >= p.tallWords * h; };
        for (size_t k = 0; k < order.size(); ++k) {
            if (!tall(k))
                continue;
            size_t first = k;
            size_t last = k;
            BBox box = words[order[k]].bbox;
            // A neighbour joins when within joinGap*h of the run's current box and either tall
            // itself or inside the run's rows yet at least offCentre*box.h off its middle, i.e. a
            // word of one of its lines.
            auto joins = [&](size_t n, bool right) {
                const BBox& b = words[order[n]].bbox;
                const double gap = right ? b.x - box.maxX() : box.x - b.maxX();
                // A word of one of the run's lines, not one centred beside both (the next cell's).
                const bool within = b.y >= box.y - p.coverMargin * h && b.maxY() <= box.maxY() + p.coverMargin * h &&
                                    std::abs(b.midY() - box.midY()) >= p.offCentre * box.h;
                return gap <= p.joinGap * h && (tall(n) || within);
            };
            // The run grows right first, then left; each gap is measured from the box as grown so
            // far.
            while (last + 1 < order.size() && joins(last + 1, true))
                box = box.unite(words[order[++last]].bbox);
            while (first > 0 && joins(first - 1, false))
                box = box.unite(words[order[--first]].bbox);
            std::vector<std::pair<size_t, size_t>> run;
            for (size_t n = first; n <= last; ++n)
                run.emplace_back(li, order[n]);
            runs.emplace_back(box, std::move(run));
            // Words already taken on the right are skipped by the outer loop.
            k = last;
        }
    }
    return runs;
}

// Whether the text ink inside the box stands in two lines at least, each minBand tall.
bool twoLinesIn(const Page& page, const BBox& box, double minBand)
{
    const int x0 = std::clamp(static_cast<int>(box.x), 0, page.width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.maxX())), 0, page.width);
    const int y0 = std::clamp(static_cast<int>(box.y), 0, page.height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(box.maxY())), 0, page.height);
    int bands = 0;
    int run = 0;
    // The loop reaches y == y1 without reading a pixel there (the inner test y < y1), so a band
    // touching the box's bottom is still closed and counted.
    for (int y = y0; y <= y1; ++y) {
        bool inked = false;
        for (int x = x0; y < y1 && x < x1 && !inked; ++x)
            inked = page.text[static_cast<size_t>(y) * page.width + x] != 0;
        if (inked) {
            ++run;
            continue;
        }
        // Example: minBand 6 and inked runs of 8, 3 and 7 rows give two bands, so the box holds
        // two lines.
        bands += run >= minBand ? 1 : 0;
        run = 0;
    }
    return bands >= 2;
}

}  // namespace

std::vector<UnreadInk::Patch> UnreadInk::find(const Image& image, const std::vector<OCRLine>& lines, double h,
                                              const Tuning& p)
{
    const int W = image.width;
    const int H = image.height;
    // !(h > 0) rejects zero, negative and NaN text heights.
    if (W < 8 || H < 4 || !(h > 0) || image.rgb.size() < static_cast<size_t>(W) * H * 3)
        return {};
    const std::vector<std::uint8_t> grey = image.grey();
    const int ground = InkMask::commonestGrey(grey);
    // Dark pages and light text on bars have readings of their own.
    if (ground < 128)
        return {};
    // Rule length in pixels: with h = 12 and ruleLength 2.5 it is 30.
    const Page page = inkOf(grey, W, H, ground, static_cast<int>(p.contrast), static_cast<int>(std::ceil(p.ruleLength * h)));
    const std::vector<Mark> marks = marksOf(page);
    const int pad = static_cast<int>(std::ceil(p.pad * h));
    std::vector<Patch> patches;
    for (auto& [box, words] : tallRuns(lines, h, p)) {
        if (!twoLinesIn(page, box, p.minBand * h))
            continue;
        std::vector<int> own;
        for (size_t m = 0; m < marks.size(); ++m) {
            const Mark& k = marks[m];
            // (x0 + x1 + 1) / 2 is the middle of an inclusive range; a mark belongs to the run
            // when its box's centre lies in the run's box.
            if (box.contains((k.x0 + k.x1 + 1) / 2.0, (k.y0 + k.y1 + 1) / 2.0))
                own.push_back(static_cast<int>(m));
        }
        patches.push_back(cutOut(image, page, marks, own, box, pad, ground));
        // The (line, word) indices of the words this patch reads again.
        patches.back().words = std::move(words);
    }
    const std::vector<std::uint8_t> covered = coveredBy(lines, W, H, p.coverMargin * h);
    std::vector<Mark> unread;
    for (const Mark& m : marks) {
        const auto under = std::count_if(m.pixels.begin(), m.pixels.end(),
                                         [&](int i) { return covered[static_cast<size_t>(i)] != 0; });
        // With 100 pixels and covered 0.5, a mark is unread when fewer than 50 of its pixels lie
        // under a word box.
        if (static_cast<double>(under) < p.covered * static_cast<double>(m.pixels.size()))
            unread.push_back(m);
    }
    // Group indices refer to unread, not marks, so cutOut is given unread here.
    for (const std::vector<int>& group : linesOf(unread, p.joinGap * h)) {
        BBox box;
        size_t ink = 0;
        for (int m : group) {
            const Mark& k = unread[static_cast<size_t>(m)];
            const BBox b{static_cast<double>(k.x0), static_cast<double>(k.y0), static_cast<double>(k.x1 - k.x0 + 1),
                         static_cast<double>(k.y1 - k.y0 + 1)};
            // The first mark sets the box, since a default BBox would otherwise enter the union.
            box = ink == 0 ? b : box.unite(b);
            ink += k.pixels.size();
        }
        // Density is ink pixels over the union box's area, so a filled block fails while thin
        // strokes pass.
        if (static_cast<double>(group.size()) < p.minMarks || box.h < p.minHeight * h || box.h > p.maxHeight * h ||
            box.w < p.minWidth * h || static_cast<double>(ink) > p.maxDensity * box.w * box.h ||
            besideWord(box, lines, p.wordReach * h))
            continue;
        patches.push_back(cutOut(image, page, unread, group, box, pad, ground));
    }
    // The whole list is dropped rather than truncated.
    if (static_cast<double>(patches.size()) > p.maxLines)
        return {};
    return patches;
}

}  // namespace VozudOzev
