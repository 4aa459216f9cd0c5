#include "Kestrow/Capture/HugeImage.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace Kestrow::HugeImage {

namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
// A screen's frame and its dim, for up to two screens.
constexpr std::size_t keptMappings = 4;

struct Mapping {
    void* base = nullptr;
    std::size_t length = 0;
};

// Memory of images gone, kept for the next ones; the last copy of an image may go on any thread.
struct Kept {
    std::mutex mutex;
    std::vector<Mapping> mappings;
};

Kept& kept() {
    static Kept* k = new Kept;  // never destroyed: images may outlive static destruction
    return *k;
}

void giveBack(void* info) {
    auto* m = static_cast<Mapping*>(info);
    {
        Kept& k = kept();
        std::lock_guard lock(k.mutex);
        if (k.mappings.size() < keptMappings) {
            k.mappings.push_back(*m);
            delete m;
            return;
        }
    }
    munmap(m->base, m->length);
    delete m;
}

Mapping take(std::size_t length) {
    {
        Kept& k = kept();
        std::lock_guard lock(k.mutex);
        for (auto it = k.mappings.begin(); it != k.mappings.end(); ++it)
            if (it->length == length) {
                const Mapping m = *it;
                k.mappings.erase(it);
                return m;
            }
    }
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return {};
    return {base, length};
}

std::uintptr_t pixelsStart(const Mapping& m) {
    return (reinterpret_cast<std::uintptr_t>(m.base) + hugePage - 1) & ~(hugePage - 1);
}

}  // namespace

QImage make(QSize size, QImage::Format format) {
    const qsizetype stride = qsizetype(size.width()) * 4;
    if (size.isEmpty() || QImage::toPixelFormat(format).bitsPerPixel() != 32) return QImage(size, format);
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    // One huge page more than needed, so the pixels can start on a huge page's boundary.
    const Mapping m = take(bytes + hugePage);
    if (!m.base) return QImage(size, format);
    const std::uintptr_t start = pixelsStart(m);
    // Advice only: where the kernel has no huge pages to give, the pages are ordinary ones.
    madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    auto* info = new Mapping(m);
    QImage image(reinterpret_cast<uchar*>(start), size.width(), size.height(), stride, format, giveBack, info);
    if (image.isNull()) {
        giveBack(info);
        return QImage(size, format);
    }
    return image;
}

void release() {
    std::vector<Mapping> mappings;
    {
        Kept& k = kept();
        std::lock_guard lock(k.mutex);
        mappings.swap(k.mappings);
    }
    for (const Mapping& m : mappings) munmap(m.base, m.length);
}

}  // namespace Kestrow::HugeImage
