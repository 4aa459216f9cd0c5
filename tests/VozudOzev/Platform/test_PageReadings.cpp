/*
 * Tests for PageReadings, which keeps the result of reading a prepared page, keyed by its pixels,
 * size, background and requested characters. A repeated key returns the stored observations
 * without calling the reader again. Stored pages are bounded by a pixel budget given to the
 * constructor, and older pages are dropped first. A failure is kept and rethrown to later callers
 * of the same page. A caller arriving while that page is being read gets the same result.
 */
#include "VozudOzev/Platform/PageReadings.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"

#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace VozudOzev;

namespace {

PageReadings::Key pageOf(int width, int height, std::uint8_t shade, std::string characters = {})
{
    PageReadings::Key key;
    key.grey.assign(static_cast<size_t>(width) * height, 255);
    // Only the middle pixel varies, so a different shade makes a different key, and Counted reads
    // that shade back as the text.
    key.grey[key.grey.size() / 2] = shade;
    key.width = key.imageWidth = width;
    key.height = key.imageHeight = height;
    key.background = 255;
    key.request.characters = std::move(characters);
    return key;
}

// A reader that counts its readings and answers its page's middle shade as the text.
struct Counted {
    int reads = 0;
    std::vector<TextObservation> operator()(const PageReadings::Key& key)
    {
        ++reads;
        TextObservation o;
        // The text is the middle shade in decimal, so a shade of 9 reads as "9".
        o.topCandidate = std::to_string(key.grey[key.grey.size() / 2]);
        return {o};
    }
};

std::string textOf(const std::vector<TextObservation>& observations)
{
    // An empty result reads as an empty string.
    return observations.empty() ? std::string() : *observations.front().topCandidate;
}

}  // namespace

TEST(PageReadings, APagePreparedTheSameIsReadOnceAndAnythingElseIsReadAgain)
{
    PageReadings readings(1'000'000);
    Counted reader;
    const struct {
        PageReadings::Key key;
        std::string text;
        int readsAfter;
    } cases[] = {
        {pageOf(40, 20, 0), "0", 1},
        {pageOf(40, 20, 0), "0", 1},        // the same page
        {pageOf(40, 20, 9), "9", 2},        // one pixel else
        {pageOf(20, 40, 0), "0", 3},        // another size
        {pageOf(40, 20, 0, "0123"), "0", 4},  // read for other characters
        {pageOf(40, 20, 9), "9", 4},
    };
    for (const auto& c : cases) {
        // The reader lambda is called only when the cache does not hold the key; readsAfter counts
        // those calls across the cases.
        const std::vector<TextObservation> read = readings.reading(c.key, [&] { return reader(c.key); });
        EXPECT_EQ(textOf(read), c.text);
        EXPECT_EQ(reader.reads, c.readsAfter);
    }
}

TEST(PageReadings, KeepsOnlyTheLatestPagesWithinItsPixels)
{
    // The budget fits exactly two 40×20 pages: shades 1, 2 and 3 read, 3 drops 1, so 1 reads again
    // for four reads, while 3 is still held.
    PageReadings readings(2 * 40 * 20);
    Counted reader;
    for (std::uint8_t shade : {1, 2, 3, 1})  // the first is let go when the third comes
        readings.reading(pageOf(40, 20, shade), [&, shade] { return reader(pageOf(40, 20, shade)); });
    EXPECT_EQ(reader.reads, 4);
    readings.reading(pageOf(40, 20, 3), [&] { return reader(pageOf(40, 20, 3)); });
    EXPECT_EQ(reader.reads, 4);

    // A budget of 0 keeps nothing, so both calls read and the count goes from 4 to 6.
    PageReadings none(0);
    for (int i = 0; i < 2; ++i)
        none.reading(pageOf(4, 4, 0), [&] { return reader(pageOf(4, 4, 0)); });
    EXPECT_EQ(reader.reads, 6);
}

TEST(PageReadings, AFailedReadingFailsForEveryCallerOfThatPage)
{
    PageReadings readings(1'000'000);
    int reads = 0;
    const auto failing = [&]() -> std::vector<TextObservation> {
        ++reads;
        throw TextRecognitionError("text recognition failed");
    };
    EXPECT_THROW(readings.reading(pageOf(8, 8, 0), failing), TextRecognitionError);
    EXPECT_THROW(readings.reading(pageOf(8, 8, 0), failing), TextRecognitionError);
    // The second call throws without calling the reader, showing the failure itself was kept for
    // that page.
    EXPECT_EQ(reads, 1);
}

// A caller asking for the page another thread is reading waits for that reading.
TEST(PageReadings, ACallerWhileThePageIsBeingReadGetsThatReading)
{
    PageReadings readings(1'000'000);
    std::latch reading(1);
    // `reading` signals that the first reader has begun, and `release` holds it inside the reader
    // until the second thread lets it go.
    std::latch release(1);
    int reads = 0;
    std::string first;
    std::jthread reader([&] {
        first = textOf(readings.reading(pageOf(8, 8, 7), [&] {
            ++reads;
            reading.count_down();
            release.wait();
            TextObservation o;
            o.topCandidate = "7";
            return std::vector<TextObservation>{o};
        }));
    });
    reading.wait();
    std::jthread second([&] { release.count_down(); });
    // The release may come before or after this call starts. Either way it must get "7" without
    // running its own reader: either it waits on the running read or it finds the stored result.
    const std::string again = textOf(readings.reading(pageOf(8, 8, 7), [&] {
        ++reads;
        return std::vector<TextObservation>{};
    }));
    reader.join();
    EXPECT_EQ(again, "7");
    EXPECT_EQ(first, "7");
    EXPECT_EQ(reads, 1);
}
