#pragma once

#include <cstdint>
#include <vector>

// An RGBA picture, 8 bits a channel, row 0 at the top.
class Image {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(Pixel, Pixel) = default;
    };

    Image() = default;
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Keeps the buffer when the size stays, so a frame read into the same image allocates nothing.
    void Resize(int width, int height);
    // A transparent black pixel outside the picture.
    Pixel At(int x, int y) const;
    std::uint8_t* Data() { return _pixels.data(); }
    const std::uint8_t* Data() const { return _pixels.data(); }

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};
