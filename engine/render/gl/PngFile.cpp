/*
 * Converts between PNG data and Image through libpng's simplified API. Read loads the whole file
 * into memory and passes it to Decode, which parses the header, checks the size, allocates the
 * image and only then decodes the pixels into it. In both directions the pixels are RGBA with the
 * top row first, as Image stores them.
 */
#include "engine/render/gl/PngFile.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

// Frees libpng's state on every way out, a failed allocation included.
struct ReadState {
    png_image png{};
    // libpng refuses a png_image whose version is not set.
    ReadState() { png.version = PNG_IMAGE_VERSION; }
    // Does nothing when libpng has already freed its state, as it does after a finished read or an
    // error.
    ~ReadState() { png_image_free(&png); }
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;
};

}  // namespace

void PngFile::Write(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width());
    png.height = static_cast<png_uint_32>(image.Height());
    png.format = PNG_FORMAT_RGBA;
    // The first 0 writes the 8-bit data as it is, the second lets libpng derive the row stride
    // from the width, and null means no colour map.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.Data(), 0, nullptr))
        throw std::runtime_error("cannot write " + path + ": " + png.message);
}

Image PngFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return Decode(bytes, path);
}

Image PngFile::Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    ReadState state;
    png_image& png = state.png;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot read " + name + ": " + png.message);
    // Comes before the allocation: at the limit the pixels take 8192 * 8192 * 4 bytes, 256 MiB. It
    // also keeps both sides within int for the casts below.
    if (png.width > kMaxSide || png.height > kMaxSide)
        throw std::runtime_error("cannot read " + name + ": a picture of " + std::to_string(png.width) + "x" +
                                 std::to_string(png.height) + " pixels, more than " +
                                 std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide));
    // Set after the header is read, since that step fills in the file's own format; a grey or
    // palette picture is then converted to RGBA.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // No background colour is needed, because the alpha channel is kept.
    if (!png_image_finish_read(&png, nullptr, image.Data(), 0, nullptr))
        throw std::runtime_error("cannot read " + name + ": " + png.message);
    return image;
}
