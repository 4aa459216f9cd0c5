#include "VozudOzev/TextGrid/Words/CodeRuns.hpp"
#include "VozudOzev/TextGrid/Words/GlyphCentres.hpp"

#include "VozudOzev/Model/Unicode.hpp"
#include "VozudOzev/Platform/InkMask.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace VozudOzev {

namespace {

using Tuning = CodeRuns::Tuning;

// A glyph seen on the page: the index of its character in the word and its ink's middle.
struct Glyph {
    size_t at = 0;
    double x = 0;
};

// A grid of cells: the middle of cell n stands at origin + n * pitch.
struct Grid {
    double origin = 0;
    double pitch = 0;
};

// The cells a word of a run fills, first and last; a word closed by a mark set in the
// proportional face ("index_list" "),") ends its run.
struct Member {
    long first = 0;
    long last = 0;
    bool ends = false;
};

bool letterOrDigit(char32_t c)
{
    return Unicode::isLetter(c) || (c >= U'0' && c <= U'9');
}

// Glyphs much narrower than a letter in proportional type: a word that holds one and still
// steps evenly is set in cells. Digits are left out (tables set them in equal widths), and
// so are letters only a little narrower than the others (f, r, t).
bool narrowGlyph(char32_t c)
{
    static constexpr std::u32string_view narrow = U"ijlI.,:;!|'()[]`";
    return narrow.find(c) != std::u32string_view::npos;
}

// The word's glyphs matched to its characters, one run of ink each; an underscore, and
// failing that a stop or comma too, may show no ink above the foot. Nothing when the runs
// match no such reading (glyphs run together, a glyph of two parts).
std::vector<Glyph> seenGlyphs(const std::u32string& chars, const std::vector<double>& middles)
{
    static constexpr std::u32string_view hidden[] = {U"", U"_", U"_.,"};
    for (std::u32string_view unseen : hidden) {
        std::vector<size_t> seen;
        for (size_t k = 0; k < chars.size(); ++k)
            if (unseen.find(chars[k]) == std::u32string_view::npos)
                seen.push_back(k);
        if (seen.empty() || seen.size() != middles.size())
            continue;
        std::vector<Glyph> out;
        for (size_t k = 0; k < seen.size(); ++k)
            out.push_back({seen[k], middles[k]});
        return out;
    }
    return {};
}

// The least-squares grid through glyphs standing in the given cells.
std::optional<Grid> fitted(const std::vector<std::pair<long, double>>& points)
{
    const double n = static_cast<double>(points.size());
    double sc = 0, sx = 0, scc = 0, scx = 0;
    for (const auto& [c, x] : points) {
        sc += static_cast<double>(c);
        sx += x;
        scc += static_cast<double>(c) * static_cast<double>(c);
        scx += static_cast<double>(c) * x;
    }
    const double d = n * scc - sc * sc;
    if (points.size() < 2 || d <= 0)
        return std::nullopt;
    const double pitch = (n * scx - sc * sx) / d;
    if (pitch <= 0)
        return std::nullopt;
    return Grid{(sx - pitch * sc) / n, pitch};
}

// Glyphs as wide as most letters in proportional type.
bool wideGlyph(char32_t c)
{
    static constexpr std::u32string_view wide = U"=+<>~#%&@";
    static constexpr std::u32string_view narrowish = U"ijlIftr1";
    return (letterOrDigit(c) && narrowish.find(c) == std::u32string_view::npos) ||
           wide.find(c) != std::u32string_view::npos;
}

// Whether the glyphs could tell a monospace word from a proportional one: proportional type
// steps from a wide glyph to a wide one by more than to a narrow one, so both must be seen.
bool telling(const std::u32string& chars, const std::vector<Glyph>& glyphs)
{
    bool narrow = false;
    bool wide = false;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        narrow = narrow || narrowGlyph(chars[glyphs[k].at]);
        wide = wide || (k > 0 && glyphs[k].at == glyphs[k - 1].at + 1 && wideGlyph(chars[glyphs[k].at]) &&
                        wideGlyph(chars[glyphs[k - 1].at]));
    }
    return narrow && wide;
}

