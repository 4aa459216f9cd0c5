#include "VozudOzev/OCR/ReadAhead.hpp"

#include "VozudOzev/Platform/Processors.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace VozudOzev {

namespace {

std::uint64_t hashOf(const Image& image, const RecognitionRequest& request)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint64_t>(image.width));
    mix(static_cast<std::uint64_t>(image.height));
    for (std::uint8_t v : image.rgb)
        mix(v);
    for (char c : request.characters)
        mix(static_cast<unsigned char>(c));
    return h;
}

// One recognition asked for, and what came of it once read.
struct Reading {
    Image image;
    RecognitionRequest request;
    bool read = false;
    std::vector<TextObservation> observations;
    std::exception_ptr error;  // thrown where the pass asks for it, as it would have been
};

// Answers from the readings made so far. In a try it notes what it has not read and
// answers nothing; in the real run it reads that on the spot.
class Memo final : public TextRecognizer {
public:
    explicit Memo(std::shared_ptr<const TextRecognizer> inner) : inner_(std::move(inner)) {}

    bool trial = false;

    std::vector<TextObservation> perform(const Image& image, const RecognitionRequest& request) const override
    {
        Reading* found = find(image, request);
        if (found && found->read) {
            if (found->error)
                std::rethrow_exception(found->error);
            return found->observations;
        }
        if (!trial)
            return inner_->perform(image, request);
        if (!found) {
            readings_.push_back(std::make_unique<Reading>(Reading{image, request}));
            byHash_.emplace(hashOf(image, request), readings_.size() - 1);
            missed_.push_back(readings_.back().get());
        }
        return {};
    }

    size_t misses() const { return missed_.size(); }

    // Reads what the last try missed, on up to `threads` threads; the caller's is one of them.
    void readMissed(int threads, const ReadAhead::Tuning& tuning)
    {
        std::vector<Reading*> batch = std::move(missed_);
        missed_.clear();
        double pixels = 0;
        for (const Reading* r : batch)
            pixels += static_cast<double>(r->image.width) * r->image.height + tuning.pixelsPerRead;
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < batch.size(); i = next++) {
                Reading& r = *batch[i];
                try {
                    r.observations = inner_->perform(r.image, r.request);
                } catch (...) {
                    r.error = std::current_exception();
                }
            }
        };
        const size_t helpers = std::min({static_cast<size_t>(std::max(threads - 1, 0)), batch.size() - 1,
                                         std::max(warmHelpers(), static_cast<size_t>(
                                                                     pixels / std::max(tuning.pixelsPerNewHelper, 1.0)))});
        noteHelpers(helpers);
        {
            std::vector<std::jthread> pool;
            for (size_t i = 0; i < helpers; ++i) {
                try {
                    pool.emplace_back(work);
                } catch (const std::system_error&) {
                    break;  // no thread to spare: fewer read it
                }
            }
            work();
        }
        for (Reading* r : batch)
            r->read = true;
    }

private:
    // Helpers whose recognisers earlier batches made, per recogniser: they wait idle in its
    // pool, so as many helpers cost no loading.
    static std::mutex& warmMutex()
    {
        static std::mutex m;
        return m;
    }
    struct Warm {
        std::weak_ptr<const TextRecognizer> recognizer;  // a recogniser gone frees its address
        size_t helpers = 0;
    };
    static std::map<const TextRecognizer*, Warm>& warm()
    {
        static std::map<const TextRecognizer*, Warm> helpers;
        return helpers;
    }
    // Under warmMutex: this recogniser's entry, a stale one at its address cleared. Entries of
    // recognisers gone are dropped: a capture may wrap the recogniser in one of its own.
    Warm& warmEntry() const
    {
        std::erase_if(warm(), [](const auto& entry) { return entry.second.recognizer.expired(); });
        Warm& w = warm()[inner_.get()];
        if (w.recognizer.expired())
            w = {inner_, 0};
        return w;
    }
    size_t warmHelpers() const
    {
        std::lock_guard lock(warmMutex());
        return warmEntry().helpers;
    }
    void noteHelpers(size_t helpers) const
    {
        std::lock_guard lock(warmMutex());
        Warm& w = warmEntry();
        w.helpers = std::max(w.helpers, helpers);
    }

    Reading* find(const Image& image, const RecognitionRequest& request) const
    {
        auto [from, to] = byHash_.equal_range(hashOf(image, request));
        for (auto it = from; it != to; ++it) {
            Reading& r = *readings_[it->second];
            if (r.image == image && r.request == request)
                return &r;
        }
        return nullptr;
    }

    std::shared_ptr<const TextRecognizer> inner_;
    mutable std::vector<std::unique_ptr<Reading>> readings_;
    mutable std::multimap<std::uint64_t, size_t> byHash_;
    mutable std::vector<Reading*> missed_;
};

}  // namespace

int ReadAhead::threads(const TextOCR& ocr)
{
    return ocr.parallelReads > 0 ? ocr.parallelReads : Processors::available();
}

void ReadAhead::run(const TextOCR& ocr, const std::function<void(const Run&)>& pass)
{
    run(ocr, pass, Tuning{});
}

void ReadAhead::run(const TextOCR& ocr, const std::function<void(const Run&)>& pass, const Tuning& tuning)
{
    const int n = threads(ocr);
    if (n <= 1 || !ocr.recognizer) {
        pass({ocr, false, [] { return size_t{0}; }});
        return;
    }
    auto memo = std::make_shared<Memo>(ocr.recognizer);
    Run run{ocr, true, [&memo] { return memo->misses(); }};
    run.ocr.recognizer = memo;
    for (int t = 0; t < tuning.trials; ++t) {
        memo->trial = true;
        try {
            pass(run);
        } catch (...) {
            break;  // the real run meets the same failure where it stands
        }
        // Given every reading it asked for, the try was the real run.
        if (memo->misses() == 0)
            return;
        memo->readMissed(n, tuning);
    }
    memo->trial = false;
    run.trial = false;
    pass(run);
}

}  // namespace VozudOzev
