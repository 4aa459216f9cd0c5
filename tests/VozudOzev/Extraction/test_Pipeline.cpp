/*
 * Tests the extraction pipeline's roads end to end. Each test builds a Pipeline from Options whose
 * assembler OCR is either a fixed list of lines or a scripted recogniser, runs extract on a drawn
 * canvas or a fixture image, and checks the resulting EngineOutput's engine name, tables, notes
 * and timing. The helpers cell, fixedOCR and road keep word geometry and pipeline setup in one
 * place, and ruledGrid draws rules that line up with the positions in gridText. Other tests check
 * that a text-grid table survives the trip through ScreenTableObservation and DocumentsEngine,
 * that road names parse and print back the same, and how the automatic road behaves without
 * models.
 */
#include "VozudOzev/Extraction/Pipeline.hpp"

#include "VozudOzev/Extraction/DocumentsEngine.hpp"
#include "VozudOzev/Platform/ModelError.hpp"
#include "VozudOzev/TextGrid/ScreenTableObservation.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/TextGrid/ScreenTableRecognizer.hpp"
#include "VozudOzev/TextGrid/Grid/TextGridEngine.hpp"

#include "Support/Canvas.hpp"
#include "Support/FixedTextRecognizer.hpp"
#include "Support/OCRBuilders.hpp"
#include "Support/ScriptedRecognizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace VozudOzev;
using namespace TestSupport::OCRBuilders;
using TestSupport::Canvas::fill;
using TestSupport::Canvas::plain;

namespace {

// Builds a one-word line at (x, y) that is 10 px high and 8 px wide per character, so "Fruits"
// spans 48 px and ends at x = 68.
OCRLine cell(const std::string& text, double x, double y, double confidence = 0.9)
{
    return line({word(text, x, y, 8.0 * static_cast<double>(text.size()), 10)}, confidence);
}

// Wraps the given lines in a FixedTextRecognizer so every road in a test reads the same words.
TextOCR fixedOCR(std::vector<OCRLine> lines)
{
    TextOCR ocr{.languages = {"en-US"}};
    ocr.recognizer = std::make_shared<TestSupport::FixedTextRecognizer>(std::move(lines));
    return ocr;
}

// Only the road and the assembler's OCR are set; every other option keeps its default.
std::shared_ptr<const Pipeline> road(Pipeline::Road road, TextOCR ocr)
{
    Pipeline::Options options;
    options.road = road;
    options.assembler.ocr = std::move(ocr);
    return Pipeline::make(options);
}

// A ruled 3 x 2 grid; the second column sits closer than the text gap rule would accept.
Image ruledGrid()
{
    // The horizontal rules at 12, 42, 72 and 102 give three 30 px row bands holding the text at y
    // 20, 50 and 80. The vertical rules at 12, 70 and 140 make columns 58 and 70 px wide. "Apples"
    // ends at x = 68, which leaves only a 4 px gap to the second-column text at 72.
    Image image = plain(160, 110);
    for (int y : {12, 42, 72, 102})
        fill(image, 0, y, 160, 1);
    for (int x : {12, 70, 140})
        fill(image, x, 0, 1, 110);
    return image;
}

// Two cells carry their own confidences, 0.6 and 0.7, so the round trip below can show that
// confidences come through per cell.
const std::vector<OCRLine> gridText{
    cell("Fruits", 20, 20), cell("Qty", 72, 20),  cell("Apples", 20, 50, 0.6),
    cell("12", 72, 50),     cell("Cherry", 20, 80), cell("7", 72, 80, 0.7),
};

}  // namespace

