#include "VozudOzev/TextGrid/Words/TintedBackground.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

void paint(Image& image, int x0, int y0, int w, int h, std::array<std::uint8_t, 3> c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            std::copy(c.begin(), c.end(), image.pixel(x, y));
}

}  // namespace

// A report's stub column filled orange, dark letters on it and on the white page: the tint
// is found, and flattened both backgrounds are white while the letters stay dark.
TEST(TintedBackground, ALightTintAndThePageBothTurnWhiteTheLettersStay)
{
    Image image = TestSupport::Canvas::plain(100, 60);
    paint(image, 0, 0, 40, 60, {250, 200, 150});  // the tinted column
    paint(image, 10, 20, 3, 10, {40, 30, 20});     // a letter on it
    paint(image, 60, 20, 3, 10, {20, 20, 20});     // a letter on the page
    const TintedBackground::Settings settings;
    const auto tint = TintedBackground::tintOf(image, settings);
    ASSERT_TRUE(tint);
    EXPECT_NEAR((*tint)[0], 250, 8);
    EXPECT_NEAR((*tint)[2], 150, 8);
    EXPECT_EQ(TintedBackground::extentOf(image, *tint, settings), (std::array<int, 4>{0, 0, 40, 60}));
    const Image flat = TintedBackground::flattened(image, *tint, settings);
    EXPECT_EQ(flat.pixel(5, 5)[0], 255);
    EXPECT_EQ(flat.pixel(80, 5)[0], 255);
    EXPECT_LT(flat.pixel(11, 25)[0], 80);
    EXPECT_LT(flat.pixel(61, 25)[0], 80);

    // Grey and white only, or a tint on a few pixels: nothing to read again.
    Image grey = TestSupport::Canvas::plain(100, 60);
    paint(grey, 0, 0, 40, 60, {200, 200, 200});
    EXPECT_FALSE(TintedBackground::tintOf(grey, settings));
    Image speck = TestSupport::Canvas::plain(100, 60);
    paint(speck, 0, 0, 4, 4, {250, 200, 150});
    EXPECT_FALSE(TintedBackground::tintOf(speck, settings));
}
