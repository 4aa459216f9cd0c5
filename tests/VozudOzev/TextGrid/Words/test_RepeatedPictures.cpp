#include "VozudOzev/TextGrid/Words/RepeatedPictures.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"
#include "Support/ScreenFixtures.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace VozudOzev;
namespace ScreenFixtures = TestSupport::ScreenFixtures;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// A pencil-like outline: a frame with a slanted stroke inside, 14 px square at (x, y).
void pencil(Image& image, int x, int y)
{
    fill(image, x, y, 14, 2, 90);
    fill(image, x, y + 12, 14, 2, 90);
    fill(image, x, y, 2, 14, 90);
    fill(image, x + 12, y, 2, 14, 90);
    for (int k = 0; k < 10; ++k)
        fill(image, x + 2 + k, y + 11 - k, 2, 1, 90);
}

// A quoted thin letter of a code font, 14 px square at (x, y): the quotes and the stem
// are the same in every row, the serifs or dot that make it "i", "I" or "l" are not.
void quotedLetter(Image& image, int x, int y, int letter)
{
    fill(image, x, y, 2, 5, 90);
    fill(image, x + 12, y, 2, 5, 90);
    fill(image, x + 6, y + 4, 2, 10, 90);
    if (letter % 3 == 0)
        fill(image, x + 6, y, 2, 2, 90);  // the dot of an i
    else if (letter % 3 == 1)
        fill(image, x + 4, y + 2, 6, 2, 90);  // the top bar of an I
    else
        fill(image, x + 4, y + 12, 6, 2, 90);  // the foot of an l
}

// Four rows of a name at x 10 and a picture at x 100, 30 px apart; the picture's reading
// and confidence per row.
struct Rows {
    std::vector<std::string> readings;
    double confidence = 0.4;
    bool samePicture = true;
    bool besideWord = false;  // a word a blank before the picture
    bool everyOtherRow = false;  // rows of names only between the pictures' rows
    bool widerBoxes = false;     // every other row's box runs on over blank page
    bool thinLetters = false;    // quoted thin letters that differ by a stroke, not one picture
};

std::vector<OCRLine> rowsOf(const Rows& r, Image& image)
{
    image = plain(160, 260);
    std::vector<OCRLine> lines;
    for (size_t i = 0; i < r.readings.size(); ++i) {
        const int y = 10 + (r.everyOtherRow ? 60 : 30) * static_cast<int>(i);
        if (r.everyOtherRow && i > 0) {
            fill(image, 10, y - 28, 50, 10, 30);
            lines.push_back(line({word("Name", 10, y - 28, 50, 10, 0.95)}, 0.95));
        }
        fill(image, 10, y + 2, 50, 10, 30);
        if (r.thinLetters)
            quotedLetter(image, 100, y, static_cast<int>(i));
        else if (r.samePicture)
            pencil(image, 100, y);
        else
            fill(image, 100, y + static_cast<int>(i) * 3, 14, 3, 90);
        lines.push_back(line({word("Name", 10, y + 2, 50, 10, 0.95)}, 0.95));
        if (r.besideWord) {
            fill(image, 70, y + 2, 25, 10, 30);
            lines.push_back(line({word("Paid", 70, y + 2, 25, 10, 0.95)}, 0.95));
        }
        const double w = r.widerBoxes && i % 2 == 1 ? 22 : 14;
        lines.push_back(line({word(r.readings[i], 100, y, w, 14, r.confidence)}, r.confidence));
    }
    return lines;
}

}  // namespace

