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
    // Recognisers one page's reading holds at once; 1 reads every page whole. Whole by
    // default: on the development sets, tall pages read in up to four bands of 16 rows or
    // more gave 8-23 % less wall time with cores free, but the recogniser's estimates per band
    // still read a word or letter otherwise on two of the five pages tall enough (one gained
    // two cells, two lost one each), a loss on screenshots of web pages.
    int maxBands = 1;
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
