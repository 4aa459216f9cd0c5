#include "VozudOzev/Platform/TesseractPool.hpp"
#include "VozudOzev/Platform/TextRecognitionError.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <tesseract/baseapi.h>
#include <thread>
#include <vector>

using namespace VozudOzev;

// Callers arriving while an instance is made ahead share it or make their own; none waits
// forever, and the one made ahead is lent, not made twice.
TEST(TesseractPool, BorrowersWhileAnInstanceIsMadeAheadAllGetOne)
{
    TesseractPool pool;
    const TesseractPool::Settings eng{"", "eng", false};
    pool.prepareAhead(eng);
    pool.prepareAhead(eng);  // a second call starts no second maker
    std::vector<std::string> languages(3);
    {
        std::vector<std::jthread> callers;
        for (auto& read : languages)
            callers.emplace_back([&pool, &eng, &read] {
                const TesseractPool::Lease lease = pool.borrow(eng);
                read = (*lease).GetInitLanguagesAsString();
            });
    }
    EXPECT_EQ(languages, std::vector<std::string>(3, "eng"));
}

TEST(TesseractPool, DataThatCannotLoadAheadIsReportedByTheBorrower)
{
    TesseractPool pool;
    const TesseractPool::Settings missing{
        (std::filesystem::temp_directory_path() / "vantrel-no-tessdata").string(), "vie", false};
    pool.prepareAhead(missing);
    pool.settle();
    EXPECT_THROW(pool.borrow(missing), TextRecognitionError);
    EXPECT_THROW(pool.borrow(missing), TextRecognitionError);  // not waiting for the failed maker
}
