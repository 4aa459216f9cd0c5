/*
 * Runs NumericCheck::apply over fixture columns whose ink NumberFixtures draws, with the readings
 * chosen per test. Each test checks which texts apply keeps, which cells it flags and how often it
 * reads a crop again. apply compares the column's shapes, looks at the ink under each box, and
 * calls a reader for a second reading of a box. A cell counts as flagged when its confidence falls
 * below 0.8, and the reader used by run() counts its calls. The last test swaps the reader for a
 * TextOCR with a scripted recogniser to inspect the requests it gets.
 */
#include "Support/NumberFixtures.hpp"
#include "Support/ScriptedRecognizer.hpp"

#include "VozudOzev/Repair/NumericCheck.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace VozudOzev;
using namespace TestSupport;

namespace {

// Holds what one run of the check leaves behind, with one entry per table cell in table order.
struct Outcome {
    std::vector<std::string> texts;
    std::vector<bool> flagged;  // confidence capped below the trust threshold
    int rereads = 0;
};

// Runs the check over one fixture column read as `readings`; a second reading of row r
// gives `second[r]` (nothing when absent).
Outcome run(const std::string& fixture, const std::vector<std::string>& readings,
            const std::map<int, std::string>& second)
{
    const NumberFixtures::Column column = NumberFixtures::column(fixture);
    Table table = NumberFixtures::tableOf(column, readings);
    Outcome out;
    // The reader answers only when asked for exactly a fixture row's box and a second reading is
    // scripted for that row. Any other box, or an unscripted row, gets nothing but is still
    // counted.
    NumericCheck::apply(table, column.image, [&](const BBox& box) -> std::optional<std::string> {
        ++out.rereads;
        for (size_t r = 0; r < column.boxes.size(); ++r)
            if (column.boxes[r] == box && second.count(int(r)))
                return second.at(int(r));
        return std::nullopt;
    });
    for (const Cell& c : table.cells) {
        out.texts.push_back(c.text);
        // A cell with no confidence counts as unflagged.
        out.flagged.push_back(c.confidence.value_or(1) < 0.8);
    }
    return out;
}

}  // namespace

