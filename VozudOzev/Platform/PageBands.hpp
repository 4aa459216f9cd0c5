#pragma once

#include <cstdint>
#include <vector>

namespace VozudOzev {

struct PreparedPage;

// A tall page is read as bands side by side, each on a recogniser of its own, and the bands'
// words joined into one reading.
namespace PageBands {

// Rows [top, bottom) of a prepared page read by one recogniser.
struct Band {
    int top = 0;
    int bottom = 0;

    bool operator==(const Band&) const = default;
};

// Where a page may be cut: only through rows blank across its whole width (ruling lines are
// painted out by then), in the middle of a blank run tall enough that no mark stacked over
// a letter is parted from it. Each band holds enough text rows for the recogniser's own
// estimates of the text's size and spacing to stand as they would on the whole page.
struct Tuning {
    int maxBands = 4;              // recognisers one page's reading holds at once
    // Text rows (runs of inked rows) a band holds at least. Fewer made the recogniser's own
    // estimates per band differ from the whole page's often enough to lose words.
    int minRowsPerBand = 16;
    double minBandPixels = 300'000;  // a band is at least this large (prepared pixels)
    double minGapShare = 0.15;     // a cut's blank run, in median text-row heights
    int minGapRows = 4;            // ... and at least this many rows
    int inkContrast = 24;          // grey levels from the background that count as ink
    // A text row is at least this many rows tall: the page is enlarged until its glyphs are
    // about 20 rows tall, so shorter runs are marks, dots or hairlines.
    int minRowHeight = 10;
    // Background rows put under a band to part its grey where the whole page's is parted
    // (GreyThreshold), at most this share of its own rows.
    double maxBlankShare = 1;
    // Pages enlarged more than this for reading (low-resolution text) are read whole: their
    // blurred glyphs leave the recogniser's estimates of size and spacing the least settled.
    double maxScale = 2.4;
};

// The page's bands in order, covering all its rows; one band (the whole page) when it is too
// small to part or shows no safe cut. Chosen from the page alone, never from the processors
// at hand, so a page reads the same on one core as on many.
std::vector<Band> of(const std::vector<std::uint8_t>& grey, int width, int height, int background,
                         const Tuning& tuning);

// The bands of a prepared page: the page whole when it was enlarged more than maxScale.
std::vector<Band> of(const PreparedPage& page, const Tuning& tuning);

}  // namespace PageBands

}  // namespace VozudOzev
