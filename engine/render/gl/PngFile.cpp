#include "engine/render/gl/PngFile.h"

#include <png.h>

#include <stdexcept>

void PngFile::Write(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + png.message);
}

Image PngFile::Read(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error("cannot read " + path + ": " + png.message);
    }
    return image;
}
