#include "VozudOzev/TextGrid/Words/GappedWords.hpp"

#include "Support/Canvas.hpp"
#include "Support/OCRBuilders.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// Glyphs 8 px wide and 12 px tall on a line at y 10, each `blank` px after the one before.
Image figuresImage(int glyphs, int blank)
{
    Image image = plain(300, 40);
    for (int i = 0; i < glyphs; ++i)
        fill(image, 10 + i * (8 + blank), 10, 8, 12, 20);
    return image;
}

}  // namespace

TEST(GappedWords, PartsAWordAtBlanksAsWideAsAColumnGap)
{
    const struct {
        const char* what;
        const char* read;  // the page's reading of the word
        int glyphs;
        int blank;  // px between glyphs; the text is 12 px tall
        std::vector<std::string> again;  // each piece read alone, in order
        std::vector<std::string> words;
        bool rewritten;
    } cases[] = {
        {"figures of three columns", "700", 3, 30, {"7", "0", "0"}, {"7", "0", "0"}, false},
        {"a mark the gap made up", "3.0", 2, 30, {"3", "0"}, {"3", "0"}, true},
        {"a word space is no column gap", "3.0", 2, 6, {}, {"3.0"}, false},
        {"tabular figures stay one number", "101", 3, 10, {}, {"101"}, false},
        {"a piece read as nothing keeps the word", "700", 3, 30, {"7", "", "0"}, {"700"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double width = c.glyphs * 8 + (c.glyphs - 1) * c.blank;
        std::vector<OCRLine> lines{line({word(c.read, 10, 10, width, 12)})};
        size_t asked = 0;
        const int parted = GappedWords::part(
            lines, figuresImage(c.glyphs, c.blank), 12,
            [&](const BBox& box) -> std::optional<std::string> {
                // Each piece is read over its own glyph only.
                EXPECT_LT(box.w, 8 + c.blank);
                return asked < c.again.size() ? std::optional<std::string>(c.again[asked++]) : std::nullopt;
            },
            {});
        std::vector<std::string> words;
        for (const OCRWord& w : lines.front().words) {
            words.push_back(w.text);
            EXPECT_EQ(w.rewritten, c.rewritten) << w.text;
        }
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(parted, c.words.size() > 1 ? 1 : 0);
        std::string text;
        for (const std::string& w : words)
            text += (text.empty() ? "" : " ") + w;
        EXPECT_EQ(lines.front().text, text);
    }
}