// The rules road keeps the grid the text grid makes; the document form of it comes back
// through the document engine with every cell, span, confidence and box.
TEST(Pipeline, RulesRoadAndTheDocumentFormKeepTheGrid)
{
    const Image image = ruledGrid();
    std::vector<std::string> notes;
    // The reference grid comes straight from the text-grid engine with ruled lines followed, which
    // is the same engine the rules road is expected to use; its messages go into notes.
    std::optional<Table> grid =
        TextGridEngine(TextGridEngine::RuledLines::followed, fixedOCR(gridText)).build(gridText, &image, notes);
    ASSERT_TRUE(grid);
    // extract takes the image, a resolution pair and the id that is echoed into the output.
    const auto out = road(Pipeline::Road::rules, fixedOCR(gridText))->extract(image, {72, 72}, "capture");
    EXPECT_EQ(out.output.engine, "B+");
    ASSERT_EQ(out.output.tables.size(), 1u);
    EXPECT_EQ(out.output.tables[0].grid(), grid->grid());
    EXPECT_EQ(out.output.tables[0].cells.size(), grid->cells.size());
    EXPECT_EQ(grid->grid(), (std::vector<std::vector<std::string>>{{"Fruits", "Qty"}, {"Apples", "12"}, {"Cherry", "7"}}));

    // Widening the first cell and dropping the second gives the document observation a span to
    // carry across.
    grid->cells[0].colSpan = 2;  // spans cross the document form too
    grid->cells.erase(grid->cells.begin() + 1);
    // Fixed is a document recogniser that returns the one prepared observation for any image and
    // lists no languages, so DocumentsEngine can be run on a known observation instead of real
    // recognition.
    struct Fixed final : DocumentRecognizer {
        DocumentObservation observation;
        std::vector<DocumentObservation> perform(const Image&) const override { return {observation}; }
        std::vector<std::string> supportedLanguages() const override { return {}; }
    };
    auto fixed = std::make_shared<Fixed>();
    // The observation keeps three rows; row 1 column 0 holds "Apples" with its 0.6 line confidence
    // taken from gridText.
    fixed->observation = ScreenTableObservation::of(grid, image);
    const DocumentTable& t = fixed->observation.tables.at(0);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1][0].transcript, "Apples");
    EXPECT_EQ(t.rows[1][0].lines.at(0).confidence, 0.6);
    // Converting back should restore each cell's span, confidence and box. Boxes are compared
    // within 1e-9 rather than exactly.
    const EngineOutput back = DocumentsEngine(fixed).run(image, "capture");
    ASSERT_EQ(back.tables.size(), 1u);
    const Table& table = back.tables[0];
    EXPECT_EQ(table.grid(), grid->grid());
    ASSERT_EQ(table.cells.size(), grid->cells.size());
    for (size_t i = 0; i < table.cells.size(); ++i) {
        SCOPED_TRACE(table.cells[i].text);
        EXPECT_EQ(table.cells[i].colSpan, grid->cells[i].colSpan);
        EXPECT_EQ(table.cells[i].confidence, grid->cells[i].confidence);
        EXPECT_NEAR(table.cells[i].bbox->x, grid->cells[i].bbox->x, 1e-9);
        EXPECT_NEAR(table.cells[i].bbox->y, grid->cells[i].bbox->y, 1e-9);
        EXPECT_NEAR(table.cells[i].bbox->w, grid->cells[i].bbox->w, 1e-9);
        EXPECT_NEAR(table.cells[i].bbox->h, grid->cells[i].bbox->h, 1e-9);
    }
    // Of the table box, only its y is compared.
    EXPECT_NEAR(table.bbox->y, grid->bbox->y, 1e-9);
}

TEST(Pipeline, TextRoadWrapsTheGridInAnExtraction)
{
    // The scripted recogniser returns four one-word observations, each given a pixel box and the
    // size of the image it was asked to read.
    auto fake = std::make_shared<TestSupport::ScriptedRecognizer>([](const Image& img) {
        return std::vector{TestSupport::observation({{"Item", 10, 10, 40, 10}}, 0.9, img.width, img.height),
                           TestSupport::observation({{"Qty", 100, 10, 30, 10}}, 0.9, img.width, img.height),
                           TestSupport::observation({{"Tea", 10, 30, 30, 10}}, 0.8, img.width, img.height),
                           TestSupport::observation({{"5", 100, 30, 10, 10}}, 0.9, img.width, img.height)};
    });
    TextOCR ocr{.languages = {"en-US"}};
    ocr.recognizer = fake;
    const auto engine = road(Pipeline::Road::text, ocr);
    // A blank 200 x 60 image is enough, since the words come from the script and not from the
    // pixels.
    const Image image(200, 60);
    const auto a = engine->extract(image, {72, 72}, "capture");
    // Running a second time at another resolution checks that the tables do not depend on it.
    const auto b = engine->extract(image, {144, 300}, "capture");

    EXPECT_EQ(a.output.engine, "B");
    EXPECT_EQ(a.output.id, "capture");
    EXPECT_EQ(a.output.imageWidth, 200);
    EXPECT_EQ(a.output.selectedTable, 0);
    EXPECT_EQ(a.output.confidenceSource, "line");
    ASSERT_EQ(a.output.tables.size(), 1u);
    EXPECT_EQ(a.output.tables[0].grid(), (std::vector<std::vector<std::string>>{{"Item", "Qty"}, {"Tea", "5"}}));
    EXPECT_EQ(a.output.tables, b.output.tables) << "the resolution does not matter";
    // On the text road all of the time is OCR time: structure time is zero and the structure
    // output has no tables.
    EXPECT_EQ(a.timing.ocr, a.timing.total);
    EXPECT_EQ(a.timing.structure, 0);
    EXPECT_EQ(a.timing.total, a.output.elapsedMs);
    EXPECT_EQ(a.structure.imageWidth, 200);
    EXPECT_TRUE(a.structure.tables.empty());
    EXPECT_EQ(a.lines.size(), 4u);
    // plainText joins the four line texts with newlines, in the order the lines were read.
    EXPECT_EQ(a.plainText(), "Item\nQty\nTea\n5");
}

