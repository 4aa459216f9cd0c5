/*
 * Tests TextOCR::recognize, which turns a recogniser's normalised observations into pixel lines
 * and words, along with the static segments and wordHeight helpers and the error types.
 * Observations use a bottom-left origin and are flipped into top-left pixel boxes. A word comes
 * from each text range the recogniser boxed; text with no ranges becomes one word. Tests also
 * cover upscaling, rewritten ranges, Unicode spaces, invalid UTF-8 and passing recogniser errors
 * through unchanged.
 */
#include "Support/ScriptedRecognizer.hpp"

#include "VozudOzev/OCR/TextOCR.hpp"
#include "VozudOzev/Model/VozudOzevError.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace VozudOzev;
using TestSupport::ScriptedRecognizer;

namespace {

// Two languages are set so the test can check that they reach the request.
TextOCR ocrWith(std::shared_ptr<const TextRecognizer> r)
{
    TextOCR ocr{.languages = {"vi-VT", "en-US"}};
    ocr.recognizer = std::move(r);
    return ocr;
}

// Scaled boxes come from floating-point arithmetic, so they are compared with a tolerance.
void expectBox(const BBox& got, const BBox& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.w, want.w, 1e-9);
    EXPECT_NEAR(got.h, want.h, 1e-9);
}

}  // namespace

TEST(TextOCR, ConvertsObservationsToPixelLinesAndWords)
{
    ScriptedRecognizer::Observation o;
    o.box = {0.1, 0.1, 0.5, 0.2};
    o.text = "12  345";
    o.confidence = 0.8;
    // Ranges are byte offsets: [0,2) is "12" and [4,7) is "345", so the double space yields no
    // empty word.
    o.ranges = {{{0, 2}, {0.1, 0.1, 0.1, 0.2}}, {{4, 7}, {0.3, 0.1, 0.3, 0.2}}};
    ScriptedRecognizer::Observation blanks;
    blanks.text = "   ";
    ScriptedRecognizer::Observation noBoxes;
    noBoxes.box = {0, 0.5, 1, 0.1};
    noBoxes.text = "Total";
    noBoxes.confidence = 0.4;
    // The observation with no candidate produces no line, which leaves four lines.
    ScriptedRecognizer::Observation noCandidate;  // skipped
    ScriptedRecognizer::Observation partly;
    partly.text = "a b";
    partly.ranges = {{{2, 3}, {0.5, 0.5, 0.1, 0.1}}};  // "a" has no box and is dropped

    auto fake = std::make_shared<ScriptedRecognizer>(std::vector{o, blanks, noBoxes, noCandidate, partly});
    const auto lines = ocrWith(fake).recognize(Image(200, 500));
    ASSERT_EQ(lines.size(), 4u);

    // On a 200x500 image, x = 0.1*200 = 20 and w = 0.5*200 = 100, h = 0.2*500 = 100, and the
    // flipped y = 500*(1-0.1-0.2) = 350.
    expectBox(lines[0].bbox, {20, 350, 100, 100});
    ASSERT_EQ(lines[0].words.size(), 2u);
    EXPECT_EQ(lines[0].words[0].text, "12");
    EXPECT_EQ(lines[0].words[1].text, "345");
    // The range box {0.3, 0.1, 0.3, 0.2} gives x = 60 and w = 60, with the same y and h as the
    // line.
    expectBox(lines[0].words[1].bbox, {60, 350, 60, 100});
    EXPECT_EQ(lines[0].words[1].confidence, 0.8);

    EXPECT_TRUE(lines[1].words.empty());

    // With no ranges, the whole text becomes one word on the line's box, carrying the line's
    // confidence.
    ASSERT_EQ(lines[2].words.size(), 1u);
    EXPECT_EQ(lines[2].words[0].text, "Total");
    EXPECT_EQ(lines[2].words[0].bbox, lines[2].bbox);
    EXPECT_EQ(lines[2].words[0].confidence, 0.4);

    ASSERT_EQ(lines[3].words.size(), 1u);
    EXPECT_EQ(lines[3].words[0].text, "b");

    const auto calls = fake->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request.languages, (std::vector<std::string>{"vi-VT", "en-US"}));
    // minimumTextHeight stays unset unless the TextOCR sets it.
    EXPECT_FALSE(calls[0].request.minimumTextHeight);
}

