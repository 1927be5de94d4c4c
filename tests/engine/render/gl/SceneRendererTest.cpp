#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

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

// Text is left out when wholly out of view, by its own extent: a long line whose middle lies past the
// view's edge still shows its end.
TEST_F(SceneRendererTest, ALineOfTextReachingIntoTheViewFromOutsideIsDrawn) {
    SceneObject& label = engine.CreateObject("Label");
    label.AddComponent<Text>().SetContent(std::string(40, 'H'));
    const float edge = std::tan(SceneRenderer::kVerticalFovDegrees * std::numbers::pi_v<float> / 360.0f) *
                       static_cast<float>(kWidth) / kHeight;
    label.GetTransform().SetPosition({edge + 0.15f, 0.0f, 1.0f});
    const Image& image = view.Capture();
    int bright = 0;
    for (int y = kHeight / 2 - 6; y <= kHeight / 2 + 6; ++y)
        for (int x = kWidth - 12; x < kWidth; ++x) bright += Brightness(image.At(x, y)) > 500;
    EXPECT_GT(bright, 5);
    // Shrunk to nothing, it draws nothing.
    label.GetTransform().SetLocalScale(Vector3::zero());
    label.GetTransform().SetPosition(kAhead);
    EXPECT_TRUE(Near(view.Capture().At(kWidth / 2, kHeight / 2), Background()));
}

// Outside VR mode the room shows around the scene (a brown floor below, the lit ceiling above), fully in
// it the virtual world (a dark ground, a dusk sky); the scene stands in front of either, as bright.
TEST_F(SceneRendererTest, TheFadeShowsTheRoomOutsideVRAndTheVirtualWorldInItWithTheSceneInFront) {
    Mesh(kAhead, 0.3f, Color::white());
    // The fade's own mesh is never drawn, wherever its object is.
    SceneObject& fadeObject = engine.CreateObject("Fade");
    fadeObject.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
    Material& fade = fadeObject.AddComponent<MeshRenderer>().GetMaterial();
    struct Look {
        Image::Pixel top, bottom;
        int scene;
    };
    const auto look = [&](float value) {
        fade.SetFloat("_FadeValue", value);
        const Image& image = view.Capture();
        // The floor by the median of the bottom row, clear of the virtual world's lines of light.
        std::vector<Image::Pixel> bottom;
        for (int x = 0; x < kWidth; ++x) bottom.push_back(image.At(x, kHeight - 3));
        std::nth_element(bottom.begin(), bottom.begin() + kWidth / 2, bottom.end(),
                         [](Image::Pixel a, Image::Pixel b) { return Brightness(a) < Brightness(b); });
        return Look{image.At(kWidth / 2, 2), bottom[kWidth / 2],
                    Brightness(image.At(kWidth / 2, kHeight / 2))};
    };
    // Values just past the ends, as the fade's last step leaves them, look as the ends do.
    for (float outside : {0.0f, -0.005f}) {
        const Look room = look(outside);
        EXPECT_GT(room.bottom.r, room.bottom.b + 20) << outside;
        EXPECT_GT(Brightness(room.top), 230) << outside;
        EXPECT_GT(room.scene, 600) << outside;
    }
    const Look room = look(0.0f);
    for (float inside : {1.0f, 1.001f}) {
        const Look world = look(inside);
        EXPECT_GE(world.bottom.b, world.bottom.r) << inside;
        EXPECT_LT(Brightness(world.bottom), 120) << inside;
        EXPECT_LT(Brightness(world.top), 200) << inside;
        EXPECT_GT(world.top.b, world.top.g) << inside;
        EXPECT_NEAR(world.scene, room.scene, 6) << inside;
    }
    const Look world = look(1.0f);
    const Look halfway = look(0.5f);
    EXPECT_LT(Brightness(halfway.top), Brightness(room.top) - 20);
    EXPECT_GT(Brightness(halfway.top), Brightness(world.top) + 20);
    EXPECT_NEAR(halfway.scene, room.scene, 6);
}

TEST_F(SceneRendererTest, WithoutAFadeTheBackgroundIsPlain) {
    const Image& image = view.Capture();
    for (int y = 0; y < kHeight; y += 9)
        for (int x = 0; x < kWidth; x += 9) ASSERT_TRUE(Near(image.At(x, y), Background())) << x << "," << y;
}

