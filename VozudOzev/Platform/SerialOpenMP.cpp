#include "VozudOzev/Platform/SerialOpenMP.hpp"

#include <dlfcn.h>
#include <utility>

namespace {

// Set on the threads whose regions run serially: there the runtime would make a team of
// one, which runs the region's body once on this thread, and so do the entry points below.
thread_local bool serial = false;

// The sections of a parallel-sections region run here, handed out in order.
struct Sections {
    unsigned next = 0;
    unsigned count = 0;
    bool active = false;
};
thread_local Sections sections;

template <class Function>
Function runtime(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The body of a region run on this thread, with `inside` as the sections it hands out.
void runHere(void (*fn)(void*), void* data, Sections inside)
{
    const Sections outer = std::exchange(sections, inside);
    fn(data);
    sections = outer;
}

}  // namespace

// The runtime's entry points as GCC's OpenMP code calls them (libgomp's ABI).
extern "C" {

void GOMP_parallel(void (*fn)(void*), void* data, unsigned threads, unsigned flags)
{
    using Parallel = void (*)(void (*)(void*), void*, unsigned, unsigned);
    static const auto inRuntime = runtime<Parallel>("GOMP_parallel");
    if (serial || !inRuntime)
        runHere(fn, data, {});
    else
        inRuntime(fn, data, threads, flags);
}

void GOMP_parallel_sections(void (*fn)(void*), void* data, unsigned threads, unsigned count, unsigned flags)
{
    using ParallelSections = void (*)(void (*)(void*), void*, unsigned, unsigned, unsigned);
    static const auto inRuntime = runtime<ParallelSections>("GOMP_parallel_sections");
    if (serial || !inRuntime)
        runHere(fn, data, {1, count, true});
    else
        inRuntime(fn, data, threads, count, flags);
}

unsigned GOMP_sections_next()
{
    static const auto inRuntime = runtime<unsigned (*)()>("GOMP_sections_next");
    if (sections.active || !inRuntime)
        return sections.next <= sections.count ? sections.next++ : 0;
    return inRuntime();
}

void GOMP_sections_end_nowait()
{
    static const auto inRuntime = runtime<void (*)()>("GOMP_sections_end_nowait");
    if (!sections.active && inRuntime)
        inRuntime();
}

}  // extern "C"

namespace VozudOzev::SerialOpenMP {

void applyToThisThread()
{
    thread_local bool applied = false;
    if (applied)
        return;
    applied = true;
    serial = true;
    // Also for a region that does not come here: with no active level allowed, the runtime
    // makes it inactive, whatever team size it asks for; the setting belongs to the calling
    // thread, so other OpenMP users keep theirs.
    using SetInt = void (*)(int);
    static const auto setMaxActiveLevels = reinterpret_cast<SetInt>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (setMaxActiveLevels)
        setMaxActiveLevels(0);
}

bool inEffect()
{
    void* taken = dlsym(RTLD_DEFAULT, "GOMP_parallel_sections");
    Dl_info where{};
    Dl_info ours{};
    return taken != nullptr && dladdr(taken, &where) != 0 &&
           dladdr(reinterpret_cast<void*>(&applyToThisThread), &ours) != 0 && where.dli_fbase == ours.dli_fbase;
}

}  // namespace VozudOzev::SerialOpenMP
