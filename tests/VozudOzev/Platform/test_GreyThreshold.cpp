#include "VozudOzev/Platform/GreyThreshold.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;

namespace {

GreyThreshold::Histogram histogramOf(const std::vector<std::pair<int, std::int64_t>>& counts)
{
    GreyThreshold::Histogram h{};
    for (const auto& [level, count] : counts)
        h[level] += count;
    return h;
}

}  // namespace

TEST(GreyThreshold, PartsInkFromBackground)
{
    struct Case {
        std::string name;
        GreyThreshold::Histogram histogram;
        GreyThreshold expected;
    };
    const std::vector<Case> cases{
        // Two levels: parted at the lower one, the ink the fewer.
        {"dark ink on white", histogramOf({{20, 100}, {255, 900}}), {20, true}},
        {"white ink on dark", histogramOf({{20, 900}, {255, 100}}), {20, false}},
        {"one level has no split", histogramOf({{255, 1000}}), {-1, false}},
        // Antialiased edges between: the split falls between the two crowds.
        {"grey edges", histogramOf({{10, 300}, {60, 50}, {200, 50}, {250, 3000}}), {60, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GreyThreshold::of(c.histogram), c.expected) << c.name;
}

TEST(GreyThreshold, FillerBringsABandToThePagesSplit)
{
    // Ink, antialiased edges at every level between, and background; the bands hold other
    // shares of ink and background than their page.
    auto withEdges = [](std::int64_t ink, std::int64_t background) {
        GreyThreshold::Histogram h = histogramOf({{10, ink}, {250, background}});
        for (int level = 30; level < 250; level += 10)
            h[level] += 200;
        return h;
    };
    const GreyThreshold wanted = GreyThreshold::of(withEdges(3000, 30000));
    struct Case {
        std::string name;
        GreyThreshold::Histogram band;
        bool lighter;  // filled with a light grey rather than the background
    };
    const std::vector<Case> cases{
        {"little background: parted lower", withEdges(3000, 8000), false},
        {"little ink: parted higher", withEdges(1000, 30000), true},
    };
    for (const Case& c : cases) {
        EXPECT_NE(GreyThreshold::of(c.band), wanted) << c.name;
        const GreyThreshold::Filler filler = GreyThreshold::fillerToMatch(c.band, wanted, 250, 100, 1000);
        ASSERT_GT(filler.rows, 0) << c.name;
        GreyThreshold::Histogram filled = c.band;
        filled[filler.level] += 100 * filler.rows;
        EXPECT_EQ(GreyThreshold::of(filled), wanted) << c.name;
        // Whatever fills is parted as background.
        EXPECT_GT(filler.level, wanted.level) << c.name;
        EXPECT_EQ(filler.level < 250, c.lighter) << c.name;
    }
    EXPECT_EQ(GreyThreshold::fillerToMatch(withEdges(3000, 30000), wanted, 250, 100, 1000).rows, 0);
}