TEST(Pipeline, NoTextNoTableOnEveryRoad)
{
    // Each road gets OCR with no lines, on both the ruled grid and a default-constructed Image.
    for (const Pipeline::Road r : {Pipeline::Road::screen, Pipeline::Road::text, Pipeline::Road::rules}) {
        SCOPED_TRACE(std::string(Pipeline::roadName(r)));
        for (const Image& image : {ruledGrid(), Image()}) {
            const auto e = road(r, fixedOCR({}))->extract(image, {72, 72}, "id");
            EXPECT_TRUE(e.output.tables.empty());
            EXPECT_FALSE(e.output.selectedTable);
            EXPECT_EQ(e.plainText(), "");
        }
    }
    // Even with no text, the screen recogniser returns one observation; that observation simply
    // holds no tables.
    const std::vector<DocumentObservation> observations = ScreenTableRecognizer(fixedOCR({})).perform(ruledGrid());
    ASSERT_EQ(observations.size(), 1u);
    EXPECT_TRUE(observations[0].tables.empty());
}

// The automatic road takes the screen recogniser when the models are missing and says
// why; the structure road fails instead. Names read back as the driver spells them.
TEST(Pipeline, ModelsMissingLeaveTheScreenRecogniserInCharge)
{
    // An empty directory under the temp path serves as a model location that holds no models.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "vantrel-no-models";
    std::filesystem::create_directories(empty);
    Pipeline::Options options = Pipeline::standardOptions(ModelLocation(empty), false);
    const auto automatic = Pipeline::make(options);
    // Without models the automatic road resolves to the screen road and reports a model problem,
    // while the options read back exactly as given.
    EXPECT_EQ(automatic->road(), Pipeline::Road::screen);
    ASSERT_TRUE(automatic->modelProblem());
    EXPECT_EQ(automatic->options(), options);
    const auto out = automatic->extract(ruledGrid(), {72, 72}, "capture");
    EXPECT_EQ(out.output.engine, "A");
    // The first note on the screen road's output explains that the models are missing.
    EXPECT_EQ(out.output.notes.front(), DocumentsEngine::withoutModelsNote);

    // Asking for the structure road explicitly makes construction throw ModelError instead of
    // falling back.
    options.road = Pipeline::Road::structure;
    EXPECT_THROW(Pipeline::make(options), ModelError);

    // Every road name must parse and print back as the same string; "tf" is not a road name.
    for (const char* name : {"auto", "structure", "assembler", "document", "text", "rules"}) {
        const std::optional<Pipeline::Road> r = Pipeline::roadNamed(name);
        ASSERT_TRUE(r) << name;
        EXPECT_EQ(Pipeline::roadName(*r), name);
    }
    EXPECT_FALSE(Pipeline::roadNamed("tf"));
}

TEST(ScreenTableObservation, SupportedLanguagesAreTheInstalledOnes)
{
    // The languages come from the installed recogniser, so the result depends on the machine
    // running the test.
    const std::vector<std::string> languages = DocumentsEngine::supportedLanguages();
    EXPECT_NE(std::find(languages.begin(), languages.end(), "en-Latn-US"), languages.end());
    EXPECT_NE(std::find(languages.begin(), languages.end(), "vi-Latn-VN"), languages.end());
}

