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
// stem as tall as the ascenders, 'S' a stem as tall as the capitals, 'F' that stem with a
// flag at its top on the left, 'C' a capital, 'E' one drawn as its stem and bars, 'O' a one
// with its foot, too wide for a stem, 'k' a letter with an ascender, 'h' one drawn as its
// stem and a leg, 'b' that of a bold face, 'x' a small letter; 't' and 's' the stems of small type, 10 and 8 px.
OCRWord drawn(Image& image, int y, const std::string& text, const std::string& shapes)
{
    int x = 10;
    for (char s : shapes) {
        const int tall = s == 'T' || s == 'k' || s == 'h' || s == 'b' ? h : s == 'x' ? 11 : s == 't' ? 10 : s == 's' ? 8 : 17;
        const bool flag = s == 'F';
        const bool foot = s == 'O';
        const int w = s == 'T' || s == 'S' || s == 't' || s == 's' || flag ? 3 : 9;
        x += flag ? 3 : 0;
        if (s == 'E' || s == 'h' || s == 'b') {
            fill(image, x, y + h - tall, s == 'b' ? 5 : 3, tall, 20);
            if (s == 'E') {
                fill(image, x, y + h - tall, 9, 2, 20);
                fill(image, x, y + h - 2, 9, 2, 20);
            } else {
                fill(image, x, y + h - 11, 9, 2, 20);
                fill(image, x + 6, y + h - 11, 3, 11, 20);
            }
            x += 13;
            continue;
        }
        if (foot) {
            fill(image, x + 4, y + h - tall, 3, tall, 20);
            fill(image, x - 1, y + h - 2, 11, 2, 20);
            x += 1;
        } else {
            fill(image, x, y + h - tall, w, tall, 20);
        }
        if (flag)
            fill(image, x - 3, y + h - tall, 3, 2, 20);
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
        {"a letter's stem read as a one where the page's ones are too wide for stems",
         {{"717", "COC", "717"}, {"717", "COC", "717"}, smalls, smalls, {"n1a", "xTx", "nla"}}},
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

// Where no sure stem is drawn like it, a stem its neighbours leave open is read by its height:
// the page's capitals ("E", "T") and ascenders ("h", "k") stand at two heights; a face setting
// both at one, a page without ascenders, ascenders of heavier strokes (another face) and a
// stem with a one's flag change nothing.
TEST(StemLetters, AnOpenStemIsReadByTheHeightItStandsAt)
{
    const Drawn capitals{"THE", "EEE", "THE"}, ascenders{"hkh", "hhh", "hkh"};
    // The drawn capitals stand 17 px, the ascenders 20: farther apart than most faces set them.
    const struct {
        const char* what;
        std::vector<Drawn> words;
        double maxGapShare = 0.2;
    } cases[] = {
        {"a capital's stem read as a small l", {capitals, ascenders, {"Treelter", "ExxxSxxx", "TreeIter"}}},
        {"an ascender's stem read as a capital", {capitals, ascenders, {"xmITextReader", "xxTExxxExxxxx", "xmlTextReader"}}},
        {"no ascender on the page", {capitals, capitals, {"Treelter", "ExxxSxxx", "Treelter"}}},
        {"capitals and ascenders as tall", {capitals, {"hkh", "EEE", "hkh"}, {"Treelter", "ExxxSxxx", "Treelter"}}},
        {"capitals and ascenders of a bolder face", {capitals, {"hkh", "bbb", "hkh"}, {"Treelter", "ExxxSxxx", "Treelter"}}},
        {"ascenders too far over the capitals: two faces", {capitals, ascenders, {"Treelter", "ExxxSxxx", "Treelter"}}, 0.1},
        {"a stem with a one's flag", {capitals, ascenders, {"psl", "xxF", "psl"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = plain(260, 40 * static_cast<int>(c.words.size()) + 20);
        std::vector<OCRLine> lines;
        for (size_t i = 0; i < c.words.size(); ++i)
            lines.push_back(line({drawn(image, 20 + 40 * static_cast<int>(i), c.words[i].text, c.words[i].shapes)}));
        std::vector<BBox> changed;
        StemLetters::Tuning tuning;
        tuning.maxGapShare = c.maxGapShare;
        StemLetters::read(lines, image, h, changed, tuning);
        const Drawn& last = c.words.back();
        EXPECT_EQ(lines.back().words[0].text, last.want);
        EXPECT_EQ(lines.back().words[0].rewritten, last.want != last.text);
        EXPECT_EQ(changed.size(), last.want != last.text ? 1U : 0U);
    }
}
