#pragma once

#include "VozudOzev/Platform/TextRecognizer.hpp"

#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VozudOzev {

// A recogniser with readings started early, each on a thread of its own, while the caller
// goes on with other work: a reading later asked for with the same image and request waits
// for the one started instead of being made again; any other is made by the inner
// recogniser on the spot. What it answers is what the inner recogniser would, whenever the
// reading was made, so a caller's result does not depend on what was started.
class StartedReadings final : public TextRecognizer {
public:
    explicit StartedReadings(std::shared_ptr<const TextRecognizer> inner);
    StartedReadings(const StartedReadings&) = delete;
    StartedReadings& operator=(const StartedReadings&) = delete;
    ~StartedReadings() override;  // waits for the readings still being made

    // Starts reading; when no thread can be had, the reading is made when asked for.
    void start(const Image& image, const RecognitionRequest& request);

    std::vector<TextObservation> perform(const Image& image, const RecognitionRequest& request) const override;

private:
    struct Started {
        Image image;
        RecognitionRequest request;
        std::shared_future<std::vector<TextObservation>> result;
    };

    std::shared_ptr<const TextRecognizer> inner_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Started>> started_;
    std::vector<std::jthread> threads_;  // declared last: joined before the rest goes
};

}  // namespace VozudOzev