// However large or small a sphere shows, and so whichever of its meshes draws it, it covers the round
// area its size and distance give.
TEST_F(SceneRendererTest, ASphereCoversItsRoundAreaAtEveryDistance) {
    const float pixelsPerMetre =
        kHeight / (2.0f * std::tan(SceneRenderer::kVerticalFovDegrees * std::numbers::pi_v<float> / 360.0f));
    struct Case {
        float distance, diameter, tolerance;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 0.04f}, {2.0f, 0.15f, 0.08f}, {3.0f, 0.06f, 0.3f}, {6.0f, 0.05f, 0.6f}};
    for (const auto& [distance, diameter, tolerance] : cases) {
        MeshRenderer& mesh = Mesh({0.0f, 0.0f, distance}, diameter, kRed, PrimitiveType::Sphere);
        const Image& image = view.Capture();
        int covered = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) covered += !Near(image.At(x, y), Background(), 8);
        const float radius = 0.5f * diameter / distance * pixelsPerMetre;
        const float area = std::numbers::pi_v<float> * radius * radius;
        // A few pixels either way at the smallest, where the outline falls on whole pixels.
        EXPECT_NEAR(covered, area, std::max(area * tolerance, 3.0f))
            << distance << " m, " << diameter << " m";
        mesh.SetEnabled(false);
    }
}

// A see-through sphere shows its near side from outside, and its far side, all round, from inside.
TEST_F(SceneRendererTest, ASeeThroughSphereShowsFromOutsideAndFromInside) {
    const Color bubble{0.9f, 0.1f, 0.1f, 0.5f};
    const std::pair<const char*, Vector3> cases[] = {{"outside", kAhead * 2.0f}, {"inside", Vector3::zero()}};
    for (const auto& [where, centre] : cases) {
        MeshRenderer& mesh = Mesh(centre, 1.0f, bubble, PrimitiveType::Sphere);
        EXPECT_TRUE(Reddish(view.Capture().At(kWidth / 2, kHeight / 2))) << where;
        mesh.SetEnabled(false);
    }
}

// From outside only a see-through sphere's near side is drawn; ahead or off to a side, far off or near, it
// covers what the solid sphere does.
TEST_F(SceneRendererTest, ASeeThroughSphereSeenFromOutsideCoversWhatASolidOneDoes) {
    const Vector3 centres[] = {kAhead * 2.5f, {1.0f, -0.6f, 2.5f}, kAhead * 1.5f, kAhead * 0.6f};
    for (Vector3 centre : centres) {
        int covered[2] = {};
        for (int seeThrough : {0, 1}) {
            const Color color{0.9f, 0.1f, 0.1f, seeThrough ? 0.5f : 1.0f};
            MeshRenderer& mesh = Mesh(centre, 0.5f, color, PrimitiveType::Sphere);
            const Image& image = view.Capture();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    covered[seeThrough] += !Near(image.At(x, y), Background(), 8);
            mesh.SetEnabled(false);
        }
        EXPECT_GT(covered[0], 100) << centre.x << "," << centre.y << "," << centre.z;
        EXPECT_NEAR(covered[1], covered[0], covered[0] / 20)
            << centre.x << "," << centre.y << "," << centre.z;
    }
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

// Near or far, a line is a few pixels wide, with soft edges: pixels part line and part background.
TEST_F(SceneRendererTest, ALineIsAFewPixelsWideWithSoftEdgesAtAnyDistance) {
    SceneObject& object = engine.CreateObject("Ray");
    auto& line = object.AddComponent<LineRenderer>();
    line.GetMaterial().SetColor(Color::white());
    for (float distance : {0.5f, 1.0f, 4.0f, 20.0f}) {
        line.SetPosition(0, {-0.5f * distance, 0.0f, distance});
        line.SetPosition(1, {0.5f * distance, 0.0f, distance});
        const Image& image = view.Capture();
        int solid = 0, soft = 0;
        for (int y = kHeight / 2 - 8; y <= kHeight / 2 + 8; ++y) {
            const int brightness = Brightness(image.At(kWidth / 2 + 10, y));
            solid += brightness > 700;
            soft += brightness > Brightness(Background()) + 30 && brightness <= 700;
        }
        EXPECT_GE(solid, 2) << distance;
        EXPECT_LE(solid + soft, 6) << distance;
        EXPECT_GE(soft, 1) << distance;
    }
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
