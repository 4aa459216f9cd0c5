#include "VozudOzev/OCR/ImageLoader.hpp"
#include "VozudOzev/Platform/TesseractRecognizer.hpp"
#include "VozudOzev/Extraction/Pipeline.hpp"
#include "VozudOzev/Platform/PageBands.hpp"
#include "VozudOzev/Platform/PreparedPage.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sstream>
#include <thread>

using namespace VozudOzev;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(VANTREL_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

// The names of this process's threads, sorted.
std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::vector<std::string>> extractGrid(const std::string& file)
{
    const auto engine = Pipeline::make({.road = Pipeline::Road::text,
                                        .assembler = StructureAssembler(TextOCR{.languages = {"vi-VT", "en-US"}})});
    const auto e = engine->extract(ImageLoader::load(fixture(file)), {}, "capture");
    EXPECT_EQ(e.output.tables.size(), 1u);
    return e.output.tables.empty() ? std::vector<std::vector<std::string>>{} : e.output.tables[0].grid();
}

// A white page of the given size with rows of 4x6-pixel blocks, glyphs of small text, in
// its top-left 400x200 pixels.
Image smallTextPage(int width, int height)
{
    Image image(width, height);
    for (int y = 10; y + 6 < std::min(height, 200); y += 12)
        for (int x = 10; x + 4 < std::min(width, 400); x += 7)
            for (int dy = 0; dy < 6; ++dy)
                for (int dx = 0; dx < 4; ++dx) {
                    std::uint8_t* p = image.pixel(x + dx, y + dy);
                    p[0] = p[1] = p[2] = 0;
                }
    return image;
}

}  // namespace

TEST(TesseractRecognizer, SmallTextIsEnlargedWithinAPixelBudget)
{
    const TesseractRecognizer::Tuning tuning;  // glyphs enlarged towards 20 px, at most 3 times
    struct Case {
        const char* what;
        int width, height;
        double expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a window: the whole enlargement", 600, 300, 3.0},
             {"a full-HD screen: only up to the budget", 1920, 1080, std::sqrt(tuning.maxEnlargedPixels / (1920.0 * 1080))},
             {"a 4K screen: not at all", 3840, 2160, 1.0},
         })
        EXPECT_NEAR(TesseractRecognizer::preparationScale(smallTextPage(c.width, c.height), tuning), c.expected, 0.01)
            << c.what;
}

TEST(TesseractRecognizer, LanguageStrings)
{
    EXPECT_EQ(TesseractRecognizer::languageString({"vi-VT", "en-US"}), "vie+deu+eng");
    EXPECT_EQ(TesseractRecognizer::languageString({"en-US", "vi-VN", "en-GB"}), "deu+eng+vie");
    EXPECT_EQ(TesseractRecognizer::languageString({"xx", "EN"}), "deu+eng");
    EXPECT_EQ(TesseractRecognizer::languageString({"xx"}), "eng");
    EXPECT_EQ(TesseractRecognizer::languageString({}), "eng");
}

// Real recognition: exact texts depend on the language data, so only stable facts are checked.
TEST(TesseractRecognizer, ReadsAnUnruledAndARuledTable)
{
    for (const char* file : {"table-unruled.png", "table-ruled-144dpi.png"}) {
        SCOPED_TRACE(file);
        const auto g = extractGrid(file);
        ASSERT_EQ(g.size(), 5u);
        ASSERT_EQ(g[0].size(), 4u);
        EXPECT_EQ(g[1][0], "1") << "lone short numbers are kept";
        EXPECT_EQ(g[2][2], "5");
        // Read with English and German data beside it, this line loses its marks; the
        // Vietnamese reading puts them back.
        EXPECT_EQ(g[3][1], "Bánh mì đặc biệt");
        EXPECT_EQ(g[4][3], "$156.50");
    }
}

TEST(TesseractRecognizer, BoxesLieOnTheText)
{
    const Image img = ImageLoader::load(fixture("table-unruled.png"));
    const auto lines = TextOCR{.languages = {"en-US"}}.recognize(img);
    ASSERT_FALSE(lines.empty());
    for (const OCRLine& l : lines) {
        EXPECT_GE(l.confidence, 0.0);
        EXPECT_LE(l.confidence, 1.0);
        for (const OCRWord& w : l.words) {
            EXPECT_GE(w.bbox.x, 0);
            EXPECT_LE(w.bbox.maxX(), img.width + 1);
            EXPECT_GT(w.bbox.h, 5);
            EXPECT_LT(w.bbox.h, 30);
        }
    }
    // "Qty" is drawn at x = 256 in the third column.
    bool found = false;
    for (const OCRLine& l : lines)
        for (const OCRWord& w : l.words)
            if (w.text == "Qty") {
                found = true;
                EXPECT_NEAR(w.bbox.x, 256, 3);
                EXPECT_NEAR(w.bbox.y, 20, 5);
            }
    EXPECT_TRUE(found);
}

