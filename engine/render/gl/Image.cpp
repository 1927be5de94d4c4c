/*
 * Sizes and reads a tightly packed buffer of four bytes a pixel, row after row.
 */
#include "engine/render/gl/Image.h"

#include <cstddef>

Image::Image(int width, int height) {
    Resize(width, height);
}

void Image::Resize(int width, int height) {
    _width = width;
    _height = height;
    // Widened before multiplying, since the product may not fit an int.
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

Image::Pixel Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                      static_cast<std::size_t>(x)) *
                                     4];
    return {p[0], p[1], p[2], p[3]};
}
