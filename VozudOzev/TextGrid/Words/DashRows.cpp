/*
 * Turns ruling lines found on the page into lines of dash text when their ink is a row of separate
 * dashes in the columns, not a drawn rule. `read` tests each rule's y in a grey image. The band
 * around it must hold no words and no ink but a thin stroke. That stroke must split into at least
 * two pieces set well apart, each starting where some word starts. A rule that passes leaves
 * `rules` and comes back as an OCRLine of "-" and "—" words, and `insert` then places those lines
 * among the others by their top.
 */
#include "VozudOzev/TextGrid/Words/DashRows.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace VozudOzev {

namespace {

struct Run {
    int x0 = 0;  // first inked column
    int x1 = 0;  // one past the last
};

// The grey level most of the band shows: the page behind the stroke, light or dark.
int background(const std::vector<std::uint8_t>& grey, int width, int y0, int y1, int x0, int x1)
{
    // A histogram of the band's greys. The most common one is taken as the page, and the lowest
    // grey wins a tie, so a dark page works as well as a light one.
    std::array<int, 256> count{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            ++count[grey[static_cast<size_t>(y) * width + x]];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

struct Band {
    const std::vector<std::uint8_t>& grey;
    int width;
    int ground;
    int contrast;

    // A pixel is ink when its grey stands at least `contrast` levels from the page's grey,
    // whichever side it lies on.
    bool ink(int x, int y) const { return std::abs(grey[static_cast<size_t>(y) * width + x] - ground) >= contrast; }
    bool blankRows(int y0, int y1, int x0, int x1) const
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (ink(x, y))
                    return false;
        return true;
    }
};

// The runs of columns with ink in rows [y0, y1).
std::vector<Run> runsOf(const Band& b, int y0, int y1, int x0, int x1)
{
    std::vector<Run> runs;
    for (int x = x0; x < x1; ++x) {
        bool any = false;
        for (int y = y0; y < y1 && !any; ++y)
            any = b.ink(x, y);
        if (!any)
            continue;
        // A column touching the last run extends it; a blank column ends that run, so the next
        // inked one starts a new run.
        if (!runs.empty() && runs.back().x1 == x)
            runs.back().x1 = x + 1;
        else
            runs.push_back({x, x + 1});
    }
    return runs;
}

std::string dashesFor(const std::vector<Run>& piece, double em, const DashRows::Tuning& p)
{
    std::string text;
    for (const Run& r : piece) {
        const double len = r.x1 - r.x0;
        // A short run is a hyphen whatever its length. With em at 10 px and hyphen at 0.5, a 4 px
        // run gives "-".
        if (len < p.hyphen * em) {
            text += "-";
            continue;
        }
        // A longer run becomes its length in em dashes, rounded and at least one: with em at 10
        // px, a 23 px run gives two em dashes.
        const long n = std::max(1L, std::lround(len / em));
        for (long i = 0; i < n; ++i)
            text += "\u2014";
    }
    return text;
}

bool startsText(const std::vector<OCRLine>& lines, double x, double reach)
{
    return std::any_of(lines.begin(), lines.end(), [&](const OCRLine& l) {
        return std::any_of(l.words.begin(), l.words.end(),
                           [&](const OCRWord& w) { return std::abs(w.bbox.x - x) <= reach; });
    });
}

bool wordsNear(const std::vector<OCRLine>& lines, double top, double bottom)
{
    return std::any_of(lines.begin(), lines.end(), [&](const OCRLine& l) {
        return std::any_of(l.words.begin(), l.words.end(),
                           [&](const OCRWord& w) { return w.bbox.maxY() > top && w.bbox.y < bottom; });
    });
}

// The line of dashes the rule at y is, or nothing when it is a drawn rule.
std::optional<OCRLine> dashLine(const std::vector<OCRLine>& lines, double ruleY, const std::vector<std::uint8_t>& grey,
                                int width, int height, int x0, int x1, double h, const DashRows::Tuning& p)
{
    const int y = static_cast<int>(std::lround(ruleY));
    const int stroke = std::max(1, static_cast<int>(std::lround(p.maxThickness * h)));
    const int reach = static_cast<int>(std::lround(p.clear * h));
    // Both checks below use `outer`, so every row read later stays inside the image.
    const int outer = std::max(reach, stroke);  // the rows looked at stay on the page whatever the tuning
    // A band that holds any word's box is left as a rule.
    if (y - outer < 0 || y + outer >= height || x1 <= x0 || wordsNear(lines, y - reach, y + reach))
        return std::nullopt;
    const Band b{grey, width, background(grey, width, y - reach, y + reach + 1, x0, x1), static_cast<int>(p.contrast)};
    // Alone in its band, and no thicker than a stroke of the text: nothing crosses it.
    if (!b.blankRows(y - reach, y - stroke, x0, x1) || !b.blankRows(y + stroke + 1, y + reach + 1, x0, x1))
        return std::nullopt;
    std::vector<std::vector<Run>> pieces;
    for (const Run& r : runsOf(b, y - stroke, y + stroke + 1, x0, x1)) {
        // Runs closer than joinGap text heights make one piece, so a dash in broken ink stays one
        // word.
        if (!pieces.empty() && r.x0 - pieces.back().back().x1 < p.joinGap * h)
            pieces.back().push_back(r);
        else
            pieces.push_back({r});
    }
    // One piece has no gaps to tell it from a drawn rule, so it stays a rule.
    if (pieces.size() < 2)
        return std::nullopt;
    OCRLine line;
    const double em = h / p.emHeight;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double start = pieces[i].front().x0;
        const double end = pieces[i].back().x1;
        // A drawn rule goes on through the columns' gaps or starts at the cell's edge.
        if ((i > 0 && start - pieces[i - 1].back().x1 < p.minGap * h) || !startsText(lines, start, p.align * h))
            return std::nullopt;
        OCRWord& w = line.words.emplace_back();
        w.text = dashesFor(pieces[i], em, p);
        // Each word's box is one text height tall and centred on the rule's row.
        w.bbox = BBox{start, y - h / 2, end - start, h};
        w.confidence = p.confidence;
        w.rewritten = true;
    }
    line.confidence = p.confidence;
    line.bbox = BBox{line.words.front().bbox.x, y - h / 2, line.words.back().bbox.maxX() - line.words.front().bbox.x, h};
    rejoinWords(line);
    return line;
}

}  // namespace