TEST(TesseractRecognizer, ConcurrentCallsAgree)
{
    const Image img = ImageLoader::load(fixture("table-unruled.png"));
    const TextOCR ocr{.languages = {"en-US"}};
    const auto once = ocr.recognize(img);
    std::vector<OCRLine> a, b;
    std::thread t1([&] { a = ocr.recognize(img); });
    std::thread t2([&] { b = ocr.recognize(img); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, once);
    EXPECT_EQ(b, once);
}

TEST(TesseractRecognizer, BlankAndTinyImagesGiveNoText)
{
    const TextOCR ocr{.languages = {"en-US"}};
    EXPECT_TRUE(ocr.recognize(Image(300, 100)).empty());
    EXPECT_TRUE(ocr.recognize(Image(500, 1)).empty());
    EXPECT_TRUE(ocr.recognize(Image()).empty());
}

TEST(TesseractRecognizer, TellsTheDongSignFromTheLetter)
{
    // Tesseract reads both as đ; the sign reaches below the baseline and stands apart.
    const auto g = extractGrid("dong-sign.png");
    ASSERT_EQ(g.size(), 3u);
    ASSERT_EQ(g[1].size(), 4u);
    EXPECT_EQ(g[1][1], "1.234.000 ₫");
    EXPECT_EQ(g[1][2], "56.000đ");
    EXPECT_EQ(g[2][1], "98.500 ₫");
    EXPECT_EQ(g[2][2], "7.000đ");
    EXPECT_EQ(g[1][3], "Đã trả");
}

TEST(TesseractRecognizer, MarksTheWordsItsGlyphChecksRewrote)
{
    // The sign read as the letter and given back is a changed reading; a letter read as
    // itself is none.
    const TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    const std::vector<OCRLine> lines = ocr.recognize(ImageLoader::load(fixture("dong-sign.png")));
    int signs = 0;
    for (const OCRLine& line : lines)
        for (const OCRWord& w : line.words) {
            SCOPED_TRACE(w.text);
            if (w.text == "\u20AB")
                ++signs;
            EXPECT_EQ(w.rewritten, w.text == "\u20AB");
        }
    EXPECT_EQ(signs, 2);
}

TEST(TesseractRecognizer, GermanLettersSurviveTheVietnameseData)
{
    const auto g = extractGrid("german-umlauts.png");
    ASSERT_EQ(g.size(), 5u);
    ASSERT_EQ(g[1].size(), 4u);
    EXPECT_EQ(g[1][1], "Küchenrolle");
    EXPECT_EQ(g[1][3], "Lübeck");
    EXPECT_EQ(g[3][1], "Schlüsselbund");
    EXPECT_EQ(g[4][1], "Tobias Kühn");
}

// A German sheet in a spreadsheet window: its column-letter bar reads as a run of marked
// letters, which must not make the page Vietnamese.
// (gen_apps.py case calc02 under seed 68102: genreps.py --reps 61 --kinds calc02)
TEST(TesseractRecognizer, GermanLettersSurviveALetterBarReadAsMarks)
{
    const TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    std::vector<std::string> words;
    for (const OCRLine& line : ocr.recognize(ImageLoader::load(fixture("german-sheet-letter-bar.png"))))
        for (const OCRWord& w : line.words)
            words.push_back(w.text);
    for (const char* german : {"Fürth", "Überfällig", "Saarbrücken", "Gießen", "Münster"})
        EXPECT_NE(std::find(words.begin(), words.end(), german), words.end()) << german;
}

TEST(TesseractRecognizer, KeepsTheSpacesThePageDraws)
{
    // Read as one word each ("54%", "Phởbò"); the blank in the ink is a space.
    struct Case {
        const char* file;
        size_t row, col;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"percent-spaces.png", 0, 1, "54 %"},
                                          {"percent-spaces.png", 2, 1, "42 %"},
                                          {"vietnamese-spaces.png", 1, 1, "Vở học sinh"},
                                          {"vietnamese-spaces.png", 3, 1, "Phở bò"}}) {
        const auto g = extractGrid(c.file);
        ASSERT_GT(g.size(), c.row) << c.file;
        ASSERT_GT(g[c.row].size(), c.col) << c.file;
        EXPECT_EQ(g[c.row][c.col], c.text) << c.file;
    }
}

// The top of a dark terminal's report (an xterm capture of a whitespace-aligned table,
// DejaVu Sans Mono at twice the scale): the header's stacked marks touch the image's top edge.
TEST(TesseractRecognizer, MarksAtTheTopEdgeAreRead)
{
    const TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    const std::vector<OCRLine> lines = ocr.recognize(ImageLoader::load(fixture("terminal-vietnamese-header.png")));
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> words;
    for (const OCRLine& line : lines)
        if (line.bbox.y < 30)
            for (const OCRWord& w : line.words)
                words.push_back(w.text);
    for (const char* want : {"Sản", "phẩm", "Dân", "số"})
        EXPECT_NE(std::find(words.begin(), words.end(), want), words.end()) << want;
}

