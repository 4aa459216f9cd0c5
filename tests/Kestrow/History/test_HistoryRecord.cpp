/*
 * Tests the one-line JSON record that a history item is saved as. It checks that a fixed item
 * encodes to an exact string and decodes back, and that the selected index and image mark survive.
 * It checks that malformed, mistyped, out-of-range or oversized records are refused, and that long
 * texts are cut on character boundaries. It also covers which file names count as records, and how
 * an item picks its preview table and counts flagged cells. goldenItem and golden are paired, so a
 * change to one field needs the same change in both.
 */
#include "Kestrow/History/HistoryRecord.hpp"

#include "HistoryFixtures.hpp"

#include <gtest/gtest.h>

using namespace Kestrow;
using namespace HistoryFixtures;

namespace {

constexpr const char* goldenId = "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9";

HistoryItem goldenItem()
{
    HistoryItem item;
    item.id = goldenId;
    item.date = at(1767619800) + std::chrono::milliseconds(750);  // 2026-01-05T13:30:00.750Z
    item.sourceName = "Safari/Web";
    item.engine = "B";
    item.imageWidth = 800;
    item.imageHeight = 600;
    item.imageScale = 2;
    VozudOzev::Table t;
    t.rows = 1;
    t.cols = 2;
    t.cells = {cell(0, 0, "Qty"), cell(0, 1, "1/2")};
    t.cells[1].confidence = 0.25;
    t.cells[1].flags = std::vector{VozudOzev::CellFlag::lowConfidence};
    item.tables = {t};
    VozudOzev::OCRLine line;
    line.text = "Qty 1/2";
    line.bbox = {1, 2, 40, 10};
    line.confidence = 0.5;
    item.lines = {line};
    return item;
}

// Keys are in sorted order, slashes are escaped as \/, and the date carries no fraction.
// Confidence and flags appear only on the cell that sets them, so the first cell has neither.
const std::string golden =
    R"({"date":"2026-01-05T13:30:00Z","engine":"B","has_image":false,"id":"0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9",)"
    R"("image_height":600,"image_scale":2,"image_width":800,)"
    R"("lines":[{"bbox":{"h":10,"w":40,"x":1,"y":2},"confidence":0.5,"text":"Qty 1\/2","words":[]}],)"
    R"("source_name":"Safari\/Web","tables":[{"cells":[{"col":0,"col_span":1,"row":0,"row_span":1,"text":"Qty"},)"
    R"({"col":1,"col_span":1,"confidence":0.25,"flags":["low_confidence"],"row":0,"row_span":1,"text":"1\/2"}],)"
    R"("cols":2,"index":0,"rows":1}]})";

}  // namespace

TEST(HistoryRecord, EncodesTheGoldenOneLineRecordAndReadsItBack)
{
    auto bytes = HistoryRecord::encode(goldenItem());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, golden);

    // Passing the id also checks that it matches the id inside the record, as the mismatch case at
    // the end of RefusesDamagedRecords shows.
    auto back = HistoryRecord::decode(golden, std::string_view(goldenId));
    ASSERT_TRUE(back);
    HistoryItem expected = goldenItem();
    expected.date = at(1767619800);  // the fraction is not kept
    EXPECT_EQ(*back, expected);
    EXPECT_EQ(back->sourceName, "Safari/Web");
}

TEST(HistoryRecord, KeepsTheSelectedIndexAndTheImageMark)
{
    HistoryItem item = goldenItem();
    item.selectedIndex = 0;
    item.hasImage = true;
    // Without an id argument, decode does not compare the record's id against a file name.
    auto back = HistoryRecord::decode(*HistoryRecord::encode(item));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selectedIndex, std::optional<std::int64_t>(0));
    EXPECT_TRUE(back->hasImage);
}