std::vector<OCRLine> DashRows::read(const std::vector<OCRLine>& lines, std::vector<double>& rules,
                                    const std::vector<std::uint8_t>& grey, int width, int height, double x0,
                                    double x1, double h, const Tuning& p)
{
    std::vector<OCRLine> found;
    if (!(h > 0) || !std::isfinite(h) || grey.size() != static_cast<size_t>(width) * height)
        return found;
    // The columns looked at are clamped to the image, with x0 rounded down and x1 rounded up.
    const int left = std::clamp(static_cast<int>(std::floor(x0)), 0, width);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)), 0, width);
    // A rule read as dashes is dropped from `rules` and its line kept in `found`; every other rule
    // stays, in its order.
    std::erase_if(rules, [&](double y) {
        std::optional<OCRLine> line = dashLine(lines, y, grey, width, height, left, right, h, p);
        if (line)
            found.push_back(std::move(*line));
        return line.has_value();
    });
    return found;
}

void DashRows::insert(std::vector<OCRLine>& lines, const std::vector<OCRLine>& found)
{
    for (const OCRLine& l : found) {
        // Each found line goes before the first line whose top lies below its own, or at the end
        // when there is none. Lines already in top order stay so.
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const OCRLine& o) { return o.bbox.y > l.bbox.y; });
        lines.insert(at, l);
    }
}

}  // namespace VozudOzev
