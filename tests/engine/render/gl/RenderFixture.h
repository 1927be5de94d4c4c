#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/HeadlessView.h"

// An engine with a main camera at the origin looking along +z, drawn into a small headless view.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    VirtualClock clock;
    Engine engine{clock};
    SceneObject& eye = engine.CreateObject("Eye");
    Camera& camera = [this]() -> Camera& {
        Camera& added = eye.AddComponent<Camera>();
        added.isMain = true;
        return added;
    }();
    HeadlessView view{kWidth, kHeight};

    // Where a world point in front of the unturned camera at the origin lands, in pixels from the top left.
    static std::pair<int, int> ScreenPoint(Vector3 world) {
        const float focal =
            1.0f / std::tan(SceneRenderer::kVerticalFovDegrees * std::numbers::pi_v<float> / 360.0f);
        const float aspect = static_cast<float>(kWidth) / kHeight;
        const float x = world.x / world.z * focal / aspect;
        const float y = world.y / world.z * focal;
        return {static_cast<int>((x + 1.0f) * 0.5f * kWidth), static_cast<int>((1.0f - y) * 0.5f * kHeight)};
    }

    Image::Pixel PixelAt(const Image& image, Vector3 world) const {
        const auto [x, y] = ScreenPoint(world);
        return image.At(x, y);
    }

    static Image::Pixel Background() {
        const Color c = SceneRenderer::kBackground;
        return {Channel(c.r), Channel(c.g), Channel(c.b), 255};
    }

    static std::uint8_t Channel(float value) {
        return static_cast<std::uint8_t>(std::lround(value * 255.0f));
    }

    static bool Near(Image::Pixel a, Image::Pixel b, int tolerance = 2) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    static int Brightness(Image::Pixel p) { return p.r + p.g + p.b; }
};
