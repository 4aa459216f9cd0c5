#include "VozudOzev/Platform/MonospaceCells.hpp"

#include <gtest/gtest.h>

using namespace VozudOzev;

namespace {

constexpr double pitch = 16;

// A word set in monospace cells 16 px wide from cell `first` on, each glyph's ink centred in
// its cell and as wide as its kind: narrow punctuation 4 px, letters 10 px.
MonospaceCells::Word cellWord(const std::string& text, int first)
{
    MonospaceCells::Word w;
    w.word.text = text;
    w.word.confidence = 0.9;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string c(1, text[i]);
        const double ink = std::string_view(";,.:()[]'").find(text[i]) != std::string_view::npos ? 4 : 10;
        const double centre = (first + static_cast<double>(i) + 0.5) * pitch;
        DongSign::Symbol s{c, {centre - ink / 2, 0, ink, 20}};
        w.word.box = i == 0 ? s.box : w.word.box.unite(s.box);
        w.symbols.push_back(s);
    }
    return w;
}

// A word in a proportional font: each entry is {text, left, right}.
MonospaceCells::Word drawnWord(std::initializer_list<std::tuple<const char*, double, double>> chars)
{
    MonospaceCells::Word w;
    for (const auto& [text, left, right] : chars) {
        DongSign::Symbol s{text, {left, 0, right - left, 20}};
        w.word.box = w.symbols.empty() ? s.box : w.word.box.unite(s.box);
        w.word.text += text;
        w.symbols.push_back(s);
    }
    return w;
}

std::vector<std::string> texts(const std::vector<MonospaceCells::Word>& line)
{
    std::vector<std::string> out;
    for (const MonospaceCells::Word& w : line)
        out.push_back(w.word.text);
    return out;
}

}  // namespace

TEST(MonospaceCells, PartsMonospaceRunsByCells)
{
    struct Case {
        const char* what;
        std::vector<MonospaceCells::Word> line;
        std::vector<std::string> expected;
        int changed;
    };
    const std::vector<Case> cases{
        // The blank beside a centred semicolon read as a space: the cells touch.
        {"semicolon in the next cell", {cellWord("single", 0), cellWord(";", 6), cellWord("//", 8)},
         {"single;", "//"}, 1},
        {"brackets in the next cells",
         {cellWord("ptime", 0), cellWord("operator+", 6), cellWord("(days", 15), cellWord(")", 20)},
         {"ptime", "operator+(days)"}, 1},
        // A space between two narrow glyphs looks small, but their centres are two pitches apart.
        {"space after a comma kept", {cellWord("times", 0), cellWord("(a,", 6), cellWord("a", 10)},
         {"times", "(a,", "a"}, 0},
        {"nothing to change", {cellWord("date", 0), cellWord("d(2002,Jan,1);", 5)}, {"date", "d(2002,Jan,1);"}, 0},
    };
    for (const Case& c : cases) {
        int changed = 0;
        const std::vector<MonospaceCells::Word> out = MonospaceCells::reparted(c.line, {}, changed);
        EXPECT_EQ(texts(out), c.expected) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        for (const MonospaceCells::Word& w : out) {
            const bool asRead = std::any_of(c.line.begin(), c.line.end(), [&](const MonospaceCells::Word& r) {
                return r.word.text == w.word.text && r.word.box == w.word.box;
            });
            EXPECT_EQ(!asRead, w.word.rewritten) << c.what << ": " << w.word.text;
            EXPECT_TRUE(w.word.cells) << c.what << ": " << w.word.text;
        }
    }
}

TEST(MonospaceCells, PutsInTheSpaceOfAWholeCell)
{
    // "a <= b" read as one word: its glyphs two pitches apart where the page has a space.
    MonospaceCells::Word word = cellWord("a<=", 0);
    word.symbols[1].box.x += pitch;
    word.symbols[2].box.x += pitch;
    MonospaceCells::Word b = cellWord("b", 5);
    word.word.text += "b";
    word.symbols.push_back(b.symbols.front());
    word.word.box = word.word.box.unite(b.word.box);
    int changed = 0;
    const auto out = MonospaceCells::reparted({word, cellWord("le(a,", 7)}, {}, changed);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"a", "<=", "b", "le(a,"}));
    EXPECT_EQ(changed, 3);
    EXPECT_TRUE(out[0].word.rewritten && out[1].word.rewritten && out[2].word.rewritten);
    EXPECT_FALSE(out[3].word.rewritten);
}

TEST(MonospaceCells, LeavesProportionalTextAlone)
{
    // Proportional words whose letters are of about one width step evenly, but hold no narrow
    // glyph; with "il" they step unevenly. A comma right after a word is no cell.
    const std::vector<MonospaceCells::Word> line{
        drawnWord({{"L", 0, 10}, {"e", 11, 21}, {"s", 22, 31}, {"s", 32, 41}}),
        drawnWord({{"m", 48, 62}, {"a", 63, 72}, {"i", 73, 76}, {"l", 77, 80}}),
        drawnWord({{",", 82, 85}}),
        drawnWord({{"t", 90, 95}, {"h", 96, 106}, {"a", 107, 116}, {"n", 117, 127}}),
    };
    int changed = 0;
    EXPECT_DOUBLE_EQ(MonospaceCells::linePitch(line, {}), 0);
    EXPECT_EQ(MonospaceCells::reparted(line, {}, changed), line);
    EXPECT_EQ(changed, 0);
}