// The grid a word of code holds by itself: enough glyphs, narrow and wide among them, each
// close to the cell its character takes.
std::optional<Grid> ownGrid(const std::u32string& chars, const std::vector<Glyph>& glyphs, const Tuning& t)
{
    if (static_cast<double>(glyphs.size()) < t.minGlyphs || !telling(chars, glyphs))
        return std::nullopt;
    std::vector<std::pair<long, double>> points;
    for (const Glyph& g : glyphs)
        points.push_back({static_cast<long>(g.at), g.x});
    const std::optional<Grid> grid = fitted(points);
    if (!grid)
        return std::nullopt;
    for (const Glyph& g : glyphs)
        if (std::abs(g.x - grid->origin - static_cast<double>(g.at) * grid->pitch) > t.ownOnGrid * grid->pitch)
            return std::nullopt;
    return grid;
}

// The cell of the word's first character when each of the glyphs stands on the grid, one
// cell after another as its characters do.
std::optional<long> firstCell(const std::u32string& chars, const std::vector<Glyph>& glyphs, const Grid& grid,
                              const Tuning& t)
{
    if (glyphs.empty())
        return std::nullopt;
    const bool lone = glyphs.size() == 1 && letterOrDigit(chars[glyphs.front().at]);
    const double reach = lone ? t.loneOnGrid : t.onGrid;
    std::optional<long> first;
    for (const Glyph& g : glyphs) {
        const double u = (g.x - grid.origin) / grid.pitch;
        const long n = std::lround(u);
        if (std::abs(u - static_cast<double>(n)) > reach || (first && *first != n - static_cast<long>(g.at)))
            return std::nullopt;
        first = n - static_cast<long>(g.at);
    }
    return first;
}

// The word as a member of the run on the grid: all of it, or, going right, all but the
// marks that close it in the proportional face.
std::optional<Member> memberOf(const std::u32string& chars, std::vector<Glyph> glyphs, const Grid& grid,
                               bool rightwards, const Tuning& t)
{
    const long size = static_cast<long>(chars.size());
    if (const std::optional<long> first = firstCell(chars, glyphs, grid, t))
        return Member{*first, *first + size - 1, false};
    static constexpr std::u32string_view closing = U",.;:";
    bool cut = false;
    while (rightwards && glyphs.size() > 1 && closing.find(chars[glyphs.back().at]) != std::u32string_view::npos) {
        glyphs.pop_back();
        cut = true;
    }
    if (!cut)
        return std::nullopt;
    if (const std::optional<long> first = firstCell(chars, glyphs, grid, t))
        return Member{*first, *first + size - 1, true};
    return std::nullopt;
}

// A word too short to show a grid of its own stands on the page's: its glyphs step by the
// page's pitch, to or from a narrow one (proportional type steps there by much less).
std::optional<Grid> pageGrid(const std::u32string& chars, const std::vector<Glyph>& glyphs, double pitch,
                             const Tuning& t)
{
    bool telling = false;
    for (size_t k = 1; k < glyphs.size(); ++k)
        telling = telling || (glyphs[k].at == glyphs[k - 1].at + 1 &&
                              (narrowGlyph(chars[glyphs[k].at]) || narrowGlyph(chars[glyphs[k - 1].at])));
    if (static_cast<double>(glyphs.size()) < t.minShortGlyphs || !telling)
        return std::nullopt;
    double origin = 0;
    for (const Glyph& g : glyphs)
        origin += g.x - static_cast<double>(g.at) * pitch;
    origin /= static_cast<double>(glyphs.size());
    for (const Glyph& g : glyphs)
        if (std::abs(g.x - origin - static_cast<double>(g.at) * pitch) > t.ownOnGrid * pitch)
            return std::nullopt;
    return Grid{origin, pitch};
}

bool oneLine(const OCRWord& a, const OCRWord& b, const Tuning& t)
{
    const double shared = std::min(a.bbox.maxY(), b.bbox.maxY()) - std::max(a.bbox.y, b.bbox.y);
    return shared >= t.minOverlap * std::min(a.bbox.h, b.bbox.h);
}

// The words of a line as characters, with their glyphs seen.
struct LineGlyphs {
    std::vector<std::u32string> chars;
    std::vector<std::vector<Glyph>> glyphs;
};

