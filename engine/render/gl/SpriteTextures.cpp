#include "engine/render/gl/SpriteTextures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

SpriteTextures::~SpriteTextures() {
    for (const Entry& entry : _entries) glDeleteTextures(1, &entry.texture);
}

const SpriteTextures::Layout* SpriteTextures::Bind(const std::shared_ptr<const Sprite>& sprite) {
    const std::size_t expected =
        static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->pixels.size() != expected) return nullptr;
    for (const Entry& entry : _entries)
        if (entry.sprite == sprite) {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            return &entry.layout;
        }
    DropUnused();
    _entries.push_back({sprite, Upload(*sprite), LayoutOf(*sprite)});
    return &_entries.back().layout;
}

SpriteTextures::Visible SpriteTextures::VisiblePart(const Sprite& sprite) {
    // As clear as the shader leaves out; a margin keeps what smaller mipmap levels smear outwards.
    constexpr std::uint8_t kClear = 4;
    constexpr int kMargin = 4;
    int left = sprite.width, top = sprite.height, right = -1, bottom = -1;
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (sprite.pixels[(static_cast<std::size_t>(y) * sprite.width + x) * 4 + 3] > kClear) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    const auto fraction = [](int pixel, int size) {
        return static_cast<float>(std::clamp(pixel, 0, size)) / static_cast<float>(size);
    };
    return {fraction(left - kMargin, sprite.width), fraction(top - kMargin, sprite.height),
            fraction(right + 1 + kMargin, sprite.width), fraction(bottom + 1 + kMargin, sprite.height)};
}

SpriteTextures::Layout SpriteTextures::LayoutOf(const Sprite& sprite) {
    // Smaller plain parts save too little to be worth a draw of their own.
    constexpr int kLeastPlain = 16;
    // Inside the picture, the plain part keeps this far from other colours: no closer than the filtering
    // of the first two mipmap levels reaches.
    constexpr int kMargin = 4;
    Layout layout;
    layout.visible = VisiblePart(sprite);
    const Visible& visible = layout.visible;
    if (visible.right <= visible.left) return layout;
    const auto pixel = [&](int x, int y) {
        return sprite.pixels.data() + (static_cast<std::size_t>(y) * sprite.width + x) * 4;
    };
    const auto same = [](const std::uint8_t* a, const std::uint8_t* b) { return std::equal(a, a + 4, b); };
    // Grown from the middle of what shows, a side at a time, while the next row or column is all of the
    // middle's colour; x1 and y1 are past the end.
    int x0 = static_cast<int>(0.5f * (visible.left + visible.right) * static_cast<float>(sprite.width));
    int y0 = static_cast<int>(0.5f * (visible.top + visible.bottom) * static_cast<float>(sprite.height));
    int x1 = x0 + 1, y1 = y0 + 1;
    const std::uint8_t* colour = pixel(x0, y0);
    const auto row = [&](int y) {
        for (int x = x0; x < x1; ++x)
            if (!same(pixel(x, y), colour)) return false;
        return true;
    };
    const auto column = [&](int x) {
        for (int y = y0; y < y1; ++y)
            if (!same(pixel(x, y), colour)) return false;
        return true;
    };
    for (bool grown = true; grown;) {
        grown = false;
        if (x0 > 0 && column(x0 - 1)) --x0, grown = true;
        if (x1 < sprite.width && column(x1)) ++x1, grown = true;
        if (y0 > 0 && row(y0 - 1)) --y0, grown = true;
        if (y1 < sprite.height && row(y1)) ++y1, grown = true;
    }
    // Sampled beyond its edge, a picture repeats its edge: no margin is needed there.
    if (x0 > 0) x0 += kMargin;
    if (y0 > 0) y0 += kMargin;
    if (x1 < sprite.width) x1 -= kMargin;
    if (y1 < sprite.height) y1 -= kMargin;
    if (x1 - x0 < kLeastPlain || y1 - y0 < kLeastPlain) return layout;
    const auto fraction = [](int at, int size) { return static_cast<float>(at) / static_cast<float>(size); };
    layout.plain = {fraction(x0, sprite.width), fraction(y0, sprite.height), fraction(x1, sprite.width),
                    fraction(y1, sprite.height)};
    const auto channel = [&](int i) { return static_cast<float>(colour[i]) / 255.0f; };
    layout.plainColor = {channel(0), channel(1), channel(2), channel(3)};
    return layout;
}

GLuint SpriteTextures::Upload(const Sprite& sprite) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0, the top, lands at texture coordinate 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite.pixels.data());
    // Pictures are mostly drawn smaller than they are made.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void SpriteTextures::DropUnused() {
    std::erase_if(_entries, [](const Entry& entry) {
        if (entry.sprite.use_count() > 1) return false;
        glDeleteTextures(1, &entry.texture);
        return true;
    });
}
