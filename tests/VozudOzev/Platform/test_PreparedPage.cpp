#include "VozudOzev/Platform/PreparedPage.hpp"

#include "Support/Canvas.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// A page with a pale rule and, above it, the tops of a run of small glyphs: dark where a
// glyph is, pale where two glyphs join (as small text enlarged runs together); at its left a
// column rule paled at each row's edge, as rows filled with a tint break it.
Image ruleUnderJoinedGlyphs()
{
    Image image = plain(300, 60);
    fill(image, 10, 50, 280, 1, 200);
    fill(image, 4, 0, 1, 60, 0);
    for (int y = 8; y < 60; y += 10)
        fill(image, 4, y, 1, 3, 225);
    for (int x = 10; x < 280; x += 9) {
        fill(image, x, 20, 6, 2, 40);
        fill(image, x + 6, 20, 3, 2, 225);
    }
    return image;
}

std::uint8_t greyAt(const PreparedPage& page, int x, int y)
{
    return page.grey[static_cast<size_t>(y) * page.width + x];
}

}  // namespace

// A long even run is a rule and goes; a run as long along a line that is dark and pale by
// turns is glyphs run together and stays. Read as rules, the tops of small digits went and "425000000" read
// as "4252z5zsv".
TEST(PreparedPage, PaintsOutEvenRulesNotGlyphsRunTogether)
{
    TesseractRecognizer::Tuning tuning;
    tuning.targetGlyphHeight = 0;  // read as it is: the runs as drawn
    const PreparedPage page = PreparedPage::prepare(ruleUnderJoinedGlyphs(), tuning);
    ASSERT_EQ(page.width, 300);
    EXPECT_EQ(greyAt(page, 150, 50), 255) << "the pale rule is painted out";
    EXPECT_EQ(greyAt(page, 4, 30), 255) << "and the column rule";
    EXPECT_EQ(greyAt(page, 19, 20), 40) << "the glyph tops stay";
    EXPECT_EQ(greyAt(page, 25, 20), 225);

    tuning.ruleEvenness = 0;  // any long thin run: the glyph tops go with the rule
    const PreparedPage any = PreparedPage::prepare(ruleUnderJoinedGlyphs(), tuning);
    EXPECT_EQ(greyAt(any, 150, 50), 255);
    EXPECT_EQ(greyAt(any, 19, 20), 255);
}

// A ruled grid whose body cells are filled with a light tint: read against the white page
// the tint was ink, the rules across it were no thin runs and stayed, and the recogniser read
// them into the numbers beside them. Made background first (the tinted cells' re-read), the
// tint leaves the rules thin.
TEST(PreparedPage, RulesAcrossTintedCellsArePaintedOut)
{
    Image image = plain(300, 160);
    fill(image, 0, 20, 300, 60, 196);  // the tinted rows
    fill(image, 150, 0, 1, 160, 84);   // a column rule down the table
    fill(image, 0, 50, 300, 1, 84);    // a row rule across the tint
    for (int x = 20; x < 130; x += 12)
        fill(image, x, 28, 2, 10, 0);  // strokes of letters on the tint
    TesseractRecognizer::Tuning tuning;
    tuning.targetGlyphHeight = 0;
    tuning.flattenShades = true;
    const PreparedPage page = PreparedPage::prepare(image, tuning);
    EXPECT_EQ(greyAt(page, 60, 25), 255) << "the tint";
    EXPECT_EQ(greyAt(page, 150, 35), 255) << "the column rule across the tint";
    EXPECT_EQ(greyAt(page, 60, 50), 255) << "the row rule";
    EXPECT_EQ(greyAt(page, 20, 30), 0) << "the letters stay";

    tuning.flattenShades = false;  // the page's one background: the rules stay
    tuning.shadedShare = 0;
    const PreparedPage one = PreparedPage::prepare(image, tuning);
    EXPECT_LT(greyAt(one, 150, 35), 128);
}

// A report table whose grey header and total rows cover more of the capture than its white
// and pale body cells: taken for the page, the grey made every white cell ink, the rules
// through the body stayed, and the body's numbers read as "5970164" and "jä@(ö56%⁄j". The
// white is the paper, and the grey a shade made background.
TEST(PreparedPage, GreyHeaderOutweighingTheBodyIsNoPaper)
{
    Image image = plain(300, 160);
    fill(image, 0, 0, 300, 50, 179);     // header rows
    fill(image, 0, 130, 300, 30, 179);   // total row
    fill(image, 0, 50, 300, 25, 243);    // a pale body row
    fill(image, 0, 50, 300, 1, 0);       // the rule under the header
    fill(image, 0, 100, 300, 1, 0);      // a row rule through the white body
    for (int x = 20; x < 130; x += 12) {
        fill(image, x, 105, 2, 10, 0);   // letters in a white body row
        fill(image, x, 20, 2, 10, 0);    // and on the grey
    }
    TesseractRecognizer::Tuning tuning;
    tuning.targetGlyphHeight = 0;
    const PreparedPage page = PreparedPage::prepare(image, tuning);
    EXPECT_EQ(page.background, 255);
    EXPECT_EQ(greyAt(page, 200, 100), 255) << "the body's row rule";
    EXPECT_EQ(greyAt(page, 200, 10), 255) << "the grey made background";
    EXPECT_EQ(greyAt(page, 20, 110), 0) << "the letters stay";
    EXPECT_LT(greyAt(page, 20, 25), 128);

    tuning.paperShare = 0;  // the commonest shade is the page: the body's rule stays
    const PreparedPage grey = PreparedPage::prepare(image, tuning);
    EXPECT_EQ(grey.background, 179);
    EXPECT_LT(greyAt(grey, 200, 100), 128);
}