// The run grown from word `a` on its own grid, word by word either way while the next
// word stands on the grid (refitted to all the run's glyphs) a few cells or fewer away.
std::map<size_t, Member> runFrom(size_t a, Grid grid, const std::vector<OCRWord>& words, const LineGlyphs& g,
                                 const std::vector<bool>& taken, const Tuning& t)
{
    std::map<size_t, Member> run{{a, Member{0, static_cast<long>(g.chars[a].size()) - 1, false}}};
    std::vector<std::pair<long, double>> points;
    for (const Glyph& gl : g.glyphs[a])
        points.push_back({static_cast<long>(gl.at), gl.x});
    const auto grow = [&](size_t from, size_t to, bool rightwards) {
        if (taken[to] || !oneLine(words[from], words[to], t))
            return false;
        const std::optional<Member> m = memberOf(g.chars[to], g.glyphs[to], grid, rightwards, t);
        if (!m)
            return false;
        const long empty = rightwards ? m->first - run[from].last - 1 : run[from].first - m->last - 1;
        if (empty < 0 || static_cast<double>(empty) > t.maxEmpty)
            return false;
        run[to] = *m;
        for (const Glyph& gl : g.glyphs[to])
            points.push_back({m->first + static_cast<long>(gl.at), gl.x});
        if (const std::optional<Grid> refit = fitted(points))
            grid = *refit;
        return !m->ends;
    };
    for (size_t j = a + 1; j < words.size() && grow(j - 1, j, true); ++j) {
    }
    for (size_t j = a; j > 0 && grow(j, j - 1, false); --j) {
    }
    return run;
}

// Whether each word of the line is to be joined to the next: both in one run of code with
// no empty cell between them.
std::vector<bool> joinsOf(const std::vector<OCRWord>& words, const LineGlyphs& g, double pitch, const Tuning& t)
{
    std::vector<bool> joins(words.size(), false);
    std::vector<std::pair<size_t, Grid>> anchors;
    std::vector<std::pair<size_t, Grid>> shortAnchors;
    for (size_t i = 0; i < words.size(); ++i) {
        if (const std::optional<Grid> grid = ownGrid(g.chars[i], g.glyphs[i], t);
            grid && std::abs(grid->pitch - pitch) <= t.pitchReach * pitch)
            anchors.push_back({i, *grid});
        else if (const std::optional<Grid> onPage = pageGrid(g.chars[i], g.glyphs[i], pitch, t))
            shortAnchors.push_back({i, *onPage});
    }
    // The words that show the grid best grow their runs first.
    const auto byGlyphs = [&](const auto& a, const auto& b) { return g.glyphs[a.first].size() > g.glyphs[b.first].size(); };
    std::stable_sort(anchors.begin(), anchors.end(), byGlyphs);
    std::stable_sort(shortAnchors.begin(), shortAnchors.end(), byGlyphs);
    anchors.insert(anchors.end(), shortAnchors.begin(), shortAnchors.end());
    std::vector<bool> taken(words.size(), false);
    for (const auto& [a, grid] : anchors) {
        if (taken[a])
            continue;
        const std::map<size_t, Member> run = runFrom(a, grid, words, g, taken, t);
        for (auto it = run.begin(); it != run.end(); ++it) {
            taken[it->first] = true;
            const auto next = std::next(it);
            if (next != run.end() && next->first == it->first + 1 && next->second.first == it->second.last + 1)
                joins[it->first] = true;
        }
    }
    return joins;
}

// Where a word the reading gave as one holds an empty cell between two of its characters
// ("aORb" drawn "a OR b"): each step between neighbouring characters' glyphs a whole
// number of pitches, one of them a single pitch; the indices of the characters a space
// goes before.
std::vector<size_t> emptyCellsIn(const std::u32string& chars, const std::vector<Glyph>& glyphs, double pitch,
                                 const Tuning& t)
{
    std::vector<size_t> cuts;
    bool single = false;
    if (static_cast<double>(glyphs.size()) < t.minShortGlyphs || glyphs.size() != chars.size())
        return cuts;
    for (size_t k = 1; k < glyphs.size(); ++k) {
        const double u = (glyphs[k].x - glyphs[k - 1].x) / pitch;
        const long n = std::lround(u);
        if (n < 1 || std::abs(u - static_cast<double>(n)) > t.onGrid || static_cast<double>(n - 1) > t.maxEmpty)
            return {};
        single = single || n == 1;
        if (n > 1)
            cuts.push_back(k);
    }
    return single ? cuts : std::vector<size_t>{};
}

