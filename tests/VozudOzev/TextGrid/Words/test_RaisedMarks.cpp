#include "VozudOzev/TextGrid/Words/RaisedMarks.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <functional>
#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;

// Letters are upright bars from y 10 to 29 (the baseline); each case draws what follows
// them from x 38. The reader answers the letters' crop first, then the mark's.
TEST(RaisedMarks, RaisedMarkReadAtItsOwnScale)
{
    const auto bracketed = [](Image& i) {
        fill(i, 40, 6, 1, 10);  // [
        fill(i, 43, 9, 3, 4);   // a
        fill(i, 48, 6, 1, 10);  // ]
        fill(i, 38, 30, 12, 1);  // the link's underline, under the baseline
    };
    const struct {
        const char* read;
        std::function<void(Image&)> mark;
        const char* markReads;  // nullptr: the mark is never read
        const char* want;
    } cases[] = {
        {"wordl2]", bracketed, "[a]", "word[a]"},
        // A bracket's stroke read as a letter is no reading of the mark: the word stays.
        {"wordl2]", bracketed, "la]", "wordl2]"},
        {"wordl1]", [](Image& i) { fill(i, 40, 6, 1, 10); fill(i, 43, 8, 2, 6); fill(i, 48, 6, 1, 10); }, "[1]",
         "word[1]"},
        // A bare mark read alone is no surer: a quote or an asterisk stays as read.
        {"word'", [](Image& i) { fill(i, 40, 8, 7, 7); }, "*", "word'"},
        {"word'", [](Image& i) { fill(i, 40, 8, 7, 7); }, "'", "word'"},
        // On the baseline, or as tall as the letters: no mark, nothing read.
        {"word1", [](Image& i) { fill(i, 42, 14, 2, 16); }, nullptr, "word1"},
        {"wordl", [](Image& i) { fill(i, 42, 6, 2, 24); }, nullptr, "wordl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Image image = TestSupport::Canvas::plain(80, 40);
        for (int x = 10; x < 34; x += 6)
            fill(image, x, 10, 3, 20);
        c.mark(image);
        std::vector<std::string> asked;
        const RaisedMarks::Reader read = [&](const Image& crop) -> std::optional<std::string> {
            asked.push_back(std::to_string(crop.width));
            if (asked.size() == 1)
                return "word";
            return c.markReads ? std::optional<std::string>(c.markReads) : std::nullopt;
        };
        std::vector<OCRLine> lines{line({word(c.read, 10, 6, 40, 25, 0.9)})};
        RaisedMarks::reread(lines, image, read, RaisedMarks::Params{});
        EXPECT_EQ(lines[0].words[0].text, c.want);
        EXPECT_EQ(lines[0].text, c.want);
        EXPECT_EQ(lines[0].words[0].rewritten, std::string(c.want) != c.read);
        EXPECT_EQ(asked.empty(), c.markReads == nullptr);
    }
}

// The letters' crop leaves out the underline a link draws on from under the mark: it
// would read as a comma or a stop after the word.
TEST(RaisedMarks, LettersReadWithoutTheLinksUnderline)
{
    Image image = TestSupport::Canvas::plain(80, 40);
    for (int x = 10; x < 34; x += 6)
        fill(image, x, 10, 3, 20);
    fill(image, 40, 6, 1, 10);
    fill(image, 43, 9, 3, 4);
    fill(image, 48, 6, 1, 10);
    fill(image, 30, 31, 20, 1);  // from under the last letter to the mark's end
    int underlined = -1;
    const RaisedMarks::Reader read = [&](const Image& crop) -> std::optional<std::string> {
        if (underlined < 0) {
            underlined = 0;
            for (int x = 0; x < crop.width; ++x)
                for (int y = crop.height - 4; y < crop.height; ++y)
                    underlined += crop.pixel(x, y)[0] < 128 ? 1 : 0;
            return "word";
        }
        return "[a]";
    };
    std::vector<OCRLine> lines{line({word("word,l2]", 10, 6, 40, 26, 0.9)})};
    RaisedMarks::reread(lines, image, read, RaisedMarks::Params{});
    EXPECT_EQ(lines[0].words[0].text, "word[a]");
    EXPECT_EQ(underlined, 0);
}
