#include "VozudOzev/Platform/SerialOpenMP.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

using namespace VozudOzev;

// The entry points as GCC's OpenMP code calls them; the bodies below are written as it
// outlines a region's body.
extern "C" {
void GOMP_parallel(void (*fn)(void*), void* data, unsigned threads, unsigned flags);
void GOMP_parallel_sections(void (*fn)(void*), void* data, unsigned threads, unsigned count, unsigned flags);
unsigned GOMP_sections_next();
void GOMP_sections_end_nowait();
}

namespace {

struct Ran {
    std::mutex mutex;
    std::vector<unsigned> sections;  // in the order they ran
    std::vector<std::thread::id> threads;
    unsigned innerCount = 0;  // sections of a region opened inside the first section
    std::vector<unsigned> inner;
};

void sectionsBody(void* data)
{
    auto& ran = *static_cast<Ran*>(data);
    for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next()) {
        std::lock_guard lock(ran.mutex);
        ran.sections.push_back(s);
        ran.threads.push_back(std::this_thread::get_id());
    }
    GOMP_sections_end_nowait();
}

void innerBody(void* data)
{
    auto& ran = *static_cast<Ran*>(data);
    for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next())
        ran.inner.push_back(s);
    GOMP_sections_end_nowait();
}

// Its first section opens a region of its own.
void nestingBody(void* data)
{
    auto& ran = *static_cast<Ran*>(data);
    for (unsigned s = GOMP_sections_next(); s != 0; s = GOMP_sections_next()) {
        if (s == 1)
            GOMP_parallel_sections(innerBody, data, 0, ran.innerCount, 0);
        ran.sections.push_back(s);
    }
    GOMP_sections_end_nowait();
}

void parallelBody(void* data)
{
    auto& ran = *static_cast<Ran*>(data);
    std::lock_guard lock(ran.mutex);
    ran.threads.push_back(std::this_thread::get_id());
}

}  // namespace

// Were the program's definitions not exported, Tesseract's regions would each make a team
// again, a system call every time step, silently.
TEST(SerialOpenMP, TheProgramsEntryPointsAreTheOnesTesseractCalls)
{
    EXPECT_TRUE(SerialOpenMP::inEffect());
}

TEST(SerialOpenMP, SectionsRunOnceEach_OnTheCallingThreadInOrderWhenSerial)
{
    for (const bool serial : {true, false}) {
        SCOPED_TRACE(serial ? "serial thread" : "thread left to the runtime");
        Ran ran;
        std::thread::id caller;
        std::thread([&] {
            caller = std::this_thread::get_id();
            if (serial)
                SerialOpenMP::applyToThisThread();
            GOMP_parallel_sections(sectionsBody, &ran, 4, 3, 0);
        }).join();
        std::vector<unsigned> sorted = ran.sections;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<unsigned>{1, 2, 3}));
        if (serial) {
            EXPECT_EQ(ran.sections, (std::vector<unsigned>{1, 2, 3}));
            EXPECT_EQ(ran.threads, std::vector<std::thread::id>(3, caller));
        }
    }
}

TEST(SerialOpenMP, ARegionsBodyRunsOnceOnTheCallingThreadWhenSerial)
{
    Ran ran;
    std::thread::id caller;
    std::thread([&] {
        caller = std::this_thread::get_id();
        SerialOpenMP::applyToThisThread();
        GOMP_parallel(parallelBody, &ran, 4, 0);
    }).join();
    EXPECT_EQ(ran.threads, std::vector<std::thread::id>{caller});
}

// A region opened inside a section hands out its own sections, and the outer region's go on
// where they stood.
TEST(SerialOpenMP, ANestedRegionLeavesTheOuterSectionsWhereTheyStood)
{
    Ran ran;
    ran.innerCount = 2;
    std::thread([&] {
        SerialOpenMP::applyToThisThread();
        GOMP_parallel_sections(nestingBody, &ran, 4, 3, 0);
    }).join();
    EXPECT_EQ(ran.inner, (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(ran.sections, (std::vector<unsigned>{1, 2, 3}));
}
