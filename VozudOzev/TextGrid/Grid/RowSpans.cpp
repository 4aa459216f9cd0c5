#include "VozudOzev/TextGrid/Grid/RowSpans.hpp"

#include "VozudOzev/Model/Median.hpp"

#include <algorithm>
#include <cmath>

namespace VozudOzev::RowSpans {

namespace {

// A pixel of a thin horizontal line: unlike the pixels a little above and below it, which
// agree with each other (so the edges of filled bands and bars are not lines).
struct LinePixels {
    const std::vector<std::uint8_t>& grey;
    int W, H;

    bool at(int x, int y) const
    {
        if (x < 0 || x >= W || y < 3 || y >= H - 3)
            return false;
        const int g = grey[static_cast<size_t>(y) * W + x];
        for (int d : {2, 3}) {
            const int up = grey[static_cast<size_t>(y - d) * W + x];
            const int down = grey[static_cast<size_t>(y + d) * W + x];
            if (std::abs(up - down) < 10 && std::abs(g - up) >= 10 && std::abs(g - down) >= 10 &&
                (g > up) == (g > down))
                return true;
        }
        return false;
    }

    // Share of x in [x0, x1) where a line crosses some row y-1...y+1.
    double coverage(double x0, double x1, double y) const
    {
        const int from = std::max(0, static_cast<int>(std::ceil(x0)));
        const int to = std::min(W, static_cast<int>(std::floor(x1)));
        if (to - from < 2)
            return 0;
        const int yc = static_cast<int>(std::lround(y));
        int hits = 0;
        for (int x = from; x < to; ++x)
            hits += at(x, yc - 1) || at(x, yc) || at(x, yc + 1) ? 1 : 0;
        return static_cast<double>(hits) / (to - from);
    }
};

bool usable(const Image& image)
{
    return image.width >= 8 && image.height >= 8 &&
           image.rgb.size() >= static_cast<size_t>(image.width) * image.height * 3;
}

}  // namespace

std::vector<double> shortRules(const Image& image, const BBox& extent, double minRun)
{
    if (!usable(image))
        return {};
    return shortRules(image.grey(), image, extent, minRun);
}

std::vector<double> shortRules(const std::vector<std::uint8_t>& grey, const Image& image, const BBox& extent,
                               double minRun)
{
    if (!usable(image) || grey.size() < static_cast<size_t>(image.width) * image.height || !std::isfinite(minRun) ||
        !std::isfinite(extent.x) || !std::isfinite(extent.y) || !std::isfinite(extent.w) || !std::isfinite(extent.h))
        return {};
    const LinePixels line{grey, image.width, image.height};
    const int x0 = std::clamp(static_cast<int>(extent.x), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(extent.maxX()) + 1, 0, image.width);
    const int y0 = std::clamp(static_cast<int>(extent.y), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(extent.maxY()) + 1, 0, image.height);
    std::vector<double> out;
    int lastY = -10;
    for (int y = y0; y < y1; ++y) {
        // Runs bridge the few pixels where a vertical rule crosses the line.
        int start = -1;
        int last = -10;
        int best = 0;
        for (int x = x0; x < x1; ++x) {
            if (!line.at(x, y))
                continue;
            if (x - last > 5)
                start = x;
            last = x;
            best = std::max(best, x - start + 1);
        }
        if (best < minRun)
            continue;
        // Consecutive pixel rows of one line count once.
        if (y - lastY > 1)
            out.push_back(y);
        lastY = y;
    }
    return out;
}

std::vector<Run> ruleRuns(const Image& image, const BBox& extent, double y0, double y1, double minRun)
{
    if (!usable(image))
        return {};
    return ruleRuns(image.grey(), image, extent, y0, y1, minRun);
}

std::vector<Run> ruleRuns(const std::vector<std::uint8_t>& grey, const Image& image, const BBox& extent, double y0,
                          double y1, double minRun)
{
    if (!usable(image) || grey.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) ||
        !std::isfinite(minRun) || !std::isfinite(extent.x) || !std::isfinite(extent.w) || !std::isfinite(y0) ||
        !std::isfinite(y1))
        return {};
    const LinePixels line{grey, image.width, image.height};
    const int x0 = std::clamp(static_cast<int>(extent.x), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(extent.maxX()) + 1, 0, image.width);
    const int from = std::clamp(static_cast<int>(y0), 0, image.height);
    const int to = std::clamp(static_cast<int>(y1) + 1, 0, image.height);
    std::vector<Run> out;
    std::vector<Run> above;  // the runs of the pixel row before: a line two pixels thick counts once
    for (int y = from; y < to; ++y) {
        std::vector<Run> here;
        int start = -1;
        int last = -10;
        auto close = [&]() {
            if (start >= 0 && last - start + 1 >= minRun)
                here.push_back({static_cast<double>(y), static_cast<double>(start), static_cast<double>(last + 1)});
        };
        for (int x = x0; x < x1; ++x) {
            if (!line.at(x, y))
                continue;
            if (x - last > 5) {
                close();
                start = x;
            }
            last = x;
        }
        close();
        for (const Run& r : here)
            if (std::none_of(above.begin(), above.end(), [&](const Run& a) { return a.x0 < r.x1 && r.x0 < a.x1; }))
                out.push_back(r);
        above = std::move(here);
    }
    return out;
}

