/*
 * Tests WordSpaceColumns::joined, which takes column bands, the rows' phrases, optionally their
 * words, a 12 px text height and a counter, and returns bands. The cases decide whether the edge
 * near x 295 or 300 stays or merges into its neighbour, by how many rows reach past it, by the
 * blank before it against the word spaces of the text beside it, and by the spaces within code on
 * the same line.
 */
#include "VozudOzev/TextGrid/Grid/WordSpaceColumns.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using Band = TextGridEngine::Band;

namespace {

TextSegment seg(const std::string& text, double x, double w, double y)
{
    return {text, BBox{x, y, w, 12}, 1};
}

// Six rows of a label and a short value; rows 0 and 1 (and row 2 when three are asked)
// reach on past x 300 where the gap columns put an edge.
std::vector<TextGridEngine::Row> rows(double blank, size_t reaching, bool firstRuns)
{
    std::vector<TextGridEngine::Row> out;
    for (size_t r = 0; r < 6; ++r) {
        const double y = 20.0 * static_cast<double>(r);
        TextGridEngine::Row row{seg("Default:", 0, 60, y)};
        // Only row 0 can run over the edge, so with firstRuns one of the reaching rows has no
        // blank at x 300 at all.
        if (r < reaching && r == 0 && firstRuns)
            row.push_back(seg("allowed in .htaccess", 100, 260, y));  // runs over the edge
        else if (r < reaching) {
            // The label ends at 300 - blank, leaving exactly `blank` px before "None": 8 px in the
            // word-space cases, 30 px in the column-gap one.
            row.push_back(seg("AllowOverride", 100, 200 - blank, y));
            row.push_back(seg("None", 300, 50, y));
        } else
            row.push_back(seg("core", 100, 40, y));
        out.push_back(row);
    }
    return out;
}

}  // namespace

TEST(WordSpaceColumns, ColumnOfAFewRowsAWordSpaceOnIsTheirs)
{
    // The band from 295 merges when 2 or 3 of the 6 rows reach it a word space on, and stays once
    // 4 rows hold it or one row's blank is 30 px.
    const std::vector<Band> columns{{-1, 80}, {80, 295}, {295, 400}};
    const struct {
        const char* what;
        double blank;
        size_t reaching;
        bool firstRuns;
        size_t columns;
    } cases[] = {
        {"a word space in two rows", 8, 2, false, 2},
        {"one row runs over, the other a word space", 8, 2, true, 2},
        {"half the rows, one running over", 8, 3, true, 2},
        {"a column gap in one of them", 30, 2, true, 3},
        {"most rows hold it", 8, 4, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int joined = 0;
        const std::vector<Band> out =
            WordSpaceColumns::joined(columns, rows(c.blank, c.reaching, c.firstRuns), {}, 12, joined, {});
        EXPECT_EQ(out.size(), c.columns);
        // The counter starts at 0 and must equal the bands lost, and the last band must still end
        // at 400.
        EXPECT_EQ(joined, static_cast<int>(columns.size() - c.columns));
        EXPECT_DOUBLE_EQ(out.back().hi, 400);
    }
}

TEST(WordSpaceColumns, ABlankFarWiderThanTheWordSpacesBeforeItStays)
{
    // Two rows; the second's note stands 16 px (under 1.5 text heights) after close-set words.
    const std::vector<Band> columns{{-1, 80}, {80, 295}, {295, 400}};
    // With space 4 the word spaces are a quarter of the 16 px blank between the phrase's end at
    // 279 and the note at 295; with 8, half of it.
    const auto words = [](double space) {
        std::vector<TextSegment> second{seg("widget", 0, 50, 20)};
        for (double x = 100; x + 40 <= 279; x += 40 + space)
            second.push_back(seg("word", x, 40, 20));
        second.push_back(seg("[note]", 295, 60, 20));
        return std::vector<std::vector<TextSegment>>{{seg("popover", 0, 60, 0), seg("a", 100, 10, 0)}, second};
    };
    // These phrases are shared by every case; only the word list changes, and with no words the
    // band from 295 merges.
    const std::vector<TextGridEngine::Row> rows{{seg("popover", 0, 60, 0), seg("a", 100, 10, 0)},
                                                {seg("widget", 0, 50, 20), seg("word word word word", 100, 179, 20),
                                                 seg("[note]", 295, 60, 20)}};
    const struct {
        const char* what;
        std::vector<std::vector<TextSegment>> words;
        size_t columns;
    } cases[] = {
        {"close-set words before it", words(4), 3},
        {"word spaces half as wide as the blank", words(8), 2},
        {"no words known", {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int joined = 0;
        EXPECT_EQ(WordSpaceColumns::joined(columns, rows, c.words, 12, joined, {}).size(), c.columns);
    }
}

TEST(WordSpaceColumns, AnEdgeNoWiderThanTheSpacesOfTheCodeBesideItIsAWordSpace)
{
    // "days days_until(date, greg)" in every row: the gap after the type is one more space.
    const std::vector<Band> columns{{0, 55}, {55, 300}, {300, 500}};
    // Each row holds a type ending at x 50, a call split over two phrases 12 px apart, and a
    // description from x 310; `blank` is the gap after the type.
    const auto rows = [](double blank) {
        std::vector<TextGridEngine::Row> phrases;
        std::vector<std::vector<TextSegment>> words;
        for (int r = 0; r < 3; ++r) {
            const double y = 20.0 * r;
            const double at = 50 + blank;
            phrases.push_back({seg("days", 10, 40, y), seg("days_until(date,", at, 120, y),
                               seg("greg)", at + 132, 50, y), seg("Counts the days.", 310, 120, y)});
            words.push_back({seg("days", 10, 40, y), seg("days_until(date,", at, 120, y), seg("greg)", at + 132, 50, y),
                             seg("Counts", 310, 50, y), seg("the", 364, 20, y), seg("days.", 388, 42, y)});
        }
        return std::pair{phrases, words};
    };
    const struct {
        const char* what;
        double blank;
        size_t columns;
    } cases[] = {
        {"as wide as the code's own spaces", 12, 2},
        {"wider than they are", 16, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [phrases, words] = rows(c.blank);
        int joined = 0;
        const std::vector<Band> out = WordSpaceColumns::joined(columns, phrases, words, 12, joined, {});
        EXPECT_EQ(out.size(), c.columns);
        // A 12 px blank, no wider than the call's own 12 px space, merges the edge at 55; at 16 px
        // it stays. Either way the first band keeps its start at 0.
        EXPECT_DOUBLE_EQ(out.front().lo, 0);
    }
}
