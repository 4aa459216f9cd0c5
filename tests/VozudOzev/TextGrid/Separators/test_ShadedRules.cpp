#include "VozudOzev/TextGrid/Separators/ShadedRules.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

TEST(ShadedRules, RulesAlongAndAcrossShadingFoundEdgesOfShadingNot)
{
    // A printed table: a shaded name column (grey 224) and a faintly shaded body (243),
    // a 2 px rule between them and a 1 px rule inside the body; the shading's own edge at
    // 300 (body to white page) is a step, no rule.
    Image image = plain(320, 120);
    fill(image, 10, 10, 134, 100, 224);
    fill(image, 146, 10, 154, 100, 243);
    fill(image, 144, 10, 2, 100, 0);
    fill(image, 230, 10, 1, 100, 60);
    // A letter stroke in the body, short of the rules' height.
    fill(image, 180, 40, 2, 12, 0);
    const std::vector<double> xs = ShadedRules().vertical(image, BBox{10, 10, 300, 100});
    EXPECT_EQ(xs, (std::vector<double>{144.5, 230}));
}

TEST(ShadedRules, BarsThickerThanARuleAndEmptyImagesGiveNone)
{
    Image image = plain(100, 60);
    fill(image, 40, 0, 12, 60, 0);
    EXPECT_TRUE(ShadedRules().vertical(image, BBox{0, 0, 100, 60}).empty());
    EXPECT_TRUE(ShadedRules().vertical(Image{}, BBox{0, 0, 100, 60}).empty());
}
