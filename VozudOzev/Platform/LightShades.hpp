#pragma once

#include <cstdint>
#include <vector>

namespace VozudOzev::LightShades {

// Cells, rows and bands filled with a light shade (a tint, a grey) under dark text. Read
// with the page's one threshold the shade lies between the page and the ink: ruling lines
// across a shaded area are no longer thin runs on the page's background and stay, and the
// recogniser reads them into the numbers beside them ("1.886" as "[1.886]", "8192" as
// "gi62" on the same line). Each shade is made the page's background, its ink kept as dark
// against it as it stood against the shade: thresholded locally.
struct Tuning {
    double window = 1.5;       // the local background is the median over this many glyph heights
    int defaultWindow = 15;    // pixels, when the page shows no glyphs to measure
    int floor = 150;           // a shade is at least this light (darker bands keep their light text)
    int step = 16;             // and darker than the page by this much at least
    // A shaded area holding light ink (light text on it) as much as lightShare of its dark
    // ink is left as it is: made the background, the light text would go with the shade.
    double lightShare = 0.5;
    int inkStep = 48;          // a pixel this much darker than its shade is ink
    // Light ink running straight this many windows or more is the page between shaded boxes
    // (a table's cell spacing), no light text: the boxes are judged apart.
    double gapRun = 1;
};

// grey (width * height, row after row, on a light page of grey background) with each light
// shaded area of at least a window across made background, its ink scaled with it. glyph is
// the page's median glyph height in pixels, 0 when unknown. Returns the number of areas made
// background; a page with none is left untouched.
int flatten(std::vector<std::uint8_t>& grey, int width, int height, int background, double glyph,
            const Tuning& tuning);

}  // namespace VozudOzev::LightShades
