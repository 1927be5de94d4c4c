#pragma once

#include <memory>
#include <vector>

#include "engine/render/Color.h"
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

    // What of a picture shows, and a rectangle within that of one colour (empty when the picture has
    // none), which can be drawn in that colour without reading the texture while the picture is drawn
    // with no more than kPlainTexelsPerPixel of its pixels to one on screen: the same pixels, shaded
    // cheaper.
    struct Layout {
        Visible visible;
        Visible plain{0.0f, 0.0f, 0.0f, 0.0f};
        Color plainColor;
    };
    static constexpr float kPlainTexelsPerPixel = 1.5f;

    // Binds the picture's texture, uploading it the first time, and tells how it lays out; null for a
    // picture without pixels.
    const Layout* Bind(const std::shared_ptr<const Sprite>& sprite);
    static Visible VisiblePart(const Sprite& sprite);
    static Layout LayoutOf(const Sprite& sprite);

private:
    struct Entry {
        std::shared_ptr<const Sprite> sprite;
        GLuint texture = 0;
        Layout layout;
    };

    static GLuint Upload(const Sprite& sprite);
    void DropUnused();

    std::vector<Entry> _entries;
};
