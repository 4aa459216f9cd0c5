/*
 * Checks that forRowStripes passes half-open bands [begin, end) to its callback so that every row
 * is covered exactly once, no band is empty, and there are at most max(1, stripes) bands.
 */
#include "Kestrow/Capture/RowStripes.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Kestrow;

// Every row is worked on exactly once, whatever the split, a band per call.
TEST(RowStripes, EveryRowOnceInWholeBands) {
    const struct {
        int rows;
        int stripes;
    } cases[] = {{0, 4}, {1, 4}, {3, 4}, {1800, 4}, {1801, 3}, {10, 1}, {10, 0}, {5, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.stripes << " stripes");
        // Atomic counters keep the tally sound even if bands run on several threads at once.
        std::vector<std::atomic<int>> seen(std::size_t(c.rows));
        std::atomic<int> bands{0};
        forRowStripes(c.rows, c.stripes, [&](int begin, int end) {
            EXPECT_LE(0, begin);
            EXPECT_LT(begin, end);
            EXPECT_LE(end, c.rows);
            ++bands;
            for (int y = begin; y < end; ++y) ++seen[std::size_t(y)];
        });
        for (int y = 0; y < c.rows; ++y) EXPECT_EQ(seen[std::size_t(y)], 1) << "row " << y;
        // With zero stripes, as in {10, 0}, one band must still cover all ten rows.
        EXPECT_LE(bands, std::max(1, c.stripes));
    }
}
