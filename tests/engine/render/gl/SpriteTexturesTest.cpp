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

// A part of a picture as expected, side by side.
void ExpectPart(const SpriteTextures::Visible& part, const SpriteTextures::Visible& expected,
                const char* name) {
    EXPECT_FLOAT_EQ(part.left, expected.left) << name;
    EXPECT_FLOAT_EQ(part.top, expected.top) << name;
    EXPECT_FLOAT_EQ(part.right, expected.right) << name;
    EXPECT_FLOAT_EQ(part.bottom, expected.bottom) << name;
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
        ExpectPart(SpriteTextures::VisiblePart(c.sprite), c.expected, c.name);
    }
    const SpriteTextures::Visible none = SpriteTextures::VisiblePart(Picture({}));
    EXPECT_LE(none.right, none.left);
}

// A picture 40 pixels square in grey, its pixels at x, y with (x + y) % every == 0 black (none for 0); with a
// frame of clear pixels, border wide.
Sprite Speckled(int every, int border) {
    Sprite sprite = Picture({});
    for (int y = border; y < 40 - border; ++y)
        for (int x = border; x < 40 - border; ++x) {
            std::uint8_t* at = &sprite.pixels[(y * 40 + x) * 4];
            const std::uint8_t grey = every > 0 && (x + y) % every == 0 ? 0 : 128;
            at[0] = at[1] = at[2] = grey;
            at[3] = 255;
        }
    return sprite;
}

// The plain part is the rectangle of one colour grown from the middle, four pixels in from other
// colours, none in from the picture's edges; none when that is small or there is no such colour.
TEST(SpriteTexturesTest, ThePlainPartIsOneColourKeptClearOfTheOthers) {
    struct Case {
        const char* name;
        Sprite sprite;
        SpriteTextures::Visible expected;
    };
    const Case cases[] = {
        {"all one colour", Speckled(0, 0), {0.0f, 0.0f, 1.0f, 1.0f}},
        {"in a clear frame", Speckled(0, 2), {6 / 40.0f, 6 / 40.0f, 34 / 40.0f, 34 / 40.0f}},
        {"too small once kept clear", Speckled(0, 9), {0.0f, 0.0f, 0.0f, 0.0f}},
        {"no colour twice in a row", Speckled(2, 0), {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const SpriteTextures::Layout layout = SpriteTextures::LayoutOf(c.sprite);
        ExpectPart(layout.plain, c.expected, c.name);
        if (c.expected.right > c.expected.left) {
            EXPECT_EQ(layout.plainColor, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f)) << c.name;
        }
    }
}

}  // namespace
