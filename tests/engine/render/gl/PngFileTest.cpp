#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/render/gl/PngFile.h"

namespace {

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
    Image image(3, 2);
    for (int i = 0; i < 3 * 2 * 4; ++i) image.Data()[i] = static_cast<std::uint8_t>(i * 10);
    const std::string path = ::testing::TempDir() + "kavu_png_round_trip.png";
    PngFile::Write(path, image);
    const Image read = PngFile::Read(path);
    std::remove(path.c_str());
    ASSERT_EQ(read.Width(), 3);
    ASSERT_EQ(read.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(read.At(x, y), image.At(x, y)) << x << "," << y;
}

TEST(PngFileTest, AMissingOrUnwritableFileThrows) {
    EXPECT_THROW(PngFile::Read("/nonexistent/kavu.png"), std::runtime_error);
    EXPECT_THROW(PngFile::Write("/nonexistent/kavu.png", Image(1, 1)), std::runtime_error);
}

}  // namespace
