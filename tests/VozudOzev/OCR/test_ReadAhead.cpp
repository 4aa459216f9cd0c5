/*
 * Tests ReadAhead::run, which runs a reading pass through a TextOCR, possibly more than once, and
 * may share the recogniser's work among helper threads. WidthRecognizer answers each image with
 * its width and records, under a mutex, how often each width was read and on which threads.
 * readTwice builds a pass whose second step depends on what the first step read. The tests compare
 * one thread with several for identical results and readings, check that small work stays on one
 * thread, check where a failure is thrown, and run the full screen pipeline both ways.
 */
#include "VozudOzev/Extraction/Pipeline.hpp"
#include "VozudOzev/OCR/ReadAhead.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"

#include "Support/ScreenFixtures.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using namespace VozudOzev;

namespace {

// Reads an image as its width ("w12"), slowly, noting each reading and the thread it ran on.
class WidthRecognizer final : public TextRecognizer {
public:
    std::vector<TextObservation> perform(const Image& image, const RecognitionRequest&) const override
    {
        // The 20 ms delay keeps readings slow enough that helper threads have a chance to overlap
        // them.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // `perform` is const and may run on several threads at once, so the mutable records are
        // guarded here.
        std::lock_guard lock(mutex);
        ++readings[image.width];
        threads.insert(std::this_thread::get_id());
        // Image widths are positive, so the default of -1 never fails.
        if (image.width == failing)
            throw TextRecognitionError("text recognition failed");
        TextObservation o;
        o.box = {0, 0, 1, 1};
        o.topCandidate = "w" + std::to_string(image.width);
        o.confidence = 1;
        return {o};
    }

    mutable std::mutex mutex;
    mutable std::map<int, int> readings;  // width -> times read
    mutable std::set<std::thread::id> threads;
    int failing = -1;
};

// A pass of independent reads whose second step depends on the first: what it read, in order.
std::vector<std::string> readTwice(const TextOCR& ocr, const ReadAhead::Tuning& tuning)
{
    std::vector<std::string> out;
    // Widths 1..12 read as "w1".."w12". The nine two-character texts, w1..w9, then ask for widths
    // 101..109, making 21 readings in all.
    ReadAhead::run(ocr, [&](const ReadAhead::Run& run) {
        std::vector<std::string> read;
        for (int w = 1; w <= 12; ++w)
            for (const OCRLine& line : run.ocr.recognize(Image(w, 4)))
                read.push_back(line.text);
        // Wider images where the first reading says so: known only once it is read.
        for (const std::string& text : std::vector<std::string>(read))
            if (text.size() == 2)
                for (const OCRLine& line : run.ocr.recognize(Image(100 + text[1] - '0', 4)))
                    read.push_back(line.text);
        // The callback may run more than once, so `out` keeps only the last call's readings.
        out = read;  // the last run's stands
    }, tuning);
    return out;
}

}  // namespace

TEST(ReadAhead, SameReadingsOnOneThreadOrSeveralEachReadOnce)
{
    auto one = std::make_shared<WidthRecognizer>();
    auto several = std::make_shared<WidthRecognizer>();
    // With one pixel per new helper, even these tiny images justify starting helpers.
    const ReadAhead::Tuning eager{.pixelsPerNewHelper = 1};
    const std::vector<std::string> alone = readTwice(TextOCR{.parallelReads = 1, .recognizer = one}, eager);
    const std::vector<std::string> sideBySide = readTwice(TextOCR{.parallelReads = 4, .recognizer = several}, eager);
    // Entry 12 is the first of the dependent reads: "w1" gives '1'-'0' = 1, so the width is 101.
    ASSERT_EQ(alone.size(), 21u);
    EXPECT_EQ(alone[12], "w101");
    EXPECT_EQ(sideBySide, alone);
    // Equal width-to-count maps mean both runs read the same images the same number of times.
    EXPECT_EQ(several->readings, one->readings);  // nothing read twice, nothing read for nothing
    EXPECT_EQ(one->threads.size(), 1u);
    EXPECT_GT(several->threads.size(), 1u);
}

// Loading a recogniser for a helper takes longer than a few crops' reading.
TEST(ReadAhead, FewPixelsAreReadWithoutHelpers)
{
    auto recognizer = std::make_shared<WidthRecognizer>();
    // The default tuning is used, and images only 4 px high stay below its helper threshold.
    readTwice(TextOCR{.parallelReads = 4, .recognizer = recognizer}, {});
    EXPECT_EQ(recognizer->threads.size(), 1u);
    // Each of the 21 widths is distinct, so the map has 21 entries.
    EXPECT_EQ(recognizer->readings.size(), 21u);
}

TEST(ReadAhead, FailureSurfacesWhereThePassAsksForThatReading)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        auto recognizer = std::make_shared<WidthRecognizer>();
        // Widths 1..6 succeed, and the pass throws when it reaches width 7.
        recognizer->failing = 7;
        int readBeforeFailing = 0;
        EXPECT_THROW(ReadAhead::run(TextOCR{.parallelReads = threads, .recognizer = recognizer},
                                    [&](const ReadAhead::Run& run) {
                                        for (int w = 1; w <= 12; ++w) {
                                            run.ocr.recognize(Image(w, 4));
                                            // Trial runs are not counted, so the total reflects
                                            // the run whose readings stand.
                                            readBeforeFailing += run.trial ? 0 : 1;
                                        }
                                    }),
                     TextRecognitionError);
        EXPECT_EQ(readBeforeFailing, 6);
    }
}

// The whole capture, read with the re-reads one after another and side by side.
TEST(ReadAhead, TableTheSameOnOneThreadAndOnSeveral)
{
    // Notes and each cell's position, text and confidence are joined into one string per thread
    // count and then compared.
    for (const char* name : {"gtk-number-column-no-grid", "sheet-no-grid"}) {
        SCOPED_TRACE(name);
        const Image image = TestSupport::ScreenFixtures::image(name);
        std::vector<std::string> outputs;
        for (int threads : {1, 4}) {
            Pipeline::Options options = Pipeline::standardOptions(std::nullopt, false);
            options.road = Pipeline::Road::screen;
            options.assembler.ocr.parallelReads = threads;
            const TableExtraction::Extraction e = Pipeline::make(options)->extract(image, {}, "capture");
            std::string out;
            for (const std::string& note : e.output.notes)
                out += note + "\n";
            ASSERT_EQ(e.output.tables.size(), 1u);
            for (const Cell& c : e.output.tables[0].cells)
                out += std::to_string(c.row) + "," + std::to_string(c.col) + " " + c.text + " " +
                       std::to_string(c.confidence.value_or(-1)) + "\n";
            outputs.push_back(out);
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        // The "read again" note shows that re-reads really happened, so the comparison covers
        // them.
        EXPECT_NE(outputs[0].find("read again"), std::string::npos);
    }
}
