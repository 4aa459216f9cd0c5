/*
 * Tests QuotePairs::agree(): within a line, a quote opened and closed by unlike marks of one
 * family is rewritten straight. Each word it rewrites is counted and its box goes into changed.
 * Pairs already alike, apostrophes, lone quotes and quotes of another family are left as read.
 */
#include "VozudOzev/TextGrid/Words/QuotePairs.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

TEST(QuotePairs, APairOfUnlikeQuotesIsReadStraight)
{
    const struct {
        std::vector<const char*> read;
        const char* expected;
        int changed;
    } cases[] = {
        {{"keep", "\"last", "revised\u201D", "information"}, "keep \"last revised\" information", 2},
        {{"\u2018calls'"}, "'calls'", 1},
        {{"(\u201Copenssl:", "start\"),"}, "(\"openssl: start\"),", 2},
        {{"\u201Cquoted\u201D", "'plain'"}, "\u201Cquoted\u201D 'plain'", 0},  // pairs alike: left alone
        {{"don\u2019t", "'x"}, "don\u2019t 'x", 0},  // an apostrophe, and a quote with no partner
        {{"\"a\u2019"}, "\"a\u2019", 0},             // another family's quote closes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<OCRWord> words;
        double x = 0;
        for (const char* w : c.read)
            words.push_back(word(w, x += 50, 0, 40, 10));
        std::vector<OCRLine> lines{line(words)};
        std::vector<BBox> changed;
        EXPECT_EQ(QuotePairs::agree(lines, changed), c.changed);
        EXPECT_EQ(lines[0].text, c.expected);
        EXPECT_EQ(changed.size(), static_cast<size_t>(c.changed));
    }
}
