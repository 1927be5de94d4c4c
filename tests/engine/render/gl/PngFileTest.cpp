/*
 * Checks that PngFile writes and reads back pixels unchanged and refuses bad input with
 * std::runtime_error. The broken pictures are built in memory by HeaderOnly, from chunks whose
 * lengths and checksums are correct, so a claimed size is judged on its own merits. They go to
 * Decode, while the round trip uses a real file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/gl/PngFile.h"
#include "tests/support/NoRoomForFiles.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendBigEndian(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// chunk starts with its four-letter type. The length field leaves those four bytes out, but the
// checksum covers them along with the data.
void AppendChunk(Bytes& png, Bytes chunk) {
    AppendBigEndian(png, static_cast<std::uint32_t>(chunk.size() - 4));
    png.insert(png.end(), chunk.begin(), chunk.end());
    AppendBigEndian(png, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
}

// A PNG of the signature, the header and an empty data chunk: what a file claims, with no pixel.
Bytes HeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header = {'I', 'H', 'D', 'R'};
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits a channel, RGBA, no interlace
    AppendChunk(png, std::move(header));
    AppendChunk(png, {'I', 'D', 'A', 'T'});
    return png;
}

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
    Image image(3, 2);
    // The values run from 0 to 230, all different, so swapped channels or rows would show, as
    // would a lost alpha.
    for (int i = 0; i < 3 * 2 * 4; ++i) image.Data()[i] = static_cast<std::uint8_t>(i * 10);
    const std::string path = ::testing::TempDir() + "kavu_png_round_trip.png";
    PngFile::Write(path, image);
    const Image read = PngFile::Read(path);
    // Removed before the assertions, since a failing ASSERT would leave the test early and the
    // file behind.
    std::remove(path.c_str());
    ASSERT_EQ(read.Width(), 3);
    ASSERT_EQ(read.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(read.At(x, y), image.At(x, y)) << x << "," << y;
}

TEST(PngFileTest, AMissingOrUnwritableFileThrows) {
    EXPECT_THROW(PngFile::Read("/nonexistent/kavu.png"), std::runtime_error);
    EXPECT_THROW(PngFile::Read("/"), std::runtime_error);
    EXPECT_THROW(PngFile::Write("/nonexistent/kavu.png", Image(1, 1)), std::runtime_error);
    // Lives until the end of the test, so only the Write below runs under it.
    const NoRoomForFiles full;
    EXPECT_THROW(PngFile::Write(::testing::TempDir() + "kavu_png_full.png", Image(1, 1)), std::runtime_error);
}

// Refused before any allocation of pixels; whatever fails, nothing is left allocated (the leak checker
// sees to that).
TEST(PngFileTest, RefusesWhatAPictureCannotBe) {
    // The two rows just over the bound have a side of 1, so they hold few pixels and only a check
    // of each side can refuse them.
    const struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"30000x30000 in 45 bytes", HeaderOnly(30000, 30000), "a picture of 30000x30000 pixels, more than"},
        {"wider than the bound", HeaderOnly(PngFile::kMaxSide + 1, 1), "more than 8192x8192"},
        {"higher than the bound", HeaderOnly(1, PngFile::kMaxSide + 1), "more than 8192x8192"},
        {"no pixels after the header", HeaderOnly(4, 4), "cannot read"},
        {"empty", {}, "cannot read"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a'}, "cannot read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            PngFile::Decode(c.bytes, "p.png");
            // Reached only if Decode returned. Another exception, such as std::bad_alloc, is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind from position 0 can match only at the start, so the message must begin with
            // the name given to Decode.
            EXPECT_EQ(std::string(e.what()).rfind("cannot read p.png", 0), 0u) << e.what();
        }
    }
}

}  // namespace