namespace {

// Each row's middle: the median middle of its cells; empty when a row has none.
std::vector<double> rowMiddles(const Table& table)
{
    std::vector<double> middle(static_cast<size_t>(table.rows), std::nan(""));
    for (int r = 0; r < table.rows; ++r) {
        std::vector<double> ys;
        for (const Cell& c : table.cells)
            if (c.row == r && c.bbox)
                ys.push_back(c.bbox->midY());
        if (ys.empty())
            return {};
        middle[static_cast<size_t>(r)] = upperMedian(std::move(ys));
    }
    return middle;
}

// open[r][c]: a rule parts rows r and r + 1 in some column, but not in column c.
// ruleY[r]: that rule.
struct OpenRules {
    std::vector<std::vector<bool>> open;
    std::vector<double> ruleY;
};

OpenRules openRules(const Table& table, const std::vector<TextGridEngine::Band>& columns,
                    const std::vector<double>& rules, const std::vector<double>& middle, const Image& image, double h,
                    const Settings& settings)
{
    const int R = table.rows;
    const BBox extent = *table.bbox;
    const std::vector<std::uint8_t> grey = image.grey();
    const LinePixels line{grey, image.width, image.height};
    // Where no column shows the rule at y, it may be two lines the separators were merged
    // from (the boxes of cells set a few pixels apart either side of y): then any pixel row
    // near y counts.
    const int farReach = std::max(0, static_cast<int>(std::lround(settings.ruleReach * h)) - 1);
    auto across = [&](int c, double y, int reach) {
        const TextGridEngine::Band& b = columns[static_cast<size_t>(c)];
        const double lo = std::max(b.lo, extent.x) + 0.3 * h;
        const double hi = std::min(b.hi, extent.maxX()) - 0.3 * h;
        if (hi - lo < 2)
            return false;
        for (int d = -reach; d <= reach; ++d)
            if (line.coverage(lo, hi, y + d) >= 0.6)
                return true;
        return false;
    };
    OpenRules out{std::vector<std::vector<bool>>(static_cast<size_t>(R), std::vector<bool>(static_cast<size_t>(table.cols))),
                  std::vector<double>(static_cast<size_t>(R), std::nan(""))};
    for (int r = 0; r + 1 < R; ++r) {
        for (double y : rules) {
            if (!(middle[r] < y && y < middle[r + 1]))
                continue;
            std::vector<bool> drawn(static_cast<size_t>(table.cols));
            const auto none = [&]() { return std::none_of(drawn.begin(), drawn.end(), [](bool d) { return d; }); };
            for (int c = 0; c < table.cols; ++c)
                drawn[c] = across(c, y, 0);
            // (Small text: a pixel or two off is the blur of one line, already counted.)
            if (none() && farReach >= 2)
                for (int c = 0; c < table.cols; ++c)
                    drawn[c] = across(c, y, farReach);
            if (none())
                continue;
            out.ruleY[r] = y;
            for (int c = 0; c < table.cols; ++c)
                out.open[r][c] = !drawn[c];
            break;
        }
    }
    return out;
}

Cell* cellAt(Table& table, int r, int c)
{
    for (Cell& cell : table.cells)
        if (cell.row == r && cell.col == c)
            return &cell;
    return nullptr;
}

// Another column's cell reaching over column c in row r: no span is read there.
bool crossed(const Table& table, int r, int c)
{
    return std::any_of(table.cells.begin(), table.cells.end(), [&](const Cell& cell) {
        return cell.row == r && cell.col < c && cell.col + cell.colSpan > c;
    });
}

// Texts top to bottom, each starting under the one above (or centred under it) and set
// at the line spacing under it, closer than the rows they stand in are apart (the rows'
// other cells keep their padding; a header over the first value is as far as any row).
bool stacked(const std::vector<Cell*>& texts, const std::vector<double>& middle, double h, const Settings& settings)
{
    for (size_t k = 1; k < texts.size(); ++k) {
        if (!texts[k]->bbox || !texts[k - 1]->bbox)
            return false;
        const BBox& above = *texts[k - 1]->bbox;
        const BBox& below = *texts[k]->bbox;
        const double gap = below.y - above.maxY();
        const bool under = std::abs(below.x - above.x) <= settings.align * h ||
                           std::abs(below.midX() - above.midX()) <= settings.align * h;
        const double rowPitch = middle[static_cast<size_t>(texts[k]->row)] - middle[static_cast<size_t>(texts[k - 1]->row)];
        // A box holding its cell's shading under the letters reaches lower than its text:
        // the line spacing is then the tops'. A box over several lines' height went astray.
        const bool shaded = below.h > settings.tallerBox * above.h && below.h < settings.strayBox * h;
        const double spacing = shaded ? std::min(below.midY() - above.midY(), below.y - above.y) : below.midY() - above.midY();
        if (!under || gap > settings.lineGap * h || gap < -settings.lineGap * h || spacing > settings.tighter * rowPitch)
            return false;
    }
    return true;
}

// In a grid, texts side by side on one line of rows no rule parts in their column are one
// cell's line: a label centred on the missing rule ("Requested Lock Mode" over two header
// rows) falls word by word into both rows. Each line's texts join left to right into the
// first of them; texts keeps the joined ones, top to bottom.
void joinSideBySide(Table& table, std::vector<Cell*>& texts, const Settings& settings)
{
    std::vector<Cell*> lines;
    std::vector<Cell*> gone;
    for (Cell* cell : texts) {
        if (!cell->bbox) {
            lines.push_back(cell);
            continue;
        }
        const BBox& b = *cell->bbox;
        const auto sameLine = [&](const Cell* line) {
            if (!line->bbox)
                return false;
            const BBox& a = *line->bbox;
            const double overlapY = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
            const double overlapX = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
            return overlapX <= 0 && overlapY >= settings.sameLine * std::min(a.h, b.h);
        };
        const auto line = std::find_if(lines.begin(), lines.end(), sameLine);
        if (line == lines.end()) {
            lines.push_back(cell);
            continue;
        }
        Cell& first = **line;
        const bool before = b.x < first.bbox->x;
        first.text = before ? cell->text + ' ' + first.text : first.text + ' ' + cell->text;
        first.bbox = first.bbox->unite(b);
        if (cell->confidence)
            first.confidence = std::min(first.confidence.value_or(1.0), *cell->confidence);
        gone.push_back(cell);
    }
    if (gone.empty())
        return;
    std::vector<Cell> kept;
    std::vector<size_t> order;
    for (const Cell* line : lines)
        order.push_back(static_cast<size_t>(line - table.cells.data()));
    for (size_t i = 0; i < table.cells.size(); ++i)
        if (std::find(gone.begin(), gone.end(), &table.cells[i]) == gone.end())
            kept.push_back(table.cells[i]);
    // Pointers into the cells move as they are erased: find the lines again by place.
    std::vector<std::pair<int, int>> places;
    for (size_t i : order)
        places.emplace_back(table.cells[i].row, table.cells[i].col);
    table.cells = std::move(kept);
    texts.clear();
    for (const auto& [row, col] : places)
        for (Cell& cell : table.cells)
            if (cell.row == row && cell.col == col)
                texts.push_back(&cell);
    std::sort(texts.begin(), texts.end(), [](const Cell* a, const Cell* b) { return a->row < b->row; });
}

// Rows r0..r1 of column c have no rule between them. Returns the spans made.
int spanRun(Table& table, int c, int r0, int r1, const OpenRules& open, const std::vector<double>& middle, double h,
            bool grid, const Settings& settings)
{
    std::vector<Cell*> texts;
    bool clear = true;
    for (int r = r0; r <= r1; ++r) {
        if (Cell* cell = cellAt(table, r, c); cell && !cell->text.empty()) {
            texts.push_back(cell);
            clear = clear && cell->colSpan == 1;
        }
        clear = clear && !crossed(table, r, c);
    }
    if (r1 == r0 || !clear)
        return 0;
    if (grid)
        joinSideBySide(table, texts, settings);
    // One text in rows with no rule between them in this column is one cell. In a grid it
    // may stand at the top, the middle or (as spreadsheets draw) the bottom of them; without
    // column rules only a centred one spans, for a label keeping to its own row under a
    // group header's short rule is a row of its own there.
    const bool centred = texts.size() == 1 && texts.front()->bbox &&
                         std::abs(texts.front()->bbox->midY() - 0.5 * (middle[r0] + middle[r1])) <=
                             std::abs(texts.front()->bbox->midY() - middle[texts.front()->row]) + 0.25 * h;
    if (texts.size() == 1 && (grid || centred)) {
        Cell* text = texts.front();
        std::erase_if(table.cells, [&](const Cell& cell) {
            return &cell != text && cell.col == c && cell.row >= r0 && cell.row <= r1;
        });
        text = nullptr;
        for (Cell& cell : table.cells)
            if (cell.col == c && cell.row >= r0 && cell.row <= r1)
                text = &cell;
        text->row = r0;
        text->rowSpan = r1 - r0 + 1;
        return 1;
    }
    // In a grid, texts set one line under the other, starting or centred alike, are the
    // lines of one cell the rows' other cells part: "Chronic illness and" over "chronic
    // pain" beside a Count and a Percentage row.
    if (grid && texts.size() >= 2 && stacked(texts, middle, h, settings)) {
        Cell* first = texts.front();
        for (size_t k = 1; k < texts.size(); ++k) {
            first->text += ' ' + texts[k]->text;
            first->bbox = first->bbox->unite(*texts[k]->bbox);
            if (texts[k]->confidence)
                first->confidence = std::min(first->confidence.value_or(1.0), *texts[k]->confidence);
        }
        const Cell joined = *first;
        std::erase_if(table.cells, [&](const Cell& cell) { return cell.col == c && cell.row >= r0 && cell.row <= r1; });
        table.cells.push_back(joined);
        table.cells.back().row = r0;
        table.cells.back().rowSpan = r1 - r0 + 1;
        return 1;
    }
    // Several texts: a text reaching above the missing rule over it belongs to the row
    // above as well, when that row holds nothing here.
    int spanned = 0;
    for (Cell* cell : texts) {
        const int r = cell->row;
        if (r > r0 && !cellAt(table, r - 1, c) && cell->bbox && cell->bbox->y < open.ruleY[r - 1] - 0.25 * h) {
            cell->row = r - 1;
            cell->rowSpan = 2;
            ++spanned;
        }
    }
    return spanned;
}

}  // namespace

int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
          const Image& image, double h, bool grid, const Settings& settings)
{
    if (!usable(image) || table.rows < 2 || rules.empty() || static_cast<int>(columns.size()) != table.cols ||
        !table.bbox)
        return 0;
    const std::vector<double> middle = rowMiddles(table);
    if (middle.empty())
        return 0;
    const OpenRules open = openRules(table, columns, rules, middle, image, h, settings);
    int spanned = 0;
    for (int c = 0; c < table.cols; ++c) {
        for (int r0 = 0; r0 < table.rows;) {
            int r1 = r0;
            while (r1 + 1 < table.rows && open.open[r1][c])
                ++r1;
            spanned += spanRun(table, c, r0, r1, open, middle, h, grid, settings);
            r0 = r1 + 1;
        }
    }
    std::sort(table.cells.begin(), table.cells.end(),
              [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    return spanned;
}

int apply(Table& table, const std::vector<TextGridEngine::Band>& columns, const std::vector<double>& rules,
          const Image& image, double h, bool grid)
{
    return apply(table, columns, rules, image, h, grid, Settings{});
}

}  // namespace VozudOzev::RowSpans
