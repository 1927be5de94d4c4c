#pragma once

#include <array>
#include <string>

#include "engine/render/gl/Gl.h"

// The printable ASCII glyphs of one font, rasterised once into a single-channel texture. Other
// characters show as '?'.
class GlyphAtlas {
public:
    // DejaVu Sans, from Debian's fonts-dejavu-core.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kPixelSize = 48;

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the texture
        float left = 0, top = 0;               // from the pen position, pixels, y up
        float width = 0, height = 0;           // pixels
        float advance = 0;                     // pixels
    };

    // Throws std::runtime_error when the font cannot be read.
    explicit GlyphAtlas(const std::string& fontFile = kDefaultFont);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& Of(char c) const;
    // Height of a capital letter, pixels.
    float CapHeight() const { return _capHeight; }
    void Bind() const { glBindTexture(GL_TEXTURE_2D, _texture); }

private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';
    static constexpr int kAtlasSize = 512;

    std::array<Glyph, kLast - kFirst + 1> _glyphs;
    float _capHeight = 0;
    GLuint _texture = 0;
};
