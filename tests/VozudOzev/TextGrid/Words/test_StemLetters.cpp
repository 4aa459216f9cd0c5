#include "VozudOzev/TextGrid/Words/StemLetters.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

constexpr int h = 20;  // the text height: the ascenders' stems

// A word read as `text` drawn on the baseline y + h as `shapes` says, one shape a glyph: 'T' a
// stem as tall as the ascenders, 'S' a stem as tall as the capitals, 'C' a capital, 'x' a
// small letter; 't' and 's' the stems of small type, 10 and 8 px.
OCRWord drawn(Image& image, int y, const std::string& text, const std::string& shapes)
{
    int x = 10;
    for (char s : shapes) {
        const int tall = s == 'T' ? h : s == 'x' ? 11 : s == 't' ? 10 : s == 's' ? 8 : 17;
        const int w = s == 'T' || s == 'S' || s == 't' || s == 's' ? 3 : 9;
        fill(image, x, y + h - tall, w, tall, 20);
        x += w + 4;
    }
    return word(text, 10, y, x - 14, h);
}

struct Drawn {
    std::string text, shapes, want;
};

}  // namespace

TEST(StemLetters, NeighboursLeaveNoDoubtOnlyInPlainCases)
{
    const struct {
        std::u32string text;
        size_t at;
        char32_t want;
    } cases[] = {
        {U"XIC", 1, U'I'},  {U"INSERT", 0, U'I'}, {U"value", 2, U'l'},   {U"global", 1, U'l'},
        {U"log", 0, U'l'},  {U"179", 0, U'1'},    {U"A1", 1, 0},       {U"Transactionld", 11, 0},
        {U"In", 0, 0},      {U"sha1", 3, 0},      {U"patl", 3, 0},     {U"GIcon", 1, 0},     {U"Devicelnfo", 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.at));
        EXPECT_EQ(StemLetters::sureByNeighbours(c.text, c.at), c.want);
    }
}

// A stem is read as the sure stems drawn like it where the page draws those of its own
// reading otherwise; faces drawing the two alike, or pages showing one kind only, change
// nothing.
TEST(StemLetters, AStemIsReadAsTheSureStemsDrawnLikeIt)
{
    const Drawn capitals{"XIX", "CSC", "XIX"}, smalls{"ala", "xTx", "ala"}, ones{"717", "CSC", "717"};
    const Drawn smallOnes{"717", "CsC", "717"}, smallLs{"ala", "xtx", "ala"};
    const struct {
        const char* what;
        std::vector<Drawn> words;
    } cases[] = {
        {"a capital's stem read as a small l", {capitals, capitals, smalls, smalls, {"nln", "xSx", "nIn"}}},
        {"an ascender's stem read as a capital", {capitals, capitals, smalls, smalls, {"Inn", "Txx", "lnn"}}},
        {"no small l on the page", {capitals, capitals, {"nln", "xSx", "nln"}}},
        {"its own neighbours sure of its reading", {capitals, capitals, smalls, smalls, {"XIX", "CTC", "XIX"}}},
        {"a letter's stem drawn like the page's ones", {ones, ones, smalls, smalls, {"nln", "xSx", "n1n"}}},
        {"small type: a one's flag is too few pixels", {smallOnes, smallOnes, smallLs, smallLs, {"nln", "xsx", "nln"}}},
        {"a face drawing both alike",
         {capitals, capitals, {"ala", "xSx", "ala"}, {"ala", "xSx", "ala"}, {"nln", "xSx", "nln"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(160, 40 * static_cast<int>(c.words.size()) + 20);
        std::vector<OCRLine> lines;
        for (size_t i = 0; i < c.words.size(); ++i)
            lines.push_back(line({drawn(image, 20 + 40 * static_cast<int>(i), c.words[i].text, c.words[i].shapes)}));
        std::vector<BBox> changed;
        const int n = StemLetters::read(lines, image, h, changed, {});
        int rewritten = 0;
        for (size_t i = 0; i < c.words.size(); ++i) {
            const OCRWord& w = lines[i].words[0];
            EXPECT_EQ(w.text, c.words[i].want) << i;
            EXPECT_EQ(w.rewritten, c.words[i].want != c.words[i].text) << i;
            rewritten += c.words[i].want != c.words[i].text ? 1 : 0;
        }
        EXPECT_EQ(n, rewritten);
        EXPECT_EQ(changed.size(), static_cast<size_t>(rewritten));
    }
}
