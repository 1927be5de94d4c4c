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

    // The part of a picture outside which it is wholly clear, as fractions of its width and height from
    // its top left: drawing only that part leaves the same pixels and shades fewer.
    struct Visible {
        float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    };

    // Binds the picture's texture, uploading it the first time, and tells what of it shows; null for a
    // picture without pixels.
    const Visible* Bind(const std::shared_ptr<const Sprite>& sprite);
    static Visible VisiblePart(const Sprite& sprite);

private:
    struct Entry {
        std::shared_ptr<const Sprite> sprite;
        GLuint texture = 0;
        Visible visible;
    };

    static GLuint Upload(const Sprite& sprite);
    void DropUnused();

    std::vector<Entry> _entries;
};