// The word parted before the characters `cuts` names, each piece's box about its glyphs.
std::vector<OCRWord> partedAt(const OCRWord& w, const std::u32string& chars, const std::vector<Glyph>& glyphs,
                              std::vector<size_t> cuts, double pitch)
{
    std::vector<OCRWord> out;
    cuts.push_back(chars.size());
    size_t from = 0;
    for (size_t cut : cuts) {
        OCRWord piece = w;
        piece.text = Unicode::encode(chars.substr(from, cut - from));
        const double left = from == 0 ? w.bbox.x : std::max(w.bbox.x, glyphs[from].x - 0.5 * pitch);
        const double right = cut == chars.size() ? w.bbox.maxX() : std::min(w.bbox.maxX(), glyphs[cut - 1].x + 0.5 * pitch);
        piece.bbox.x = left;
        piece.bbox.w = std::max(0.0, right - left);
        piece.cells = true;
        out.push_back(std::move(piece));
        from = cut;
    }
    return out;
}

}  // namespace

std::vector<OCRLine> CodeRuns::joined(const std::vector<OCRLine>& lines, const Image& image, double h,
                                      std::vector<BBox>& changed, const Tuning& t)
{
    std::vector<OCRLine> out = lines;
    std::vector<std::vector<OCRWord>> sorted;
    std::vector<LineGlyphs> glyphsOf;
    std::vector<double> pitches;
    for (const OCRLine& line : out) {
        std::vector<OCRWord> words = line.words;
        std::stable_sort(words.begin(), words.end(),
                         [](const OCRWord& a, const OCRWord& b) { return a.bbox.x < b.bbox.x; });
        const std::vector<std::vector<double>> middles = glyphCentres(image, words, h, {t.inkShare, t.footShare, t.boxSlack});
        LineGlyphs g;
        for (size_t i = 0; i < words.size(); ++i) {
            g.chars.push_back(Unicode::decode(words[i].text));
            const bool single = Unicode::graphemes(words[i].text).size() == g.chars.back().size();
            g.glyphs.push_back(single ? seenGlyphs(g.chars.back(), middles[i]) : std::vector<Glyph>{});
            if (const std::optional<Grid> grid = ownGrid(g.chars.back(), g.glyphs.back(), t))
                pitches.push_back(grid->pitch);
        }
        sorted.push_back(std::move(words));
        glyphsOf.push_back(std::move(g));
    }
    // Code set beside proportional text keeps one size: the page's pitch is its words' median.
    if (pitches.empty() || static_cast<double>(pitches.size()) < t.minWords)
        return out;
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2), pitches.end());
    const double pitch = pitches[pitches.size() / 2];
    for (size_t l = 0; l < out.size(); ++l) {
        const std::vector<bool> joins = joinsOf(sorted[l], glyphsOf[l], pitch, t);
        bool rewritten = std::any_of(joins.begin(), joins.end(), [](bool j) { return j; });
        std::vector<OCRWord> words;
        for (size_t i = 0; i < sorted[l].size(); ++i) {
            const std::vector<size_t> cuts = emptyCellsIn(glyphsOf[l].chars[i], glyphsOf[l].glyphs[i], pitch, t);
            if (!cuts.empty() && !joins[i] && (i == 0 || !joins[i - 1])) {
                const std::vector<OCRWord> pieces =
                    partedAt(sorted[l][i], glyphsOf[l].chars[i], glyphsOf[l].glyphs[i], cuts, pitch);
                words.insert(words.end(), pieces.begin(), pieces.end());
                rewritten = true;
                changed.push_back(sorted[l][i].bbox);
                continue;
            }
            if (i > 0 && joins[i - 1]) {
                OCRWord& last = words.back();
                const OCRWord& w = sorted[l][i];
                last.text += w.text;
                last.bbox = last.bbox.unite(w.bbox);
                last.confidence = std::min(last.confidence, w.confidence);
                last.rewritten = last.rewritten || w.rewritten;
                last.cells = true;
                if (!joins[i])
                    changed.push_back(last.bbox);
                continue;
            }
            words.push_back(sorted[l][i]);
        }
        if (!rewritten)
            continue;
        out[l].words = std::move(words);
        rejoinWords(out[l]);
    }
    return out;
}

}  // namespace VozudOzev
