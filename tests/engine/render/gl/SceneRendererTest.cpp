#include <functional>

#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text.h"
#include "tests/engine/render/gl/RenderFixture.h"

namespace {

constexpr Color kRed(0.9f, 0.1f, 0.1f);
constexpr Vector3 kAhead(0.0f, 0.0f, 1.0f);

class SceneRendererTest : public RenderFixture {
protected:
    MeshRenderer& Mesh(Vector3 position, float size, Color color, PrimitiveType type = PrimitiveType::Cube,
                       SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject("Mesh");
        if (parent) object.GetTransform().SetParent(&parent->GetTransform());
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(Vector3::one() * size);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = type;
        renderer.GetMaterial().SetColor(color);
        return renderer;
    }

    static bool Reddish(Image::Pixel p) { return p.r > 100 && p.r > p.g + 60 && p.r > p.b + 60; }
};

TEST_F(SceneRendererTest, DrawsEveryPrimitiveInItsMaterialColourAndAPlainRendererAsACube) {
    for (PrimitiveType type :
         {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Quad, PrimitiveType::Cylinder}) {
        MeshRenderer& mesh = Mesh(kAhead, 0.2f, kRed, type);
        EXPECT_TRUE(Reddish(PixelAt(view.Capture(), kAhead))) << static_cast<int>(type);
        mesh.SetEnabled(false);
    }
    SceneObject& plain = engine.CreateObject("Plain");
    plain.GetTransform().SetPosition(kAhead);
    plain.GetTransform().SetLocalScale(Vector3::one() * 0.2f);
    plain.AddComponent<Renderer>().GetMaterial().SetColor(kRed);
    EXPECT_TRUE(Reddish(PixelAt(view.Capture(), kAhead)));
}

TEST_F(SceneRendererTest, WhatIsNotLiveLeavesTheBackgroundShowing) {
    SceneObject& parent = engine.CreateObject("Parent");
    MeshRenderer& mesh = Mesh(kAhead, 0.2f, kRed, PrimitiveType::Cube, &parent);
    const std::pair<const char*, std::function<void(bool)>> cases[] = {
        {"disabled renderer", [&](bool on) { mesh.SetEnabled(on); }},
        {"inactive object", [&](bool on) { mesh.Object().SetActive(on); }},
        {"inactive parent", [&](bool on) { parent.SetActive(on); }},
    };
    for (const auto& [name, turn] : cases) {
        EXPECT_TRUE(Reddish(PixelAt(view.Capture(), kAhead))) << name;
        turn(false);
        EXPECT_TRUE(Near(PixelAt(view.Capture(), kAhead), Background())) << name;
        turn(true);
    }
}

TEST_F(SceneRendererTest, AnObjectBehindTheCameraIsNotDrawn) {
    Mesh(-kAhead, 0.5f, kRed);
    const Image& behind = view.Capture();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) ASSERT_TRUE(Near(behind.At(x, y), Background())) << x << "," << y;
    // Turned round, the camera sees it.
    eye.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_TRUE(Reddish(view.Capture().At(kWidth / 2, kHeight / 2)));
}

// Meshes out of view are left out before drawing: one whose centre lies outside but which reaches in,
// on each side, still shows.
TEST_F(SceneRendererTest, AMeshReachingIntoTheViewFromOutsideIsDrawn) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{1.3f, 0.0f, 1.0f}, {0.35f, 0.0f, 1.0f}},  {{-1.3f, 0.0f, 1.0f}, {-0.35f, 0.0f, 1.0f}},
        {{0.0f, 1.2f, 1.0f}, {0.0f, 0.3f, 1.0f}},   {{0.0f, -1.2f, 1.0f}, {0.0f, -0.3f, 1.0f}},
        {{0.0f, 0.0f, -0.8f}, {0.0f, 0.0f, 0.15f}},
    };
    for (const auto& [centre, inView] : cases) {
        MeshRenderer& mesh = Mesh(centre, 1.0f, kRed);
        // Two metres long along the axis that reaches into the view, thin across it.
        const Vector3 reach{centre.x != 0.0f ? 2.0f : 0.05f, centre.y != 0.0f ? 2.0f : 0.05f,
                            centre.z < 0.0f ? 2.0f : 0.05f};
        mesh.GetTransform().SetLocalScale(reach);
        EXPECT_TRUE(Reddish(PixelAt(view.Capture(), inView)))
            << centre.x << "," << centre.y << "," << centre.z;
        mesh.SetEnabled(false);
    }
}

