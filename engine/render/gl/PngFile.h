#pragma once

#include <string>

#include "engine/render/gl/Image.h"

// Reads and writes RGBA PNG files; failures throw std::runtime_error naming the file.
class PngFile {
public:
    static void Write(const std::string& path, const Image& image);
    static Image Read(const std::string& path);
};