// Tesseract's OpenMP teams spin against any other work on the machine (minutes instead of
// seconds for one page); the recogniser keeps each recognition on its calling thread, so no
// team is ever started, whatever OMP_THREAD_LIMIT says.
TEST(TesseractRecognizer, StartsNoThreadsOfItsOwn)
{
    const Image img = ImageLoader::load(fixture("table-unruled.png"));
    // The image preparation's own worker pool (OpenCV's) starts once per process and then
    // sleeps; start it first so only threads started per recognition are counted. Its workers
    // start each other lazily, and on a busy machine not all by the end of one recognition.
    for (int i = 0; i < 3; ++i)
        TextOCR{.languages = {"vi-VT", "en-US"}}.recognize(img);
    const std::vector<std::string> before = threadNames();
    std::vector<OCRLine> lines;
    std::thread caller([&] { lines = TextOCR{.languages = {"vi-VT", "en-US"}}.recognize(img); });
    caller.join();
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(threadNames(), before);
}

TEST(TesseractRecognizer, MissingLanguageDataIsATextRecognitionError)
{
    TesseractRecognizer::Tuning tuning;
    tuning.dataPath = (std::filesystem::temp_directory_path() / "vantrel-no-tessdata").string();
    const TesseractRecognizer recognizer(tuning);
    const Image img(40, 20);
    RecognitionRequest request;
    request.languages = {"en-US"};
    EXPECT_THROW(recognizer.perform(img, request), TextRecognitionError);
}

// A tall page read in bands, each on a recogniser of its own, gives one reading in page
// order: the words the whole page's reading gives, on lines top to bottom, and the same on
// one processor as on all of them (the bands come from the page alone).
TEST(TesseractRecognizer, BandsJoinIntoOneReading)
{
    const Image img = ImageLoader::load(std::string(VANTREL_SOURCE_DIR) + "/tests/fixtures/screen/long-table.png");
    TesseractRecognizer::Tuning banded;
    banded.bands.maxBands = 4;
    banded.bands.minRowsPerBand = 5;
    banded.bands.minBandPixels = 50'000;
    const PreparedPage page = PreparedPage::prepare(img, banded);
    ASSERT_GE(PageBands::of(page.grey, page.width, page.height, page.background, banded.bands).size(), 3u);
    TesseractRecognizer::Tuning whole;
    whole.bands.maxBands = 1;
    RecognitionRequest request;
    request.languages = {"en-US"};
    const auto read = TesseractRecognizer(banded).perform(img, request);
    const auto once = TesseractRecognizer(whole).perform(img, request);
    // The same words in the same order (a band's own line height may part a line's phrases
    // elsewhere).
    auto wordsOf = [](const std::vector<TextObservation>& observations) {
        std::vector<std::string> words;
        for (const TextObservation& o : observations) {
            std::istringstream text(o.topCandidate.value_or(""));
            for (std::string w; text >> w;)
                words.push_back(w);
        }
        return words;
    };
    EXPECT_EQ(wordsOf(read), wordsOf(once));
    ASSERT_GT(read.size(), 50u);
    for (size_t i = 0; i < read.size(); ++i) {
        const TextObservation& o = read[i];
        ASSERT_TRUE(o.topCandidate && o.boxForRange);
        EXPECT_GE(o.confidence, 0.0);
        EXPECT_LE(o.confidence, 1.0);
        EXPECT_GE(o.box.minX, 0.0);
        EXPECT_GE(o.box.minY, 0.0);
        EXPECT_LE(o.box.maxY(), 1.0);
        // Reading order: a later line never stands above an earlier one.
        if (i > 0)
            EXPECT_LE(o.box.minY, read[i - 1].box.maxY()) << *o.topCandidate;
        const auto first = o.boxForRange(0, 1);
        ASSERT_TRUE(first);
        EXPECT_NEAR(first->minX, o.box.minX, 1e-9);
    }
    std::vector<TextObservation> pinned;
    std::thread onOne([&] {
        cpu_set_t all;
        CPU_ZERO(&all);
        ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
        int cpu = 0;
        while (!CPU_ISSET(cpu, &all))
            ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        pinned = TesseractRecognizer(banded).perform(img, request);
    });
    onOne.join();
    ASSERT_EQ(pinned.size(), read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(pinned[i].topCandidate, read[i].topCandidate);
        EXPECT_EQ(pinned[i].confidence, read[i].confidence);
        EXPECT_EQ(pinned[i].box.minY, read[i].box.minY);
    }
}
