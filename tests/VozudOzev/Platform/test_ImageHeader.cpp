/*
 * Checks ImageHeader's reading of format, size and resolution against the Leptonica decoder, using
 * fixture files and crafted byte strings. Each accepted format is read both from a file and from
 * memory, and on the 7 by 5 fixtures both readers must agree. Truncated or unknown data must be
 * refused, and so must a missing path, a folder, a FIFO with no writer and a device, the FIFO
 * without blocking. Headers claiming huge images must report the claimed size while the decoder
 * refuses them, and a forked child checks that these refusals keep peak memory low.
 */
#include "VozudOzev/Platform/ImageHeader.hpp"
#include "VozudOzev/Platform/Leptonica.hpp"
#include "VozudOzev/OCR/ImageLoader.hpp"
#include "Support/FifoWithoutWriter.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace VozudOzev;
using Format = ImageHeader::Format;

namespace {

// Paths are built from the VANTREL_SOURCE_DIR macro, so the fixtures are found in the source tree
// whatever the working directory.
std::string fixture(const std::string& name)
{
    return std::string(VANTREL_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

std::string hostileFixture(const std::string& name)
{
    return std::string(VANTREL_SOURCE_DIR) + "/tests/fixtures/hostile/" + name;
}

std::vector<std::uint8_t> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// Headers claiming sizes no decoder may be allowed to allocate for.
struct Hostile {
    // Each entry pairs a crafted input with the width and height its header is expected to claim.
    const char* what;
    std::vector<std::uint8_t> data;
    long long width, height;
};

std::vector<Hostile> hostile()
{
    using namespace std::literals;
    // Two 6000 x 6000 frames on a 7 x 5 screen: each within the limit, too many pixels together.
    std::string frames = "GIF89a\x07\x00\x05\x00\x00\x00\x00"s;
    // The loop appends one frame's bytes twice, and the ';' then closes the stream.
    for (int i = 0; i < 2; ++i)
        frames += "\x2c\x00\x00\x00\x00\x70\x17\x70\x17\x00\x02\x02\x44\x01\x00"s;
    frames += ';';
    return {
        {"GIF 40000 x 40000 in 35 bytes", bytesOf(hostileFixture("gif_40000x40000.gif")), 40000, 40000},
        {"GIF frames adding up", bytes(frames), 6000, 6000},
        {"PNG", bytes("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x9c\x40\x00\x00\x9c\x40\x08\x02\x00\x00\x00"sv), 40000, 40000},
        {"JPEG", bytes("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x9c\x40\x9c\x40\x03"sv), 40000, 40000},
        {"BMP, rows top down", bytes("BM\x00\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"
                                     "\x40\x9c\x00\x00\xc0\x63\xff\xff\x01\x00\x18\x00\x00\x00\x00\x00"
                                     "\x00\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00"sv),
         40000, 40000},
        {"TIFF", bytes("II*\x00\x08\x00\x00\x00\x02\x00\x00\x01\x04\x00\x01\x00\x00\x00\x40\x9c\x00\x00"
                       "\x01\x01\x03\x00\x01\x00\x00\x00\x40\x9c\x00\x00"sv),
         40000, 40000},
        {"PPM", bytes("P6\n# big\n40000 40000\n255\n"), 40000, 40000},
        {"WebP lossless", bytes("RIFF\x1a\x00\x00\x00WEBPVP8L\x0d\x00\x00\x00\x2f\xff\xff\xff\x0f\x00"sv), 16384, 16384},
    };
}

}  // namespace

TEST(ImageHeader, ReadsEveryAcceptedFormatAsTheDecoderDoes)
{
    const struct {
        const char* file;
        Format format;
        int xres, yres;
    } cases[] = {
        {"hdr.png", Format::png, 144, 144},       {"hdr.jpg", Format::jpeg, 300, 300},
        {"hdr.gif", Format::gif, 0, 0},           {"hdr-anim.gif", Format::gif, 0, 0},
        {"hdr.bmp", Format::bmp, 102, 102},       {"hdr-le.tif", Format::tiff, 102, 102},
        {"hdr-be.tif", Format::tiff, 150, 150},   {"hdr.ppm", Format::pnm, 0, 0},
        {"hdr.pgm", Format::pnm, 0, 0},           {"hdr.pam", Format::pnm, 0, 0},
        {"hdr.webp", Format::webp, 0, 0},         {"hdr-lossless.webp", Format::webp, 0, 0},
        {"hdr-alpha.webp", Format::webp, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = fixture(std::string("formats/") + c.file);
        const auto header = ImageHeader::readFile(path);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->format, c.format);
        // Every fixture is 7 by 5, so a size misread by either reader shows up here. read on the
        // bytes must return the same header as readFile.
        EXPECT_EQ(std::tie(header->width, header->height), std::make_tuple(7LL, 5LL));
        EXPECT_EQ(std::tie(header->xres, header->yres), std::tie(c.xres, c.yres));
        EXPECT_EQ(ImageHeader::read(bytesOf(path)), header);

        // The decoder agrees on size and resolution, on both roads.
        const auto decoded = Leptonica::readFile(path);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(std::tie(decoded->image.width, decoded->image.height), std::make_tuple(7, 5));
        // For WebP, GIF and PNM the decoder's own resolution is not compared. readResolution must
        // still give the table's pair, which is 0 and 0 for these formats.
        if (c.format != Format::webp && c.format != Format::gif && c.format != Format::pnm) {
            EXPECT_EQ(std::tie(decoded->xres, decoded->yres), std::tie(c.xres, c.yres));
        }
        EXPECT_EQ(Leptonica::readResolution(path), std::make_pair(c.xres, c.yres));
        const auto fromMemory = Leptonica::readMemory(bytesOf(path));
        ASSERT_TRUE(fromMemory);
        // The memory road must decode the same image as the file road.
        EXPECT_EQ(*fromMemory, decoded->image);
    }
}

TEST(ImageHeader, CutShortOrUnknownGivesNothing)
{
    using namespace std::string_view_literals;
    // Each string is cut short, carries too little to describe an image, or is not an accepted
    // format; both readers must refuse every one.
    for (std::string_view data : {""sv, "GIF89a"sv, "GIF89a\x07\x00\x05\x00\x00\x00\x00;"sv, "\x89PNG\r\n\x1a\n"sv, "BM"sv,
                                  "P6 12"sv, "P7\nWIDTH 3\nENDHDR\n"sv, "\xff\xd8\xff\xda\x00\x02"sv, "II*\x00\xff\xff\x00\x00"sv,
                                  "RIFF\x00\x00\x00\x00WEBPVP8 "sv, "%PDF-1.4"sv, "hello, world"sv,
                                  "\xff\xd8\xff\xc0\x00\x11\x08\x00\x00\x00\x10\x03"sv}) {
        SCOPED_TRACE(testing::PrintToString(std::string(data)));
        EXPECT_FALSE(ImageHeader::read(bytes(data)));
        EXPECT_FALSE(Leptonica::readMemory(bytes(data)));
    }
    EXPECT_FALSE(ImageHeader::readFile(fixture("no-such-file.png")));
    EXPECT_FALSE(ImageHeader::readFile(fixture("formats")));  // a folder
}

TEST(ImageHeader, AFifoIsRefusedWithoutWaitingForAWriter)
{
    // Opening a FIFO for reading blocks until a writer opens it, so every reader here must refuse
    // the path without waiting. The pid keeps parallel runs apart.
    TestSupport::FifoWithoutWriter fifo(testing::TempDir() + "/fifo-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(ImageHeader::readFile(fifo.path()));
    EXPECT_FALSE(Leptonica::readFile(fifo.path()));
    EXPECT_EQ(Leptonica::readResolution(fifo.path()), std::make_pair(0, 0));
    // ImageLoader signals the refusal by throwing rather than by returning an empty result.
    EXPECT_THROW(ImageLoader::load(fifo.path()), std::exception);
    EXPECT_FALSE(fifo.released()) << "a reader waited for a writer";
    EXPECT_FALSE(ImageHeader::readFile("/dev/null"));  // a device
}

TEST(ImageHeader, HugeClaimsAreRefusedFromTheHeaderAlone)
{
    for (const Hostile& h : hostile()) {
        SCOPED_TRACE(h.what);
        // The header reader parses each claim and reports it exactly; only the decoder refuses.
        const auto header = ImageHeader::read(h.data);
        ASSERT_TRUE(header);
        EXPECT_EQ(std::tie(header->width, header->height), std::tie(h.width, h.height));
        EXPECT_FALSE(Leptonica::readMemory(h.data));
    }
}

TEST(ImageHeader, TheGIFBombCostsLittleMemoryOnBothRoads)
{
    // In a child process, so its peak resident size is its own.
    const std::string path = hostileFixture("gif_40000x40000.gif");
    const auto all = hostile();
    // The crafted list is built before forking, so the child only runs the reads. fork returns -1
    // on failure and 0 in the child.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child exits 0 only if the file and every crafted input were refused. _exit skips
        // atexit handlers and stdio flushing in the child.
        bool refused = !Leptonica::readFile(path);
        for (const Hostile& h : all)
            refused = refused && !Leptonica::readMemory(h.data);
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    // wait4 fills usage with the child's own counts. ru_maxrss is in kilobytes on Linux, so the
    // limit is 100 MiB.
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "something was decoded";
    EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak resident kilobytes";
}