TEST(TextOCR, WordsInARangeTheRecogniserRewroteAreMarked)
{
    struct Rewriting final : VozudOzev::TextRecognizer {
        std::vector<TextObservation> perform(const Image&, const RecognitionRequest&) const override
        {
            TextObservation o;
            o.box = {0, 0, 1, 1};
            // In bytes, "12" is [0,2), "3.5" is [3,6) and the 3-byte dong sign is [7,10), so the
            // two rewritten ranges mark words 2 and 3.
            o.topCandidate = "12 3.5 \u20AB";
            o.confidence = 0.9;
            o.boxForRange = [](size_t, size_t) { return NormalizedRect{0, 0, 0.1, 0.1}; };
            o.rewritten = {{3, 6}, {7, 10}};
            return {o};
        }
    };
    TextOCR ocr;
    ocr.recognizer = std::make_shared<Rewriting>();
    const auto lines = ocr.recognize(Image(100, 20));
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].words.size(), 3u);
    EXPECT_FALSE(lines[0].words[0].rewritten);
    EXPECT_TRUE(lines[0].words[1].rewritten);
    EXPECT_TRUE(lines[0].words[2].rewritten);
    // The mark survives the lines' JSON (the driver's cached readings).
    const auto again = nlohmann::json(lines).get<std::vector<OCRLine>>();
    EXPECT_EQ(again, lines);
}

TEST(TextOCR, UnicodeWhitespaceSplitsWords)
{
    ScriptedRecognizer::Observation o;
    // U+00A0 takes 2 bytes and U+202F takes 3, so "234" sits at [3,6) and "5" at [9,10).
    o.text = "1\u00A0234\u202F5";  // no-break spaces are white space too
    o.ranges = {{{0, 1}, {0, 0, 0.1, 0.1}}, {{3, 6}, {0, 0, 0.1, 0.1}}, {{9, 10}, {0, 0, 0.1, 0.1}}};
    const auto lines = ocrWith(std::make_shared<ScriptedRecognizer>(std::vector{o})).recognize(Image(10, 10));
    ASSERT_EQ(lines[0].words.size(), 3u);
    EXPECT_EQ(lines[0].words[1].text, "234");
}

TEST(TextOCR, UpscaleRecognisesTheEnlargedImageAndScalesBoxesBack)
{
    // The fake places a box at pixel {20, 40, 10, 20} in whatever image it receives. On the
    // doubled 200x80 image this scales back to {10, 20, 5, 10}.
    auto fake = std::make_shared<ScriptedRecognizer>([](const Image& img) {
        return std::vector{TestSupport::observation({{"7", 20, 40, 10, 20}}, 0.9, img.width, img.height)};
    });
    TextOCR ocr = ocrWith(fake);
    ocr.upscale = 2.0;
    ocr.minimumTextHeight = 0.25f;
    const auto lines = ocr.recognize(Image(100, 40));
    ASSERT_EQ(fake->calls().size(), 1u);
    EXPECT_EQ(fake->calls()[0].width, 200);
    EXPECT_EQ(fake->calls()[0].height, 80);
    EXPECT_EQ(fake->calls()[0].request.minimumTextHeight, 0.25f);
    expectBox(lines[0].words[0].bbox, {10, 20, 5, 10});
    expectBox(lines[0].bbox, {10, 20, 5, 10});
}

TEST(TextOCR, RecogniserErrorsPassThrough)
{
    auto fake = std::make_shared<ScriptedRecognizer>(std::vector<ScriptedRecognizer::Observation>{});
    fake->failWith("engine down");
    EXPECT_THROW(
        {
            try {
                ocrWith(fake).recognize(Image(10, 10));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "engine down");
                throw;
            }
        },
        std::runtime_error);
}