TEST(HistoryRecord, RefusesDamagedRecords)
{
    // with replaces the first occurrence of from in golden and expects it to be there, so each
    // damaged case differs from a valid record in one place only.
    auto with = [](const std::string& from, const std::string& to) {
        std::string s = golden;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const struct {
        const char* name;
        std::string record;
    } cases[] = {
        {"not JSON", "{\"date\":"},
        {"empty file", ""},
        {"an array", "[]"},
        {"truncated", golden.substr(0, golden.size() / 2)},
        {"missing key", with(R"("engine":"B",)", "")},
        {"fractional date", with("13:30:00Z", "13:30:00.5Z")},
        {"date without zone", with("13:30:00Z", "13:30:00")},
        {"date as a number", with(R"("2026-01-05T13:30:00Z")", "1767619800")},
        {"width as text", with(R"("image_width":800)", R"("image_width":"800")")},
        {"width as a fraction", with(R"("image_width":800)", R"("image_width":800.5)")},
        {"negative width", with(R"("image_width":800)", R"("image_width":-1)")},
        {"zero scale", with(R"("image_scale":2)", R"("image_scale":0)")},
        {"image mark as a number", with(R"("has_image":false)", R"("has_image":0)")},
        {"rows as true", with(R"("rows":1)", R"("rows":true)")},
        {"negative rows", with(R"("rows":1)", R"("rows":-3)")},
        {"absurd grid", with(R"("cols":2,)", R"("cols":2000000,)")},
        {"rows beyond int", with(R"("rows":1)", R"("rows":99999999999)")},
        {"zero span", with(R"("col_span":1,"row":0,"row_span":1,"text":"Qty")", R"("col_span":0,"row":0,"row_span":1,"text":"Qty")")},
        {"unknown flag", with("low_confidence", "looks_odd")},
        {"text as null", with(R"("text":"Qty")", R"("text":null)")},
        {"lower-case id", with("0A1B2C3D", "0a1b2c3d")},
        {"id not a UUID", with(goldenId, "../../etc/passwd")},
        {"selected index as text", with(R"("source_name")", R"("selected_index":"1","source_name")")},
        {"NUL then garbage", golden + std::string("\0garbage", 8)},
        {"NUL alone", golden + std::string(1, '\0')},
    };
    // Every case must decode to an empty optional, with no partial item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(HistoryRecord::decode(c.record));
    }
    // Unknown keys are ignored; an id must match the file it came from.
    EXPECT_TRUE(HistoryRecord::decode(with(R"("engine")", R"("future":[1,2],"engine")")));
    // Only the last character of the id differs, and that alone makes the record refused.
    EXPECT_FALSE(HistoryRecord::decode(golden, std::string_view("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8FA")));
}

TEST(HistoryRecord, RefusesShapesNoCaptureMakesWhileParsing)
{
    auto withKey = [](const std::string& key, const std::string& value) {
        std::string s = golden;
        // The new key is inserted just before has_image, so it lands inside the top-level object
        // with a trailing comma.
        return s.insert(s.find(R"("has_image")"), "\"" + key + "\":" + value + ",");
    };
    // 100,000 opening brackets followed by 100,000 closing ones.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    std::string longList = "[0";
    // The list starts with one element and gains maxListLength more, so it is exactly one over the
    // limit.
    for (std::size_t i = 1; i <= HistoryRecord::Shape().maxListLength; ++i)
        longList += ",0";
    longList += "]";
    const struct {
        const char* name;
        std::string record;
    } cases[] = {
        {"nested 100,000 deep", withKey("future", deep)},
        {"a list longer than the largest table", withKey("future", longList)},
        {"a text over a megabyte", withKey("future", "\"" + std::string((1u << 20) + 1, 'x') + "\"")},
        {"a text of seven megabytes, refused unread", withKey("future", "\"" + std::string(7u << 20, 'x') + "\"")},
    };
    // (1 << 20) + 1 is one byte over a megabyte, and 7 << 20 is seven megabytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(HistoryRecord::decode(c.record));
    }
    // Within the shape, unknown keys still pass; the count of values has its own bound.
    EXPECT_TRUE(HistoryRecord::decode(withKey("future", std::string(10, '[') + std::string(10, ']'))));
    HistoryRecord::Shape few;
    few.maxValues = 45;  // the golden record holds 40
    EXPECT_TRUE(HistoryRecord::decode(golden, std::nullopt, few));
    // A ten-item list takes the count from 40 to at least 50, past the bound of 45.
    EXPECT_FALSE(HistoryRecord::decode(withKey("future", "[1,2,3,4,5,6,7,8,9,10]"), std::nullopt, few));
}