TEST(RepeatedPictures, OnePictureReadDifferentlyRowAfterRowIsNoText)
{
    const struct {
        const char* what;
        Rows rows;
        size_t removed;
    } cases[] = {
        {"same picture, readings disagree", {{"o", "g@", "Z2", "g@"}}, 4},
        {"same picture, one reading throughout", {{"2", "2", "2", "2"}}, 0},
        {"readings disagree, boxes of two widths", {{"o", "g@", "Z2", "g@"}, 0.4, true, false, false, true}, 4},
        {"different ink in each row", {{"o", "g@", "Z2", "a"}, 0.4, false}, 0},
        // Little ink in a box of blank: the mean differs little, the strokes outright.
        {"thin letters alike but for a stroke", {{"'i'", "'T'", "1\"", "'i'"}, 0.4, true, false, false, false, true}, 0},
        {"read with confidence", {{"o", "g@", "Z2", "g@"}, 0.9}, 0},
        {"two rows only", {{"o", "g@"}}, 0},
        {"a word a blank before it", {{"o", "g@", "Z2", "g@"}, 0.4, true, true}, 0},
        {"on every other row only", {{"o", "g@", "Z2", "g@"}, 0.4, true, false, true}, 0},
        {"longer than a few letters", {{"Edit", "Edlt", "Editt", "Edit"}}, 0},
        // A column of zeros is the same ink row under row, read "O" now and then.
        {"a digit read now and then as its look-alike", {{"0", "O", "0", "oO"}}, 0},
        {"a ring read as a letter more often than as a digit", {{"O", "o", "O", "0"}}, 4},
        // A word down a column, one row misread: letters, not a picture.
        {"one word read alike in most rows", {{"xid", "xid", "oid", "xid"}}, 0},
        {"letters read alike in only half the rows", {{"ab", "g@", "Z2", "ab"}}, 0},
        {"letters read alike in fewer than half", {{"ab", "g@", "Z2", "o"}}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        std::vector<OCRLine> lines = rowsOf(c.rows, image);
        const size_t before = lines.size();
        const std::vector<BBox> boxes = RepeatedPictures::remove(lines, image, 12);
        EXPECT_EQ(boxes.size(), c.removed);
        EXPECT_EQ(lines.size(), before - c.removed);
        for (const OCRLine& l : lines)
            EXPECT_FALSE(l.words.empty());
    }
}

// A glyph the font draws oddly (a slashed zero) read differently down its column, but
// surely elsewhere on the page, is text; a sure word of other ink elsewhere tells nothing.
TEST(RepeatedPictures, APictureReadSurelyElsewhereIsText)
{
    const struct {
        const char* what;
        bool sameInk;
        double confidence;
        size_t removed;
    } cases[] = {
        {"the same ink read surely in another column", true, 0.95, 0},
        {"the same ink read with doubt there too", true, 0.6, 4},
        {"other ink read surely", false, 0.95, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        std::vector<OCRLine> lines = rowsOf(Rows{{"o", "g@", "Z2", "g@"}}, image);
        if (c.sameInk)
            pencil(image, 135, 10);
        else
            fill(image, 135, 14, 14, 6, 90);
        lines.push_back(line({word("0", 135, 10, 14, 14, c.confidence)}, c.confidence));
        EXPECT_EQ(RepeatedPictures::remove(lines, image, 12).size(), c.removed);
    }
}

// A dark page's edit and delete buttons under "Actions", read as "o h", "g@ 1%", "Z2 ñũ".
// The column stays, with its header and nothing under it.
TEST(RepeatedPictures, ActionButtonsOfADarkPageLeaveTheirColumnEmpty)
{
    const Image image = ScreenFixtures::image("web-action-icons");
    std::vector<std::string> notes;
    const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines("web-action-icons"), image, notes);
    ASSERT_TRUE(t);
    const auto grid = t->grid();
    ASSERT_EQ(grid.size(), 6u);
    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(grid[0][2], "Actions");
    EXPECT_EQ(grid[2][1], "34*");
    for (size_t r = 1; r < grid.size(); ++r)
        EXPECT_EQ(grid[r][2], "") << "row " << r;
}

// Edit and delete buttons of dark pages whose reading gives no set of junk to tell them by.
TEST(RepeatedPictures, ButtonsBesideButtonsAndBoxesOverBlankPage)
{
    const struct {
        const char* fixture;
        size_t rows, cols;
        std::string header;  // over the last column, the buttons'
    } cases[] = {
        // The pencil read "2" on every row, beside a bin read differently each time.
        // (gen_apps.py case web04 under seed 60704: genreps.py --reps 53 --kinds web04, from x 360)
        {"web-action-icons-read-alike", 7, 4, "Actions"},
        // The pencil's box runs on over the blank page to within a word space of the bin.
        // (gen_apps.py case web04 under seed 58704: genreps.py --reps 51 --kinds web04, from x 300)
        {"web-action-icon-box-over-blank", 7, 4, "Actions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Image image =
            ScreenFixtures::image(c.fixture);
        std::vector<std::string> notes;
        const std::optional<Table> t = ScreenTableRecognizer::build(ScreenFixtures::lines(c.fixture), image, notes);
        ASSERT_TRUE(t);
        const auto grid = t->grid();
        ASSERT_EQ(grid.size(), c.rows);
        ASSERT_EQ(grid[0].size(), c.cols);
        EXPECT_EQ(grid[0][c.cols - 1], c.header);
        for (size_t r = 1; r < grid.size(); ++r)
            EXPECT_EQ(grid[r][c.cols - 1], "") << "row " << r;
    }
}

namespace {

void paint(Image& image, int x, int y, int w, int h, std::array<std::uint8_t, 3> colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            std::copy(colour.begin(), colour.end(), image.pixel(xx, yy));
}

}  // namespace

// A grey file icon before each row's blue link, read as "D" joined to the link: a picture
// leading text of another colour, the same on every row, is no text however alike it reads.
// A letter as tall as the text, in the ink other words are drawn in ("T const &"), is text.
TEST(RepeatedPictures, AnIconLeadingTextOfAnotherColourIsNoText)
{
    constexpr std::array<std::uint8_t, 3> grey{140, 148, 158};
    constexpr std::array<std::uint8_t, 3> blue{60, 120, 250};
    constexpr std::array<std::uint8_t, 3> black{20, 20, 20};
    const struct {
        const char* what;
        std::array<std::uint8_t, 3> icon;
        int rows;
        bool wordBefore;
        int iconHeight;
        bool inkElsewhere;  // a word of the icon's ink in a column of its own
        size_t removed;
    } cases[] = {
        {"grey icon before blue links", grey, 4, false, 20, false, 4},
        {"drawn in the links' colour", blue, 4, false, 20, false, 0},
        {"two rows only", grey, 2, false, 20, false, 0},
        {"inside a phrase", grey, 4, true, 20, false, 0},
        {"taller than the text, its ink also a word's", grey, 4, false, 20, true, 4},
        {"as tall as the text, an ink of its own", grey, 4, false, 14, false, 4},
        {"a letter as tall as the text, in the ink of other words", black, 4, false, 14, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(240, 200, 250);
        std::vector<OCRLine> lines;
        for (int i = 0; i < c.rows; ++i) {
            const int y = 10 + 40 * i;
            const int top = y + 20 - c.iconHeight;
            // A page outline: a frame two pixels thick.
            paint(image, 40, top, 16, 2, c.icon);
            paint(image, 40, y + 18, 16, 2, c.icon);
            paint(image, 40, top, 2, c.iconHeight, c.icon);
            paint(image, 54, top, 2, c.iconHeight, c.icon);
            for (int x = 64; x < 124; x += 10)
                paint(image, x, y + 3, 4, 14, blue);  // the link's letters
            std::vector<OCRWord> words{word("D", 40, top, 16, c.iconHeight, 0.9), word("SKU-1", 64, y + 3, 60, 14, 0.9)};
            if (c.wordBefore) {
                paint(image, 10, y + 3, 4, 14, blue);
                paint(image, 20, y + 3, 4, 14, blue);
                words.insert(words.begin(), word("Ref", 10, y + 3, 24, 14, 0.9));
            }
            if (c.inkElsewhere) {
                for (int x = 170; x < 220; x += 10)
                    paint(image, x, y + 3, 4, 14, c.icon);
                words.push_back(word("Notes", 170, y + 3, 50, 14, 0.9));
            }
            lines.push_back(line(words, 0.9));
        }
        const std::vector<BBox> boxes = RepeatedPictures::remove(lines, image, 14);
        EXPECT_EQ(boxes.size(), c.removed);
        for (const OCRLine& l : lines)
            EXPECT_TRUE(std::any_of(l.words.begin(), l.words.end(), [](const OCRWord& w) { return w.text == "SKU-1"; }));
    }
}
