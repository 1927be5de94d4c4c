#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/gl/Image.h"

// Reads and writes RGBA PNG files; failures throw std::runtime_error naming the file. A picture read may
// be at most kMaxSide pixels wide and high, so a file cannot claim more memory than the pictures drawn
// here take.
class PngFile {
public:
    static constexpr int kMaxSide = 8192;

    static void Write(const std::string& path, const Image& image);
    static Image Read(const std::string& path);
    // The PNG held in bytes; name stands for it in errors.
    static Image Decode(std::span<const std::uint8_t> bytes, const std::string& name);
};
