#include "engine/render/gl/SpriteTextures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

SpriteTextures::~SpriteTextures() {
    for (const Entry& entry : _entries) glDeleteTextures(1, &entry.texture);
}

const SpriteTextures::Visible* SpriteTextures::Bind(const std::shared_ptr<const Sprite>& sprite) {
    const std::size_t expected =
        static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->pixels.size() != expected) return nullptr;
    for (const Entry& entry : _entries)
        if (entry.sprite == sprite) {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            return &entry.visible;
        }
    DropUnused();
    _entries.push_back({sprite, Upload(*sprite), VisiblePart(*sprite)});
    return &_entries.back().visible;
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
