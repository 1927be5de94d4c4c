/*
 * Checks how Camera::Main() picks a camera and where ForwardRay() starts and points. Main() is
 * asked again after each change, because cameras that are disabled, inactive or destroyed must
 * drop out and let the next marked one take over. Destruction is tested both right after the
 * request and after the engine step that carries it out.
 */
#include <gtest/gtest.h>

#include "../math/MathAssertions.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

class CameraTest : public EngineFixture {
protected:
    Camera& MakeCamera(const char* name, bool isMain) {
        Camera& camera = SceneObject::Create(name).AddComponent<Camera>();
        camera.isMain = isMain;
        return camera;
    }
};

TEST_F(CameraTest, MainIsTheFirstLiveCameraMarkedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera("side", false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("first", true);
    Camera& second = MakeCamera("second", true);
    EXPECT_EQ(Camera::Main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);
    // Enabled again but on an inactive object, the first camera still does not count. It stays
    // inactive, so destroying the second leaves no main camera.
    first.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);

    SceneObject::Destroy(second.Object());
    engine.Step();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, MainFollowsCopiesAndDestructions) {
    Camera& original = MakeCamera("original", true);
    // With the original inactive, the copy is the only candidate, so Main() finds it only if
    // isMain was copied too.
    original.Object().SetActive(false);
    SceneObject& copy = SceneObject::Instantiate(original.Object());
    copy.SetActive(true);
    EXPECT_EQ(Camera::Main(), copy.GetComponent<Camera>());

    SceneObject::Destroy(*copy.GetComponent<Camera>());
    EXPECT_EQ(Camera::Main(), nullptr);  // requested, not yet carried out
    engine.Step();
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera& later = MakeCamera("later", true);
    EXPECT_EQ(Camera::Main(), &later);
}

TEST_F(CameraTest, ForwardRayStartsAtTheWorldPositionAlongTheWorldForward) {
    Transform& rig = SceneObject::Create("rig").GetTransform();
    rig.SetPosition({1.0f, 2.0f, 3.0f});
    rig.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Camera& camera = MakeCamera("head", true);
    camera.GetTransform().SetParent(&rig, false);
    // The quarter turn points the rig's forward along world +x, so local z 1 lands at (1 + 1, 2,
    // 3).
    camera.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});

    const Ray ray = camera.ForwardRay();
    EXPECT_TRUE(Near(ray.Origin(), {2.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(Near(ray.Direction(), Vector3::right()));
}

}  // namespace
