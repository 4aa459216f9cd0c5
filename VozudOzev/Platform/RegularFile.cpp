/*
 * Opens a path read-only without blocking and keeps it only when fstat on that same descriptor
 * shows a non-empty plain file; the file is then read whole with pread. The object alone owns the
 * descriptor: moves hand it over and leave -1 behind, and the destructor closes it.
 */
#include "VozudOzev/Platform/RegularFile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace VozudOzev {

std::optional<RegularFile> RegularFile::open(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        ::close(fd);
        return std::nullopt;
    }
    // Plain files never block; the flag goes so that stdio readers see an ordinary stream.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return RegularFile(fd, static_cast<std::uint64_t>(st.st_size));
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0))
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        // Leaving -1 in the source keeps its destructor from closing the descriptor now held here.
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::vector<std::uint8_t>> RegularFile::readAll(std::uint64_t maxBytes) const
{
    if (size_ > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size_));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pread at offset done neither needs nor moves the file position. size_ is the size seen
        // at open, so a file that has shrunk since then ends in a read of 0 and gives nothing.
        const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;  // cut short under us
        done += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace VozudOzev