TEST(TextOCR, SegmentsJoinWordsUpToTheGapThreshold)
{
    // Words on a line are joined while the gap to the next one is at most the factor times the
    // height. In the first case, "a" ends at 10 and "b" starts at 20, a gap of 10, which equals
    // the height, so they join. A gap of 10.5 splits.
    auto line = [](double lineHeight, std::vector<OCRWord> words) {
        return OCRLine{"", {0, 0, 100, lineHeight}, 1, std::move(words)};
    };
    const struct {
        const char* name;
        OCRLine line;
        std::vector<std::string> want;
    } cases[] = {
        {"gap equal to height joins", line(10, {{"a", {0, 0, 10, 10}, 0.9}, {"b", {20, 0, 10, 10}, 0.6}}), {"a b"}},
        {"gap above height splits", line(10, {{"a", {0, 0, 10, 10}, 1}, {"b", {20.5, 0, 10, 10}, 1}}), {"a", "b"}},
        {"tiny line uses threshold 1", line(0.5, {{"a", {0, 0, 1, 1}, 1}, {"b", {2, 0, 1, 1}, 1}, {"c", {4.5, 0, 1, 1}, 1}}),
         {"a b", "c"}},
        {"words sorted by x", line(10, {{"b", {12, 0, 5, 10}, 1}, {"a", {0, 0, 10, 10}, 1}}), {"a b"}},
        {"no words", line(10, {}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        for (const TextSegment& s : TextOCR::segments({c.line}, 1.0))
            got.push_back(s.text);
        EXPECT_EQ(got, c.want);
    }
    const auto segs = TextOCR::segments({cases[0].line}, 1.0);
    // A segment takes its words' lowest confidence (0.6) and the union of their boxes.
    EXPECT_EQ(segs[0].confidence, 0.6);
    EXPECT_EQ(segs[0].bbox, (BBox{0, 0, 30, 10}));
}

// A header line whose box one word's stacked marks and descender swell to 25 px: its two
// columns 12.6 px apart stay one phrase against the box, and part against the words' own
// 15 px; a dash, under half the box's height, does not lower that height.
TEST(TextOCR, SegmentsCanMeasureGapsAgainstTheWordsHeight)
{
    const OCRLine header{"", {205, 23, 158, 25}, 1,
                         {{"Thành", {205, 28, 57, 14}, 1},
                          {"tiền", {269, 27, 35, 15}, 1},
                          {"Tỷ", {316.6, 23, 21, 25}, 1},
                          {"lệ", {347, 29, 16, 17}, 1}}};
    auto texts = [](const std::vector<TextSegment>& segs) {
        std::vector<std::string> out;
        for (const TextSegment& s : segs)
            out.push_back(s.text);
        return out;
    };
    // Against the 25 px box, the threshold is 0.6*25 = 15, which is above every gap (7, 12.6 and
    // 9.4), so all four words stay together.
    EXPECT_EQ(texts(TextOCR::segments({header}, 0.6)), (std::vector<std::string>{"Thành tiền Tỷ lệ"}));
    EXPECT_EQ(texts(TextOCR::segments({header}, 0.6, TextOCR::Height::words)),
              (std::vector<std::string>{"Thành tiền", "Tỷ lệ"}));

    const OCRLine dashes{"", {0, 0, 100, 20}, 1,
                         {{"—", {0, 9, 10, 2}, 1}, {"—", {11, 9, 10, 2}, 1}, {"Hà", {22, 2, 15, 16}, 1}}};
    // The dashes are 2 px high, under half the 20 px box, so only the 16 px of "Hà" counts.
    EXPECT_DOUBLE_EQ(TextOCR::wordHeight(dashes), 16);
}

TEST(VozudOzevError, Descriptions)
{
    // Each kind prefixes its message with its own fixed text.
    EXPECT_STREQ(VozudOzevError::imageLoadFailed("/tmp/a b.png").what(), "cannot load image: /tmp/a b.png");
    EXPECT_STREQ(VozudOzevError::invalidInput("cannot decode image x").what(), "invalid input: cannot decode image x");
    EXPECT_EQ(VozudOzevError::imageLoadFailed("p").kind(), VozudOzevError::Kind::imageLoadFailed);
}

TEST(TextOCR, InvalidUTF8FromARecogniserIsRepairedNotFatal)
{
    ScriptedRecognizer::Observation o;
    // Each invalid byte becomes U+FFFD, which takes 3 bytes, so "34" moves to [10,12). The ranges
    // index the repaired text.
    o.text = std::string("12 \xFF\xFE 34");
    o.ranges = {{{10, 12}, {0.5, 0, 0.2, 0.5}}};  // "34" once the two bad bytes read as U+FFFD
    const auto lines = ocrWith(std::make_shared<ScriptedRecognizer>(std::vector{o})).recognize(Image(10, 10));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "12 \uFFFD\uFFFD 34");
    ASSERT_EQ(lines[0].words.size(), 1u);
    // "12" has no range box and is dropped, which leaves the single word "34".
    EXPECT_EQ(lines[0].words[0].text, "34");
}