TEST_F(SceneRendererTest, TextRendersWhereItsObjectIs) {
    SceneObject& label = engine.CreateObject("Label");
    label.AddComponent<Text>().SetContent("HHHH");
    const Vector3 spots[] = {{0.2f, 0.1f, 1.0f}, {-0.2f, -0.1f, 1.0f}};
    auto brightAround = [&](const Image& image, Vector3 world) {
        const auto [cx, cy] = ScreenPoint(world);
        int bright = 0;
        for (int y = cy - 8; y <= cy + 8; ++y)
            for (int x = cx - 12; x <= cx + 12; ++x) bright += Brightness(image.At(x, y)) > 500;
        return bright;
    };
    for (int at = 0; at < 2; ++at) {
        label.GetTransform().SetPosition(spots[at]);
        const Image& image = view.Capture();
        EXPECT_GT(brightAround(image, spots[at]), 5) << at;
        EXPECT_EQ(brightAround(image, spots[1 - at]), 0) << at;
    }
}

TEST_F(SceneRendererTest, TheFadeDarkensTheWholeViewAtOneAndNotAtZero) {
    Mesh(kAhead, 0.3f, Color::white());
    // The fade's own mesh is never drawn, wherever its object is.
    SceneObject& fadeObject = engine.CreateObject("Fade");
    fadeObject.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
    Material& fade = fadeObject.AddComponent<MeshRenderer>().GetMaterial();
    fade.SetFloat("_FadeValue", 0.0f);
    const Image::Pixel clearCentre = view.Capture().At(kWidth / 2, kHeight / 2);
    EXPECT_GT(Brightness(clearCentre), 600);
    EXPECT_TRUE(Near(view.Capture().At(2, 2), Background()));

    fade.SetFloat("_FadeValue", 0.5f);
    const int halfway = Brightness(view.Capture().At(kWidth / 2, kHeight / 2));
    EXPECT_LT(halfway, Brightness(clearCentre) * 0.6);
    EXPECT_GT(halfway, 100);

    fade.SetFloat("_FadeValue", 1.0f);
    const Image& dark = view.Capture();
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5) ASSERT_LE(Brightness(dark.At(x, y)), 3) << x << "," << y;
}

TEST_F(SceneRendererTest, ALineRunsThroughItsPointsInItsObjectsSpace) {
    SceneObject& object = engine.CreateObject("Ray");
    object.GetTransform().SetPosition(kAhead);
    auto& line = object.AddComponent<LineRenderer>();
    line.GetMaterial().SetColor(kRed);
    line.SetPosition(0, {-0.3f, 0.0f, 0.0f});
    line.SetPosition(1, {0.3f, 0.0f, 0.0f});
    const Image& image = view.Capture();
    EXPECT_TRUE(Reddish(PixelAt(image, {0.15f, 0.0f, 1.0f})) ||
                Reddish(PixelAt(image, {0.15f, 0.005f, 1.0f})));
    EXPECT_TRUE(Near(PixelAt(image, {0.15f, 0.1f, 1.0f}), Background()));
    EXPECT_TRUE(Near(PixelAt(image, {0.4f, 0.0f, 1.0f}), Background()));
}

TEST_F(SceneRendererTest, ALightsIntensityBrightensWhatItLights) {
    Mesh(kAhead, 0.3f, Color::white());
    SceneObject& lamp = engine.CreateObject("Lamp");
    Light& light = lamp.AddComponent<Light>();
    light.SetIntensity(0.0f);
    const int unlit = Brightness(view.Capture().At(kWidth / 2, kHeight / 2));
    light.SetIntensity(1.0f);
    EXPECT_GT(Brightness(view.Capture().At(kWidth / 2, kHeight / 2)), unlit + 200);
}

TEST_F(SceneRendererTest, WithoutAMainCameraOnlyTheBackgroundShows) {
    Mesh(kAhead, 0.3f, kRed);
    camera.isMain = false;
    EXPECT_TRUE(Near(view.Capture().At(kWidth / 2, kHeight / 2), Background()));
}

}  // namespace
