/*
 * Rasterises the characters from space to '~' with FreeType, packs them in rows into one square of
 * bytes and uploads it as a texture. The constructor does all of this and needs a current OpenGL
 * context. FreeType is closed when it ends, so afterwards Of serves stored metrics, whose texture
 * coordinates apply to the texture that Bind selects.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

GlyphAtlas::GlyphAtlas(const std::string& fontFile) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary)) throw std::runtime_error("FreeType does not start");
    // Declared before face and so destroyed after it: FT_Done_FreeType also frees faces still
    // open, and FaceCloser would then get a dead one.
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace))
        throw std::runtime_error("cannot read the font " + fontFile);
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face.get(), 0, kPixelSize);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    // One empty texel is kept at the border and between glyphs, so linear filtering does not blend
    // in a neighbour.
    int penX = 1;
    int penY = 1;
    int rowHeight = 0;
    // '~' is 126, so c stops at 127, the largest signed char; a kLast of 127 would make the loop
    // endless there.
    for (char c = kFirst; c <= kLast; ++c) {
        // A character that fails to load keeps its zeroed Glyph, with no size and no advance.
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(c), FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        const int width = static_cast<int>(slot->bitmap.width);
        const int height = static_cast<int>(slot->bitmap.rows);
        // From penX 480, a glyph 31 wide ends at exactly 512 and fits; one 32 wide needs 513 and
        // starts a new row.
        if (penX + width + 1 > kAtlasSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + height + 1 > kAtlasSize) throw std::runtime_error("the glyphs overflow the atlas");
        // Rows in FreeType's bitmap lie pitch bytes apart, which can differ from width, so the
        // block cannot be copied in one piece.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                pixels[static_cast<std::size_t>(penY + row) * kAtlasSize +
                       static_cast<std::size_t>(penX + column)] =
                    slot->bitmap.buffer[row * slot->bitmap.pitch + column];
        Glyph& glyph = _glyphs[static_cast<std::size_t>(c - kFirst)];
        const float size = kAtlasSize;
        // FreeType gives the advance in 64ths of a pixel: 1856 becomes 29.
        glyph = {static_cast<float>(penX) / size,
                 static_cast<float>(penY) / size,
                 static_cast<float>(penX + width) / size,
                 static_cast<float>(penY + height) / size,
                 static_cast<float>(slot->bitmap_left),
                 static_cast<float>(slot->bitmap_top),
                 static_cast<float>(width),
                 static_cast<float>(height),
                 static_cast<float>(slot->advance.x) / 64.0f};
        // 'H' stands on the baseline, so its top is the height of a capital.
        if (c == 'H') _capHeight = static_cast<float>(slot->bitmap_top);
        penX += width + 1;
        rowHeight = std::max(rowHeight, height);
    }

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter needs mipmaps, and this texture has one level only; without
    // this line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() {
    glDeleteTextures(1, &_texture);
}

const GlyphAtlas::Glyph& GlyphAtlas::Of(char c) const {
    // Bytes above 127 end here too: they are negative where char is signed and above kLast where
    // it is not.
    if (c < kFirst || c > kLast) c = '?';
    return _glyphs[static_cast<std::size_t>(c - kFirst)];
}