TEST(HistoryRecord, CutsShownTextsToWhatAWindowTitleHolds)
{
    HistoryItem item = goldenItem();
    // Two-byte characters, so that the cut falls inside one and must step back.
    item.sourceName = "x";
    // One one-byte "x" followed by 5000 two-byte characters makes a 10,001-byte name, so every
    // character boundary falls at an odd byte count.
    for (int i = 0; i < 5000; ++i)
        item.sourceName += "\u00e9";
    item.engine = std::string(1000, 'e');
    const auto back = HistoryRecord::decode(*HistoryRecord::encode(item));
    ASSERT_TRUE(back);
    // Expecting maxSourceNameBytes - 1 means the limit lands inside a two-byte character, so the
    // cut steps back one byte.
    EXPECT_EQ(back->sourceName, item.sourceName.substr(0, HistoryRecord::maxSourceNameBytes - 1));
    // The engine text is all one-byte characters, so it is cut at exactly maxEngineBytes.
    EXPECT_EQ(back->engine, std::string(HistoryRecord::maxEngineBytes, 'e'));
    EXPECT_EQ(back->tables, item.tables);
    // "ab" plus one two-byte character is four bytes: a limit of 3 would split that character and
    // yields "ab", while 4 keeps all of it.
    EXPECT_EQ(HistoryRecord::cutText("ab\u00e9", 3), "ab");
    EXPECT_EQ(HistoryRecord::cutText("ab\u00e9", 4), "ab\u00e9");
}

TEST(HistoryRecord, RecordFileNamesAreUpperCaseUuids)
{
    // A name must be the upper-case id plus a lower-case .json extension and nothing else.
    EXPECT_EQ(HistoryRecord::idOfRecordFile(std::string(goldenId) + ".json"), std::optional<std::string>(goldenId));
    for (std::string bad : {"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9.json", "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.JSON",
                            "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9 copy.json", "notes.json", ".json",
                            "0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9.png"})
        EXPECT_FALSE(HistoryRecord::idOfRecordFile(bad)) << bad;
}

TEST(HistoryItem, SelectedTablePreviewAndFlaggedCount)
{
    VozudOzev::Table first = table(2, 2);
    VozudOzev::Table second;
    second.rows = 3;
    second.cols = 3;
    // Rows 0 and 1 hold no text, as the only cell in row 1 is empty, so the preview of this table
    // must come from row 2.
    second.cells = {cell(2, 0, "late"), cell(2, 2, "row"), cell(1, 1, "")};
    second.cells[0].flags = std::vector{VozudOzev::CellFlag::edited};
    // typeMismatch counts as a flag even when paired with edited, which gives this table one
    // flagged cell.
    second.cells[1].flags = std::vector{VozudOzev::CellFlag::typeMismatch, VozudOzev::CellFlag::edited};
    const struct {
        std::optional<std::int64_t> index;
        std::string preview;
        int flagged;
    } cases[] = {
        {std::nullopt, "r0c0 \u00B7 r0c1", 0},
        {-1, "r0c0 \u00B7 r0c1", 0},
        {2, "r0c0 \u00B7 r0c1", 0},
        {1, "late \u00B7 row", 1},  // empty rows and cells skipped; "edited" alone is no flag
    };
    // An absent, negative or out-of-range index falls back to the first table, and only index 1
    // selects the second.
    for (const auto& c : cases) {
        HistoryItem item;
        item.tables = {first, second};
        item.selectedIndex = c.index;
        SCOPED_TRACE(c.preview);
        EXPECT_EQ(item.preview(), c.preview);
        EXPECT_EQ(item.flaggedCount(), c.flagged);
    }
    HistoryItem textOnly;
    // With no tables there is no selected table, and the preview falls back to the first text
    // line, or to empty when there are no lines.
    EXPECT_EQ(textOnly.selectedTable(), nullptr);
    EXPECT_EQ(textOnly.preview(), "");
    textOnly.lines.push_back({"first line", {}, 1, {}});
    EXPECT_EQ(textOnly.preview(), "first line");
}