TEST(NumericCheck, LostOrInventedMarksAreReadAgainAndAlwaysFlagged)
{
    // As the cases show, a second reading is taken only when it keeps the digits and fits the
    // column, as "48,20" does for "4820". A reading with other digits ("16.88"), or one that drops
    // a negative's brackets, is refused. A taken reading is still flagged, and so is a doubted
    // cell with no usable second reading, whose text stays. A blank the page shows before a sign
    // is kept even when the second reading drops it.
    const struct {
        const char* name;
        const char* fixture;
        std::vector<std::string> readings;
        // Second readings are keyed by row index, and a row missing here reads as nothing.
        std::map<int, std::string> second;
        std::vector<std::string> want;
        std::vector<bool> flagged;
    } cases[] = {
        {"lost comma, second reading has it", "comma", {"37,11", "12,50", "3,99", "4820"}, {{3, "48,20"}},
         {"37,11", "12,50", "3,99", "48,20"}, {false, false, false, true}},
        {"lost comma, second reading neither: kept, flagged", "comma", {"3711", "12,50", "3,99", "48,20"},
         {{0, "3711"}}, {"3711", "12,50", "3,99", "48,20"}, {true, false, false, false}},
        {"small font", "comma-small", {"37,11", "1250", "3,99", "48,20"}, {{1, "12,50"}},
         {"37,11", "12,50", "3,99", "48,20"}, {false, true, false, false}},
        {"lost point, second reading with other digits: kept", "point", {"87.12", "5.40", "1608", "2.75"},
         {{2, "16.88"}}, {"87.12", "5.40", "1608", "2.75"}, {false, false, true, false}},
        {"separator moved", "point", {"87.12", "5.40", "1.608", "2.75"}, {},
         {"87.12", "5.40", "1.608", "2.75"}, {false, false, true, false}},
        {"lost comma and euro sign", "euro", {"2,19 \u20AC", "6.127,86 \u20AC", "1400\u20AC", "1,05 \u20AC"},
         {{2, "14,00 \u20AC"}}, {"2,19 \u20AC", "6.127,86 \u20AC", "14,00 \u20AC", "1,05 \u20AC"},
         {false, false, true, false}},
        {"second reading loses the blank before the sign: the page's blank stays", "euro",
         {"2,19 \u20AC", "6.127,86 \u20AC", "1400 \u20AC", "1,05 \u20AC"}, {{2, "14,00\u20AC"}},
         {"2,19 \u20AC", "6.127,86 \u20AC", "14,00 \u20AC", "1,05 \u20AC"}, {false, false, true, false}},
        {"yen read as a digit", "yen", {"4389", "\u00A51,630", "\u00A5250", "\u00A512"}, {{0, "\u00A5389"}},
         {"\u00A5389", "\u00A51,630", "\u00A5250", "\u00A512"}, {true, false, false, false}},
        {"yen read as a four in every row", "yen", {"4389", "41,630", "4250", "412"},
         {{0, "\u00A5389"}, {2, "\u00A5250"}}, {"\u00A5389", "41,630", "\u00A5250", "412"}, {true, true, true, true}},
        {"yen dropped, not read again: flagged", "yen", {"\u00A5389", "1,630", "\u00A5250", "\u00A512"}, {},
         {"\u00A5389", "1,630", "\u00A5250", "\u00A512"}, {false, true, false, false}},
        {"lost group in brackets", "brackets", {"(1042)", "2,310", "(88)", "1,507"}, {{0, "(1,042)"}},
         {"(1,042)", "2,310", "(88)", "1,507"}, {true, false, false, false}},
        {"second reading loses the brackets of a negative amount: kept, flagged", "brackets",
         {"(1042)", "2,310", "(88)", "1,507"}, {{0, "1,042"}}, {"(1042)", "2,310", "(88)", "1,507"},
         {true, false, false, false}},
        {"lost minus sign, second reading has it", "minus", {"-4.20", "3.10", "12.00", "0.50"}, {{2, "-12.00"}},
         {"-4.20", "3.10", "-12.00", "0.50"}, {false, false, true, false}},
        {"minus touching its digit in small print, read again", "minus-small", {"4%", "12%", "-40%", "7%"},
         {{0, "-4%"}}, {"-4%", "12%", "-40%", "7%"}, {true, false, false, false}},
        {"minus touching its digit, second reading without it: kept, flagged", "minus-small",
         {"-4%", "12%", "40%", "7%"}, {{2, "40%"}}, {"-4%", "12%", "40%", "7%"}, {false, false, true, false}},
        {"thin space lost in reading, second reading has it", "thin-space", {"1000", "12 500", "7 250", "3 400 000"},
         {{0, "1 000"}}, {"1 000", "12 500", "7 250", "3 400 000"}, {true, false, false, false}},
        {"thin space lost, second reading neither: kept, flagged", "thin-space", {"1 000", "12500", "7 250", "3 400 000"},
         {{1, "12500"}}, {"1 000", "12500", "7 250", "3 400 000"}, {false, true, false, false}},
        {"blank invented between digits, second reading without it", "no-space", {"1000", "2134", "12 11", "51120"},
         {{2, "1211"}}, {"1000", "2134", "1211", "51120"}, {false, false, true, false}},
        {"blank read before a percent sign drawn close, second reading without it", "minus-small",
         {"-4%", "12 %", "-40%", "7%"}, {{1, "12%"}}, {"-4%", "12%", "-40%", "7%"}, {false, true, false, false}},
        {"a number read as letters shaped like digits, read again with digits", "no-space",
         {"1000", "2134", "l2II", "51120"}, {{2, "1211"}}, {"1000", "2134", "1211", "51120"}, {false, false, true, false}},
        {"letters shaped like digits read again as letters: kept, flagged", "no-space", {"1000", "2134", "Il", "51120"},
         {{2, "Il"}}, {"1000", "2134", "Il", "51120"}, {false, false, true, false}},
        {"letters among two numbers only are no doubt", "no-space", {"1000", "Il", "Ol", "51120"}, {{1, "11"}},
         {"1000", "Il", "Ol", "51120"}, {false, false, false, false}},
        {"close digits read close are left alone", "no-space", {"1000", "2134", "1211", "51120"}, {},
         {"1000", "2134", "1211", "51120"}, {false, false, false, false}},
        {"a right column is left alone", "comma", {"37,11", "12,50", "3,99", "48,20"}, {},
         {"37,11", "12,50", "3,99", "48,20"}, {false, false, false, false}},
    };
    // Each case is traced by name, and texts and flags are compared as whole columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run(c.fixture, c.readings, c.second);
        EXPECT_EQ(o.texts, c.want);
        EXPECT_EQ(o.flagged, c.flagged);
    }
}

TEST(NumericCheck, AColumnThatLostSeparatorsIsDoubtedWhereTheInkCannotTell)
{
    // Two cells show the lost comma in their ink; the third's ink is out of reach (its box
    // holds none), so only its column can doubt it.
    const NumberFixtures::Column column = NumberFixtures::column("comma");
    Table table = NumberFixtures::tableOf(column, {"3711", "1250", "399", "48,20"});
    table.cells[2].bbox = BBox{100, 90, 40, 15};
    // The reader always answers nothing, so no second reading can settle any cell.
    const NumericCheck::Counts counts =
        NumericCheck::apply(table, column.image, [](const BBox&) { return std::nullopt; });
    // Cells 0 and 1 are doubted through their ink and cell 2 through its column alone. Cell 2's
    // text stays "399", but the cell is flagged.
    EXPECT_EQ(counts.ink, 2);
    EXPECT_EQ(counts.column, 1);
    EXPECT_EQ(table.cells[2].text, "399");
    EXPECT_LT(table.cells[2].confidence.value_or(1), 0.8);
}

