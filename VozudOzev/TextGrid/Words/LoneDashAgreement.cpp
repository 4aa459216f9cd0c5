/*
 * Makes a table's lone dashes agree. dashesOf keeps the dash or speck cells whose widened box
 * shows one glyph wider than tall, with that glyph's width. agree then lets the non-speck dashes
 * of about that width vote on a reading. All readings are chosen before any cell is written, so a
 * change never sways another cell's vote.
 */
#include "VozudOzev/TextGrid/Words/LoneDashAgreement.hpp"

#include "VozudOzev/Model/Unicode.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace VozudOzev {

namespace {

using Tuning = LoneDashAgreement::Tuning;

bool dash(const std::string& text)
{
    return text == "-" || text == "\u2013" || text == "\u2014" || text == "\u2212";
}

// Specks a small bar is read as: they take a reading, they give none.
bool speck(const std::string& text)
{
    return text == "." || text == "\u00b0" || text == "\u00b7";
}

// A lone dash's cell and the length of its bar: one glyph wider than tall.
struct Dash {
    Cell* cell = nullptr;
    int width = 0;
    bool speck = false;
};

bool level(const WordGlyphs::Glyph& g)
{
    return g.x1 - g.x0 > g.y1 - g.y0;
}

std::vector<Dash> dashesOf(Table& table, const Image& image, double h, const Tuning& t)
{
    std::vector<Dash> out;
    for (Cell& c : table.cells) {
        const std::string text = Unicode::trimmed(c.text);
        if (!c.bbox || !(dash(text) || speck(text)))
            continue;
        // The box widens by around·h on each side (8 px for h = 20) so the bar's ends are inside
        // it.
        const BBox box{c.bbox->x - t.around * h, c.bbox->y, c.bbox->w + 2 * t.around * h, c.bbox->h};
        const std::vector<WordGlyphs::Glyph> glyphs = WordGlyphs::seen(image, box, h, t).glyphs;
        if (glyphs.size() != 1)
            continue;
        // A glyph no wider than tall is looked at again by its core and kept only if that is a
        // single level glyph; the width stays the first pass's.
        if (!level(glyphs[0])) {
            WordGlyphs::Look core = t;
            core.inkShare = t.coreShare;
            const std::vector<WordGlyphs::Glyph> cores = WordGlyphs::seen(image, box, h, core).glyphs;
            if (cores.size() != 1 || !level(cores[0]))
                continue;
        }
        out.push_back({&c, glyphs[0].x1 - glyphs[0].x0, speck(text)});
    }
    return out;
}

}  // namespace

int LoneDashAgreement::agree(Table& table, const Image& image, double h, const Tuning& t)
{
    if (image.empty() || !(h > 0) || !std::isfinite(h))
        return 0;
    const std::vector<Dash> dashes = dashesOf(table, image, h, t);
    std::map<Cell*, std::string> readings;
    for (const Dash& d : dashes) {
        std::map<std::string, int> alike;
        int all = 0;
        for (const Dash& o : dashes)
            if (!o.speck && std::abs(o.width - d.width) <= t.maxWidthDifference) {
                ++alike[std::string(Unicode::trimmed(o.cell->text))];
                ++all;
            }
        for (const auto& [text, count] : alike)
            if (text != Unicode::trimmed(d.cell->text) && count >= t.minAgree && count >= t.minShare * all)
                readings[d.cell] = text;
    }
    for (auto& [cell, text] : readings) {
        cell->text = text;
        // An unset confidence counts as 1 before the cap.
        cell->confidence = std::min(cell->confidence.value_or(1.0), t.confidence);
    }
    return static_cast<int>(readings.size());
}

}  // namespace VozudOzev
