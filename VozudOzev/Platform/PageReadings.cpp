/*
 * Caches recogniser readings keyed by the whole prepared page and its request. A 64-bit hash of
 * the size and pixels rejects most mismatches quickly, and full Key equality confirms a hit. Each
 * entry holds a shared_future, so a caller that finds an entry still being read waits on it rather
 * than reading again. Entries are dropped oldest first once their pixels together exceed the
 * budget, and a page larger than the budget bypasses the cache.
 */
#include "VozudOzev/Platform/PageReadings.hpp"

#include <cstring>
#include <exception>
#include <utility>

namespace VozudOzev {

namespace {

std::uint64_t hashOf(const PageReadings::Key& key)
{
    // A multiply-xor mix over the width, the height and then the pixels; equal keys always hash
    // equally.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(static_cast<std::uint64_t>(key.width));
    mix(static_cast<std::uint64_t>(key.height));
    // Eight pixels at a time: a large page is hashed in a few milliseconds.
    const std::uint8_t* p = key.grey.data();
    const size_t n = key.grey.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v = 0;
        std::memcpy(&v, p + i, 8);
        mix(v);
    }
    for (; i < n; ++i)
        mix(p[i]);
    return h;
}

double pixelsOf(const PageReadings::Key& key)
{
    return static_cast<double>(key.width) * key.height;
}

}  // namespace

PageReadings::PageReadings(double keptPixels) : keptPixels_(keptPixels) {}

std::vector<TextObservation> PageReadings::reading(Key key, const std::function<std::vector<TextObservation>()>& read)
{
    // A page larger than the whole budget is read directly, never stored; with a budget of 0, this
    // holds for any page with pixels.
    if (pixelsOf(key) > keptPixels_)
        return read();
    const std::uint64_t hash = hashOf(key);
    std::promise<std::vector<TextObservation>> made;
    std::shared_future<std::vector<TextObservation>> result;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_)
            if (!found && e.hash == hash && e.key == key) {
                result = e.result;
                found = true;
            }
        if (!found) {
            // The entry goes in before the read starts, so later callers of the same page find it
            // and wait.
            result = made.get_future().share();
            entries_.push_back({std::move(key), hash, result});
            double pixels = 0;
            for (const Entry& e : entries_)
                pixels += pixelsOf(e.key);
            // The newest entry is never evicted, and it fits the budget, so the total ends within
            // keptPixels; dropped entries stay valid for callers already holding their futures.
            while (entries_.size() > 1 && pixels > keptPixels_) {
                pixels -= pixelsOf(entries_.front().key);
                entries_.pop_front();
            }
        }
    }
    if (found)
        return result.get();  // waited for outside the lock: another thread may be reading it
    try {
        // The read runs outside the lock; its result or its exception reaches every caller sharing
        // the future.
        made.set_value(read());
    } catch (...) {
        made.set_exception(std::current_exception());
    }
    return result.get();
}

}  // namespace VozudOzev