TEST(NumericCheck, AColumnReadMostlyWithLowConfidenceDoubtsItsOtherNumbers)
{
    const NumberFixtures::Column column = NumberFixtures::column("comma");
    // With two of the four cells at 0.4, the right last cell is trusted. With three at 0.4, it is
    // flagged even though its text stays.
    for (const int unsure : {2, 3}) {
        SCOPED_TRACE(unsure);
        Table table = NumberFixtures::tableOf(column, column.texts);
        for (int i = 0; i < unsure; ++i)
            table.cells[static_cast<size_t>(i)].confidence = 0.4;
        NumericCheck::apply(table, column.image, [](const BBox&) { return std::nullopt; });
        EXPECT_EQ(table.cells[3].confidence.value_or(1) < 0.8, unsure == 3);
        EXPECT_EQ(table.cells[3].text, "48,20");
    }
}

TEST(NumericCheck, AnEmDashReadAsAHyphenIsMeasuredAndFlagged)
{
    // The "-" in row 0 is measured as long as the em dash in row 2, so it is rewritten to "—" and
    // flagged. The dash already read as an em dash stays unflagged.
    const Outcome o = run("dash", {"-", "4,20", "\u2014", "17,35"}, {});
    EXPECT_EQ(o.texts, (std::vector<std::string>{"\u2014", "4,20", "\u2014", "17,35"}));
    EXPECT_EQ(o.flagged, (std::vector<bool>{true, false, false, false}));
    // An en dash measured as an em dash is an empty value all the same: kept, flagged.
    const Outcome en = run("dash", {"\u2013", "4,20", "\u2014", "17,35"}, {});
    EXPECT_EQ(en.texts, (std::vector<std::string>{"\u2013", "4,20", "\u2014", "17,35"}));
    EXPECT_EQ(en.flagged, (std::vector<bool>{true, false, false, false}));
}

TEST(NumericCheck, ADashIsMeasuredAgainstTheDigitsNotTheCellBoxes)
{
    // Line boxes half as tall again as the text made an em dash look like an en dash.
    const NumberFixtures::Column column = NumberFixtures::column("dash");
    // A grow of 0 keeps the fixture's boxes, while 8 makes the digit cells' boxes much taller than
    // their text.
    for (const double grow : {0.0, 8.0}) {
        SCOPED_TRACE(grow);
        Table table = NumberFixtures::tableOf(column, {"\u2014", "4,20", "-", "17,35"});
        // Only cells 1 and 3 hold digits. Moving y up by half of grow keeps each box centred, so
        // with 8 a box gains 4 above and 4 below.
        for (const size_t i : {1, 3}) {
            table.cells[i].bbox->y -= grow / 2;
            table.cells[i].bbox->h += grow;
        }
        NumericCheck::apply(table, column.image, [](const BBox&) { return std::nullopt; });
        // Both dashes come out as em dashes whatever the height of the digit cells' boxes, and the
        // "-" in row 2 is rewritten.
        EXPECT_EQ(table.cells[0].text, "\u2014");
        EXPECT_EQ(table.cells[2].text, "\u2014");
    }
}

TEST(NumericCheck, ARightTableCostsNoSecondReading)
{
    // A column that already fits its shape costs no call of the reader.
    EXPECT_EQ(run("euro", {"2,19 \u20AC", "6.127,86 \u20AC", "14,00 \u20AC", "1,05 \u20AC"}, {}).rereads, 0);
    EXPECT_EQ(run("yen", {"\u00A5389", "\u00A51,630", "\u00A5250", "\u00A512"}, {}).rereads, 0);
}

// A number crop is enlarged before its reading: the recogniser, which sizes an image by its
// median glyph and takes the cut edges of the rows above and below for glyphs, is asked to
// enlarge it little more, else a crop is read at some nine times its size.
TEST(NumericCheck, CropReadingsAskTheRecogniserForLittleMoreEnlargement)
{
    const NumberFixtures::Column column = NumberFixtures::column("comma");
    // The "4820" in row 3 has lost its comma, so apply has a crop to read again.
    Table table = NumberFixtures::tableOf(column, {"37,11", "12,50", "3,99", "4820"});
    const auto recognizer = std::make_shared<ScriptedRecognizer>(std::vector<ScriptedRecognizer::Observation>{});
    // One parallel read and a recogniser with no scripted observations leave only the recorded
    // requests to inspect.
    NumericCheck::apply(table, column.image, TextOCR{.parallelReads = 1, .recognizer = recognizer});
    const std::vector<ScriptedRecognizer::Call> calls = recognizer->calls();
    // Stops the loop below from passing when no call was made at all.
    ASSERT_FALSE(calls.empty());
    for (const ScriptedRecognizer::Call& call : calls) {
        ASSERT_TRUE(call.request.maxUpscale.has_value());
        // Every request must set a ceiling on enlargement, and that ceiling must be no more than
        // 2.
        EXPECT_LE(*call.request.maxUpscale, 2.0);
    }
}
