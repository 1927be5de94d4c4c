#include "engine/render/gl/SpriteTextures.h"

#include <cstddef>

SpriteTextures::~SpriteTextures() {
    for (const Entry& entry : _entries) glDeleteTextures(1, &entry.texture);
}

bool SpriteTextures::Bind(const std::shared_ptr<const Sprite>& sprite) {
    const std::size_t expected =
        static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    if (sprite->width <= 0 || sprite->height <= 0 || sprite->pixels.size() != expected) return false;
    for (const Entry& entry : _entries)
        if (entry.sprite == sprite) {
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            return true;
        }
    DropUnused();
    _entries.push_back({sprite, Upload(*sprite)});
    return true;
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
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
