#include "engine/render/window/ViewRay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/ClipMatrix.h"
#include "engine/render/gl/SceneRenderer.h"

namespace {

constexpr float kFov = SceneRenderer::kVerticalFovDegrees;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Where the renderer's own projection puts a world point, as fractions of the view from its top left.
Vector2 Projected(Vector3 world, Vector3 position, Quaternion rotation, float aspect) {
    const ClipMatrix clip =
        ClipMatrix::Perspective(kFov, aspect, SceneRenderer::kNearPlane, SceneRenderer::kFarPlane) *
        ClipMatrix::FromAffine(*Matrix4x4::TRS(position, rotation, Vector3::one()).Inverse());
    const float in[4] = {world.x, world.y, world.z, 1.0f};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) out[row] += clip.m[column * 4 + row] * in[column];
    return {(out[0] / out[3] + 1.0f) * 0.5f, (1.0f - out[1] / out[3]) * 0.5f};
}

// An unturned camera at the origin: the centre looks ahead, the edges lie half the field of view away.
TEST(ViewRayTest, PointsOfTheViewOfAnUnturnedCamera) {
    const float t = std::tan(kFov * 0.5f * Mathf::Deg2Rad);
    const struct {
        Vector2 point;
        float aspect;
        Vector3 direction;
    } cases[] = {
        {{0.5f, 0.5f}, 16.0f / 9.0f, {0.0f, 0.0f, 1.0f}},
        {{0.5f, 0.0f}, 1.0f, Vector3(0.0f, t, 1.0f).Normalized()},
        {{0.5f, 1.0f}, 1.0f, Vector3(0.0f, -t, 1.0f).Normalized()},
        {{1.0f, 0.5f}, 2.0f, Vector3(2.0f * t, 0.0f, 1.0f).Normalized()},
        {{0.0f, 0.0f}, 2.0f, Vector3(-2.0f * t, t, 1.0f).Normalized()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " at aspect " << c.aspect);
        const Ray ray = ViewRay::Through(Vector3::zero(), Quaternion::identity(), kFov, c.aspect, c.point);
        ExpectNear(ray.Origin(), Vector3::zero());
        ExpectNear(ray.Direction(), c.direction);
    }
}

// Wherever the camera stands and however it is turned, every point on the ray lands on the pixel it was
// made from, under the projection the renderer draws with.
TEST(ViewRayTest, TheRendererProjectsTheRayBackOntoItsPoint) {
    const struct {
        Vector3 position;
        Quaternion rotation;
    } cameras[] = {
        {Vector3::zero(), Quaternion::identity()},
        {{0.3f, 1.6f, -2.0f}, Quaternion::Euler(10.0f, 90.0f, 0.0f)},
        {{-1.0f, 0.2f, 4.0f}, Quaternion::Euler(-25.0f, 200.0f, 15.0f)},
    };
    const Vector2 points[] = {{0.5f, 0.5f}, {0.1f, 0.2f}, {0.9f, 0.75f}, {0.0f, 1.0f}};
    for (const auto& camera : cameras)
        for (const Vector2 point : points)
            for (const float aspect : {16.0f / 9.0f, 0.75f}) {
                SCOPED_TRACE(testing::Message() << camera.position.x << " " << point.x << ", " << point.y);
                const Ray ray = ViewRay::Through(camera.position, camera.rotation, kFov, aspect, point);
                ExpectNear(ray.Origin(), camera.position);
                for (const float distance : {0.5f, 3.0f}) {
                    const Vector2 back =
                        Projected(ray.GetPoint(distance), camera.position, camera.rotation, aspect);
                    EXPECT_NEAR(back.x, point.x, 1e-4f);
                    EXPECT_NEAR(back.y, point.y, 1e-4f);
                }
            }
}

}  // namespace
