#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace TestSupport {

// A named pipe that nobody writes to: opening it to read waits for a writer for ever. So
// that a reader that does block cannot hang the test, a watchdog opens it for writing after
// a few seconds (the reader then sees an empty stream) and remembers that it had to.
class FifoWithoutWriter {
public:
    explicit FifoWithoutWriter(std::string path) : path_(std::move(path))
    {
        ::unlink(path_.c_str());
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        watchdog_ = std::thread([this] {
            for (int i = 0; i < 100 && !done_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done_)
                return;
            released_ = true;
            // Succeeds only while a reader waits; each open lets one go.
            while (!done_) {
                const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoWithoutWriter()
    {
        done_ = true;
        watchdog_.join();
        ::unlink(path_.c_str());
    }

    const std::string& path() const { return path_; }
    bool made() const { return made_; }
    // True once a reader had to be let go: it blocked.
    bool released() const { return released_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_ = false;
    std::atomic<bool> released_ = false;
    std::thread watchdog_;
};

}  // namespace TestSupport
