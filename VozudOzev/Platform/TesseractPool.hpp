#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace VozudOzev {

// Tesseract instances are not thread-safe, and dictionaries can only be chosen when one is
// made, which takes a good fraction of a second. Idle instances are kept per settings and
// lent to one call at a time, so any thread reuses them.
class TesseractPool {
public:
    struct Settings {
        std::string dataPath;   // empty: Tesseract's own default
        std::string languages;  // Tesseract's form, "vie+eng"
        bool correction = false;
    };

    // An instance lent for one recognition; returned, cleared, when the lease ends.
    class Lease {
    public:
        Lease(TesseractPool& pool, std::string key, std::unique_ptr<tesseract::TessBaseAPI> api);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        tesseract::TessBaseAPI& operator*() const { return *api_; }

    private:
        TesseractPool& pool_;
        std::string key_;
        std::unique_ptr<tesseract::TessBaseAPI> api_;
    };

    TesseractPool();
    ~TesseractPool();

    // Throws TextRecognitionError when the language data cannot be loaded. Waits for an
    // instance being made ahead for the same settings rather than making a second one.
    Lease borrow(const Settings& settings);

    // Starts making an instance on a thread of its own when none was ever made for these
    // settings, so that a reading likely to need one next finds it ready: loading language
    // data takes as long as reading a small page. A failure here is left for borrow to report.
    void prepareAhead(const Settings& settings);

    // Returns once no instance is being made ahead. A process must not end while one is:
    // Tesseract's own data tears down at exit under the loading instance.
    void settle();

private:
    std::mutex mutex_;
    std::condition_variable made_;
    std::map<std::string, std::vector<std::unique_ptr<tesseract::TessBaseAPI>>> idle_;
    std::map<std::string, int> makingAhead_;  // per key, instances being made ahead
    std::map<std::string, int> count_;        // per key, instances made or being made
    std::vector<std::jthread> makers_;        // joined before the idle instances go
};

}  // namespace VozudOzev
