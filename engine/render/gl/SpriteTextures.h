#pragma once

#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/gl/Gl.h"

// The textures of the pictures drawn so far, each uploaded once. An entry keeps its picture alive, so
// that no later picture can take its address; entries that nothing else holds any more are dropped when
// the next new picture comes. Finding a picture already uploaded allocates nothing.
class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // Binds the picture's texture, uploading it the first time; false for a picture without pixels.
    bool Bind(const std::shared_ptr<const Sprite>& sprite);

private:
    struct Entry {
        std::shared_ptr<const Sprite> sprite;
        GLuint texture = 0;
    };

    static GLuint Upload(const Sprite& sprite);
    void DropUnused();

    std::vector<Entry> _entries;
};
