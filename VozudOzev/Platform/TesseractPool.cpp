/*
 * Lends Tesseract engines per settings key. borrow takes an idle engine or makes one on the
 * calling thread, and a Lease puts its engine back, cleared, into the idle list when it ends.
 * prepareAhead makes a key's first engine on a jthread and counts it in makingAhead_, so borrow
 * and settle wait for it instead of loading the same data twice. count_ holds engines made or
 * being made per key, so each key is made ahead at most once. mutex_ guards all the maps, and
 * made_ is notified when an engine goes idle or a maker finishes.
 */
#include "VozudOzev/Platform/TesseractPool.hpp"

#include "VozudOzev/Platform/HugePageHeap.hpp"
#include "VozudOzev/Platform/SerialOpenMP.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"
#include "VozudOzev/Platform/UniversalAmbigs.hpp"

#include <algorithm>
#include <system_error>
#include <tesseract/baseapi.h>

namespace VozudOzev {

namespace {

std::unique_ptr<tesseract::TessBaseAPI> makeEngine(const TesseractPool::Settings& s)
{
    // Also what brings the loader's override into every program that makes an engine.
    [[maybe_unused]] static const bool ambigsLeftOut = UniversalAmbigs::inEffect();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    std::vector<std::string> names{"debug_file"};
    std::vector<std::string> values{"/dev/null"};
    // Without correction both dictionary word lists are switched off at Init, the only point they
    // can be chosen.
    if (!s.correction) {
        names.insert(names.end(), {"load_system_dawg", "load_freq_dawg"});
        values.insert(values.end(), {"0", "0"});
    }
    if (api->Init(s.dataPath.empty() ? nullptr : s.dataPath.c_str(), s.languages.c_str(), tesseract::OEM_LSTM_ONLY,
                  nullptr, 0, &names, &values, false) != 0)
        throw TextRecognitionError("text recognition unavailable: cannot load language data \"" + s.languages + "\"");
    return api;
}

std::string keyOf(const TesseractPool::Settings& s)
{
    // Newlines part the fields: an empty path, "vie" and correction give "\nvie\n1".
    return s.dataPath + '\n' + s.languages + (s.correction ? "\n1" : "\n0");
}

}  // namespace

TesseractPool::Lease::Lease(TesseractPool& pool, std::string key, std::unique_ptr<tesseract::TessBaseAPI> api)
    : pool_(pool), key_(std::move(key)), api_(std::move(api))
{
}

TesseractPool::Lease::~Lease()
{
    // Cleared before it goes back, so the next borrower starts without this one's image or
    // results.
    api_->Clear();
    std::lock_guard lock(pool_.mutex_);
    pool_.idle_[key_].push_back(std::move(api_));
    pool_.made_.notify_all();
}

TesseractPool::TesseractPool() = default;

TesseractPool::~TesseractPool()
{
    makers_.clear();  // joins: a maker still loading puts its instance into idle_
}

TesseractPool::Lease TesseractPool::borrow(const Settings& settings)
{
    // The instance is made and used on this thread: settle the thread policy before either.
    SerialOpenMP::applyToThisThread();
    const std::string key = keyOf(settings);
    {
        std::unique_lock lock(mutex_);
        // Waits only while another thread is making this key ahead. Once that maker finishes, an
        // idle engine is taken if there is one, or else one is made here.
        made_.wait(lock, [&] { return !idle_[key].empty() || makingAhead_[key] == 0; });
        auto& idle = idle_[key];
        if (!idle.empty()) {
            auto api = std::move(idle.back());
            idle.pop_back();
            return Lease(*this, key, std::move(api));
        }
        // Counted before the lock drops, so a prepareAhead for this key made meanwhile starts
        // nothing.
        ++count_[key];
    }
    HugePageHeap::reserve();
    try {
        return Lease(*this, key, makeEngine(settings));
    } catch (...) {
        std::lock_guard lock(mutex_);
        --count_[key];
        throw;
    }
}

void TesseractPool::settle()
{
    std::unique_lock lock(mutex_);
    made_.wait(lock, [&] {
        return std::all_of(makingAhead_.begin(), makingAhead_.end(), [](const auto& k) { return k.second == 0; });
    });
}

void TesseractPool::prepareAhead(const Settings& settings)
{
    HugePageHeap::reserve();
    const std::string key = keyOf(settings);
    std::lock_guard lock(mutex_);
    if (count_[key] > 0)
        return;
    ++count_[key];
    ++makingAhead_[key];
    auto make = [this, settings, key] {
        SerialOpenMP::applyToThisThread();
        std::unique_ptr<tesseract::TessBaseAPI> api;
        try {
            api = makeEngine(settings);
        } catch (...) {
            // borrow makes one itself and reports why it cannot
        }
        std::lock_guard lock(mutex_);
        if (api)
            idle_[key].push_back(std::move(api));
        else
            --count_[key];
        --makingAhead_[key];
        made_.notify_all();
    };
    try {
        // Settings and key are captured by value because the thread outlives this call; the
        // destructor joins it.
        makers_.emplace_back(std::move(make));
    } catch (const std::system_error&) {
        // No thread to spare: the first borrower makes it instead.
        --count_[key];
        --makingAhead_[key];
    }
}

}  // namespace VozudOzev
