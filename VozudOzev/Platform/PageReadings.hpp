#pragma once

#include "VozudOzev/Platform/TextRecognizer.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace VozudOzev {

// The recogniser's readings of the pages it prepared, kept so that a page prepared the same
// as one read before is not read again: a page whose shaded cells its preparation made
// background already is prepared the same when those cells are read again with the shades
// made white, and a crop may be asked for by more than one pass. A reading another thread is
// making is waited for. Reading the same prepared page gives the same words, so what is
// answered does not depend on which call read it.
class PageReadings {
public:
    // A prepared page and what it is read for.
    struct Key {
        std::vector<std::uint8_t> grey;
        int width = 0;
        int height = 0;
        int background = 0;
        double scaleX = 1;
        double scaleY = 1;
        int imageWidth = 0;   // the boxes are given in this image's space
        int imageHeight = 0;
        RecognitionRequest request;

        bool operator==(const Key&) const = default;
    };

    // keptPixels: the prepared pixels of the readings kept, the latest first; 0 keeps none.
    explicit PageReadings(double keptPixels);

    // The reading of the page, made by `read` unless it was made or is being made already;
    // an error `read` throws is thrown to every caller of that page.
    std::vector<TextObservation> reading(Key key, const std::function<std::vector<TextObservation>()>& read);

private:
    struct Entry {
        Key key;
        std::uint64_t hash = 0;
        std::shared_future<std::vector<TextObservation>> result;
    };

    double keptPixels_;
    std::mutex mutex_;
    std::deque<Entry> entries_;  // oldest first
};

}  // namespace VozudOzev
