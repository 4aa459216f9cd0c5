#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VozudOzev {

// A plain file opened for reading, and only that: the file's kind is checked on the open
// descriptor, and the open itself never waits, so a FIFO, a device or a socket given as
// an image is refused at once instead of blocking until a writer appears. Readers use
// this one descriptor throughout, so the name cannot be swapped between check and read.
class RegularFile {
public:
    // Nothing for a missing file, a folder, a FIFO, a device, a socket or an empty file.
    static std::optional<RegularFile> open(const std::string& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    int descriptor() const { return fd_; }
    std::uint64_t size() const { return size_; }

    // The whole file, or nothing when it cannot be read or is larger than maxBytes.
    std::optional<std::vector<std::uint8_t>> readAll(std::uint64_t maxBytes) const;

private:
    RegularFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace VozudOzev
