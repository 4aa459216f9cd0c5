#include "VozudOzev/OCR/StartedReadings.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace VozudOzev;

namespace {

// Reads an image as its width and the characters asked for ("w12:0123"), noting each
// reading and the thread it ran on; an image as wide as `failing` fails.
class WidthRecognizer final : public TextRecognizer {
public:
    std::vector<TextObservation> perform(const Image& image, const RecognitionRequest& request) const override
    {
        std::lock_guard lock(mutex);
        ++readings[image.width];
        threads.insert(std::this_thread::get_id());
        if (image.width == failing)
            throw TextRecognitionError("text recognition failed");
        TextObservation o;
        o.box = {0, 0, 1, 1};
        o.topCandidate = "w" + std::to_string(image.width) + ":" + request.characters;
        o.confidence = 1;
        return {o};
    }

    mutable std::mutex mutex;
    mutable std::map<int, int> readings;  // width -> times read
    mutable std::set<std::thread::id> threads;
    int failing = -1;
};

std::string textOf(const std::vector<TextObservation>& observations)
{
    return observations.empty() ? "" : observations.front().topCandidate.value_or("");
}

}  // namespace

// A reading started early is made once, on another thread, and answered when asked for; a
// reading not started, or asked for with another request, is made on the spot, as the inner
// recogniser makes it.
TEST(StartedReadings, AnswersWhatWasStartedAndReadsTheRest)
{
    auto inner = std::make_shared<WidthRecognizer>();
    RecognitionRequest digits;
    digits.characters = "0123";
    {
        StartedReadings readings(inner);
        readings.start(Image(7, 4), {});
        EXPECT_EQ(textOf(readings.perform(Image(7, 4), {})), "w7:");
        EXPECT_EQ(textOf(readings.perform(Image(7, 4), {})), "w7:");
        EXPECT_EQ(textOf(readings.perform(Image(7, 4), digits)), "w7:0123");
        EXPECT_EQ(textOf(readings.perform(Image(9, 4), {})), "w9:");
    }
    EXPECT_EQ(inner->readings, (std::map<int, int>{{7, 2}, {9, 1}}));
    EXPECT_EQ(inner->threads.count(std::this_thread::get_id()), 1u);  // the ones not started
    EXPECT_EQ(inner->threads.size(), 2u);                              // and the started one
}

TEST(StartedReadings, AStartedReadingsFailureIsThrownWhereItIsAskedFor)
{
    auto inner = std::make_shared<WidthRecognizer>();
    inner->failing = 5;
    StartedReadings readings(inner);
    readings.start(Image(5, 4), {});
    EXPECT_THROW(readings.perform(Image(5, 4), {}), TextRecognitionError);
    EXPECT_EQ(textOf(readings.perform(Image(6, 4), {})), "w6:");
}

// Started and never asked for: the reading finishes before the recogniser goes.
TEST(StartedReadings, AReadingNeverAskedForEndsWithTheRecogniser)
{
    auto inner = std::make_shared<WidthRecognizer>();
    {
        StartedReadings readings(inner);
        readings.start(Image(3, 4), {});
    }
    EXPECT_EQ(inner->readings, (std::map<int, int>{{3, 1}}));
}
