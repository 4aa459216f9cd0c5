/*
 * Runs a row-range callback over bands of rows, one helper thread per band after the first while
 * the calling thread works the first; the jthreads join as the vector leaves scope.
 */
#include "Kestrow/Capture/RowStripes.hpp"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

namespace Kestrow {

void forRowStripes(int rows, int stripes, const std::function<void(int begin, int end)>& work) {
    stripes = std::clamp(stripes, 1, std::max(1, rows));
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(stripes - 1));
    for (int i = 1; i < stripes; ++i) {
        // Rows 10, stripes 4: helpers take 2–5, 5–7 and 7–10, and the caller takes 0–2.
        const int begin = int(std::int64_t(rows) * i / stripes);
        const int end = int(std::int64_t(rows) * (i + 1) / stripes);
        try {
            helpers.emplace_back(work, begin, end);
        } catch (const std::system_error&) {
            work(begin, end);  // no thread to be had: this band on the caller too
        }
    }
    if (rows > 0) work(0, rows / stripes);
}

int screenPassStripes() {
    const int maxStripes = 4;
    // A reported concurrency of zero still gives one band.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, maxStripes);
}

}  // namespace Kestrow
