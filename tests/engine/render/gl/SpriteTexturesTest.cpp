#include "engine/render/gl/SpriteTextures.h"

#include <gtest/gtest.h>

namespace {

// A picture 40 pixels square, clear but for the given opaque pixels.
Sprite Picture(std::initializer_list<std::pair<int, int>> opaque) {
    Sprite sprite;
    sprite.width = 40;
    sprite.height = 40;
    sprite.pixels.assign(40 * 40 * 4, 0);
    for (const auto& [x, y] : opaque) sprite.pixels[(y * 40 + x) * 4 + 3] = 255;
    return sprite;
}

// The part drawn holds every pixel that is not clear, with a margin of four pixels, cut at the edges.
TEST(SpriteTexturesTest, TheVisiblePartHoldsWhatIsNotClear) {
    struct Case {
        const char* name;
        Sprite sprite;
        SpriteTextures::Visible expected;
    };
    const Case cases[] = {
        {"one pixel", Picture({{20, 10}}), {16 / 40.0f, 6 / 40.0f, 25 / 40.0f, 15 / 40.0f}},
        {"two corners", Picture({{10, 30}, {30, 10}}), {6 / 40.0f, 6 / 40.0f, 35 / 40.0f, 35 / 40.0f}},
        {"at the edges", Picture({{0, 0}, {39, 39}}), {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const SpriteTextures::Visible part = SpriteTextures::VisiblePart(c.sprite);
        EXPECT_FLOAT_EQ(part.left, c.expected.left) << c.name;
        EXPECT_FLOAT_EQ(part.top, c.expected.top) << c.name;
        EXPECT_FLOAT_EQ(part.right, c.expected.right) << c.name;
        EXPECT_FLOAT_EQ(part.bottom, c.expected.bottom) << c.name;
    }
    const SpriteTextures::Visible none = SpriteTextures::VisiblePart(Picture({}));
    EXPECT_LE(none.right, none.left);
}

}  // namespace