// Real recognition on pages without a table: the engines answer with no table and a note.
TEST(Pipeline, BadImagesGiveNoTableAndANote)
{
    // oneHigh is a 300 x 1 strip with a 100 px dark run in it.
    Image oneHigh = plain(300, 1);
    fill(oneHigh, 20, 0, 100, 1);
    Image dense = plain(400, 300);  // three quarters of it ruling lines
    // dense draws 2 px lines every 4 px in both directions.
    for (int y = 0; y < 300; y += 4)
        fill(dense, 0, y, 400, 2);
    for (int x = 0; x < 400; x += 4)
        fill(dense, x, 0, 2, 300);
    Image grid = plain(400, 300);  // an empty ruled grid
    // grid draws 3 px rules every 20 px down and every 30 px across, with nothing written in the
    // cells.
    for (int y = 0; y < 300; y += 20)
        fill(grid, 0, y, 400, 3);
    for (int x = 0; x < 400; x += 30)
        fill(grid, x, 0, 3, 300);

    const struct {
        std::string name;
        Image image;
    } cases[] = {
        {"all white", plain(200, 100)}, {"all black", plain(200, 100, 0)}, {"one pixel high", oneHigh},
        {"one pixel", plain(1, 1, 90)}, {"mostly ruling lines", dense},    {"an empty grid", grid},
    };
    // Only the text-grid engine below uses this OCR; the screen pipeline keeps its default
    // recognition.
    const TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    const auto screen = Pipeline::make({.road = Pipeline::Road::screen});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineOutput document = screen->extract(c.image, {72, 72}, "bad").output;
        EXPECT_TRUE(document.tables.empty());
        // The recogniser says why first, then the road's own two notes.
        ASSERT_GE(document.notes.size(), 3u);
        // The note before last is the road's "no table detected", after at least one note from the
        // recogniser.
        EXPECT_EQ(document.notes[document.notes.size() - 2], "no table detected");

        // The text-grid engine that follows ruled lines must also find no table on any of these
        // images, and it must say why.
        const EngineOutput rules = TextGridEngine(TextGridEngine::RuledLines::followed, ocr).run(c.image, "bad");
        EXPECT_TRUE(rules.tables.empty());
        EXPECT_FALSE(rules.notes.empty());
    }
}

TEST(Pipeline, RuledImage)
{
    // The fixture is read from the source tree through VANTREL_SOURCE_DIR.
    const Image image = ImageLoader::load(VANTREL_SOURCE_DIR "/tests/fixtures/rules/ruled-two-line-cell.png");
    const EngineOutput out = Pipeline::make({.road = Pipeline::Road::screen})->extract(image, {72, 72}, "capture").output;
    EXPECT_EQ(out.engine, "A");
    ASSERT_GE(out.notes.size(), 2u);
    // One of the notes states the detected size, which must be 4 rows by 3 columns.
    EXPECT_NE(std::find(out.notes.begin(), out.notes.end(), "table of 4 rows and 3 columns"), out.notes.end());
    EXPECT_EQ(out.confidenceSource, "line");
    ASSERT_EQ(out.tables.size(), 1u);
    const Table& t = out.tables[0];
    EXPECT_EQ(t.rows, 4);
    EXPECT_EQ(t.cols, 3);
    const auto grid = t.grid();
    EXPECT_NE(grid[1][1].find("Dalat"), std::string::npos) << grid[1][1];
    // Every cell needs a box whose centre lies inside the table's box, and a confidence above 0.5.
    for (const Cell& c : t.cells) {
        ASSERT_TRUE(c.bbox);
        EXPECT_TRUE(t.bbox->contains(c.bbox->midX(), c.bbox->midY())) << c.text;
        ASSERT_TRUE(c.confidence);
        EXPECT_GT(*c.confidence, 0.5) << c.text;
    }
}

// A legible page the screen recogniser makes no table of (here: tuned to want more words
// than the page has) gets what the text-only engine finds in it, with a note, rather than
// nothing; a page read as noise still gets no table.
TEST(Pipeline, ScreenRoadFallsBackToTheTextEngineOnALegiblePage)
{
    const Image image = plain(200, 60);
    const std::vector<OCRLine> words{cell("Item", 10, 10), cell("Qty", 100, 10), cell("Tea", 10, 30),
                                     cell("5", 100, 30)};
    Pipeline::Options options;
    options.road = Pipeline::Road::screen;
    options.assembler.ocr = fixedOCR(words);
    // Requiring 100 words keeps the screen recogniser from making a table out of four words, which
    // forces the fallback to the text-only engine.
    options.screenPasses.set("measureText.minWords=100");
    const auto legible = Pipeline::make(options)->extract(image, {72, 72}, "capture");
    ASSERT_EQ(legible.output.tables.size(), 1u);
    EXPECT_EQ(legible.output.tables[0].grid(), (std::vector<std::vector<std::string>>{{"Item", "Qty"}, {"Tea", "5"}}));
    EXPECT_TRUE(std::any_of(legible.output.notes.begin(), legible.output.notes.end(), [](const std::string& n) {
        return n.find("text-only engine") != std::string::npos;
    }));

    // The same words with every line and word confidence at 0.1 count as noise, so the fallback
    // must not produce a table either.
    std::vector<OCRLine> noise = words;
    for (OCRLine& l : noise) {
        l.confidence = 0.1;
        for (OCRWord& w : l.words)
            w.confidence = 0.1;
    }
    options.assembler.ocr = fixedOCR(noise);
    EXPECT_TRUE(Pipeline::make(options)->extract(image, {72, 72}, "capture").output.tables.empty());
}
