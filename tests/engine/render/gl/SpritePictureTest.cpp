#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/SpriteFile.h"
#include "engine/render/gl/SpriteTextures.h"
#include "tests/engine/render/gl/RenderFixture.h"

namespace {

constexpr Image::Pixel kRed{230, 20, 20, 255};
constexpr Image::Pixel kGreen{20, 200, 40, 255};
constexpr Image::Pixel kBlue{30, 40, 220, 255};
constexpr Image::Pixel kClear{0, 0, 0, 0};
// Ten pixels a metre: a 4x4 picture stands 0.4 m square.
constexpr float kPixelsPerUnit = 10.0f;
constexpr float kDistance = 1.0f;

// A picture of four quarters, top left red, top right green, bottom left blue, bottom right clear, read
// back from a PNG file as the launcher reads its icons.
class SpritePictureTest : public RenderFixture {
protected:
    SpritePictureTest() {
        Image quarters(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Image::Pixel p = y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kClear);
                std::uint8_t* at = quarters.Data() + (y * 4 + x) * 4;
                at[0] = p.r, at[1] = p.g, at[2] = p.b, at[3] = p.a;
            }
        PngFile::Write(_path, quarters);
        picture = SpriteFile::Read(_path, kPixelsPerUnit);
        std::remove(_path.c_str());
        sprite.GetTransform().SetPosition({0.0f, 0.0f, kDistance});
        renderer.SetSprite(picture);
    }

    // The middle of one quarter: -1 or 1 across, -1 or 1 up.
    Image::Pixel Quarter(const Image& image, int across, int up) const {
        return PixelAt(image, {0.1f * static_cast<float>(across), 0.1f * static_cast<float>(up), kDistance});
    }

    const std::string _path = ::testing::TempDir() + "kavu_sprite_quarters.png";
    std::shared_ptr<const Sprite> picture;
    SceneObject& sprite = engine.CreateObject("Sprite");
    SpriteRenderer& renderer = sprite.AddComponent<SpriteRenderer>();
};

TEST_F(SpritePictureTest, ThePicturesPixelsShowWhereTheSpriteIsAndItsClearPartsShowWhatIsBehind) {
    ASSERT_EQ(picture->width, 4);
    // Behind it, a white wall.
    SceneObject& wall = engine.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    wall.AddComponent<MeshRenderer>().mesh = PrimitiveType::Quad;
    const Image& image = view.Capture();
    EXPECT_TRUE(Near(Quarter(image, -1, 1), kRed));
    EXPECT_TRUE(Near(Quarter(image, 1, 1), kGreen));
    EXPECT_TRUE(Near(Quarter(image, -1, -1), kBlue));
    EXPECT_GT(Brightness(Quarter(image, 1, -1)), 600);
    // Beyond the picture's 0.4 m, the background.
    EXPECT_TRUE(Near(PixelAt(image, {0.3f, 0.0f, kDistance}), Background()));
}

TEST_F(SpritePictureTest, TheMaterialTintsThePictureAndAnotherPictureReplacesIt) {
    renderer.GetMaterial().SetColor(Color::grey());
    EXPECT_TRUE(Near(Quarter(view.Capture(), -1, 1), {115, 10, 10, 255}));

    auto green = std::make_shared<Sprite>(*picture);
    for (std::size_t i = 0; i < green->pixels.size(); i += 4) {
        green->pixels[i] = kGreen.r, green->pixels[i + 1] = kGreen.g, green->pixels[i + 2] = kGreen.b;
        green->pixels[i + 3] = 255;
    }
    renderer.GetMaterial().SetColor(Color::white());
    renderer.SetSprite(green);
    EXPECT_TRUE(Near(Quarter(view.Capture(), -1, 1), kGreen));

    // Known by its size alone, it draws as a plain quad in the material's colour.
    renderer.SetSprite(std::make_shared<const Sprite>(Sprite{"placeholder", 4, 4, kPixelsPerUnit}));
    renderer.GetMaterial().SetColor({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(Quarter(view.Capture(), 1, -1), {0, 0, 255, 255}));
}

// Pictures blend back to front: a see-through one shows the picture behind it, even one that comes after
// it in the scene.
TEST_F(SpritePictureTest, ASeeThroughPictureShowsThePictureBehindItWhicheverComesFirst) {
    renderer.GetMaterial().SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    SceneObject& behind = engine.CreateObject("Behind");
    behind.GetTransform().SetPosition({0.0f, 0.0f, 2.0f * kDistance});
    auto& backdrop = behind.AddComponent<SpriteRenderer>();
    backdrop.SetSprite(std::make_shared<const Sprite>(Sprite{"backdrop", 40, 40, kPixelsPerUnit}));
    backdrop.GetMaterial().SetColor({0.0f, 1.0f, 0.0f});
    const Image::Pixel halfRed = Quarter(view.Capture(), -1, 1);
    EXPECT_NEAR(halfRed.r, (kRed.r + 0) / 2, 3);
    EXPECT_NEAR(halfRed.g, (kRed.g + 255) / 2, 3);
}

// A picture's plain middle, drawn without its texture, shows as the texture would: tinted, and blended
// when the tint lets what is behind show through.
TEST_F(SpritePictureTest, APlainMiddleShowsTintedAndBlendedAsTheRestOfThePicture) {
    // 64 pixels square, 0.4 m: blue inside a red frame 4 pixels wide.
    auto framed = std::make_shared<Sprite>(Sprite{"framed", 64, 64, 160.0f});
    framed->pixels.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool frame = std::min({x, y, 63 - x, 63 - y}) < 4;
            const Image::Pixel p = frame ? kRed : kBlue;
            std::uint8_t* at = &framed->pixels[static_cast<std::size_t>(y * 64 + x) * 4];
            at[0] = p.r, at[1] = p.g, at[2] = p.b, at[3] = p.a;
        }
    ASSERT_GT(SpriteTextures::LayoutOf(*framed).plain.right, 0.0f);
    renderer.SetSprite(framed);
    renderer.GetMaterial().SetColor(Color::grey());
    const Vector3 middle{0.0f, 0.0f, kDistance}, frame{0.195f, 0.0f, kDistance};
    const Image& tinted = view.Capture();
    EXPECT_TRUE(Near(PixelAt(tinted, middle), {15, 20, 110, 255}));
    EXPECT_TRUE(Near(PixelAt(tinted, frame), {115, 10, 10, 255}));

    renderer.GetMaterial().SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    const Image::Pixel background = Background();
    const Image::Pixel halfBlue = PixelAt(view.Capture(), middle);
    EXPECT_NEAR(halfBlue.r, (kBlue.r + background.r) / 2, 2);
    EXPECT_NEAR(halfBlue.b, (kBlue.b + background.b) / 2, 2);
}

TEST(SpriteFileTest, AFolderGivesNoPictureForAFileItCannotRead) {
    EXPECT_EQ(SpriteFile::Folder(::testing::TempDir(), kPixelsPerUnit)("no-such-picture"), nullptr);
}

}  // namespace
