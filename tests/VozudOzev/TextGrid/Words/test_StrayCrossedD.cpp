#include "VozudOzev/TextGrid/Words/StrayCrossedD.hpp"

#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using TestSupport::OCRBuilders::line;
using TestSupport::OCRBuilders::word;

TEST(StrayCrossedD, OnlyASyllablesOpeningBeforeAVowelKeepsTheCrossedD)
{
    const struct {
        const char* read;
        const char* expected;
        bool vietnamesePage = false;
    } cases[] = {
        {"đồng", "đồng"},              // Vietnamese: kept
        {"Đà", "Đà"},
        {"(đ)", "(đ)"},                // the dong sign alone: kept
        {"g_test_đbus", "g_test_dbus"}, // a consonant follows: an underscore touched the d
        {"PCDĐ", "PCDD"},              // inside a word
        {"stưđents", "stưdents"},
        {"đescription", "description"}, // longer than any syllable
        {"(VNĐ)", "(VND)"},            // capitals: an abbreviation only on a Vietnamese page
        {"(VNĐ)", "(VNĐ)", true},
        {"đbus", "dbus", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        std::vector<OCRLine> lines{line({word(c.read, 0, 0, 40, 10)})};
        if (c.vietnamesePage)
            lines.push_back(line({word("Đơn", 0, 20, 40, 10), word("tiền", 50, 20, 40, 10)}));
        const int changed = StrayCrossedD::read(lines, StrayCrossedD::Tuning{});
        EXPECT_EQ(lines[0].words[0].text, c.expected);
        EXPECT_EQ(lines[0].words[0].rewritten, changed == 1);
        EXPECT_EQ(changed, std::string(c.read) != c.expected ? 1 : 0);
    }
}
