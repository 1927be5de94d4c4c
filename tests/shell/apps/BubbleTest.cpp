/*
 * Checks the life of a single bubble: it grows in, pops by a click or by rising too high, and is
 * destroyed some time after the pop. Each test builds an inactive bubble, activates it and steps
 * one frame before it acts on it. The play counts of the sound and the burst show how often and in
 * which way it popped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/MoveWithWind.h"
#include "shell/input/Clickable.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class BubbleTest : public ShellSceneFixture {
protected:
    // A bubble as the template carries it: widget, look, sound, burst, drift.
    Bubble& MakeBubble(SceneObject& object, float turbulence) {
        // Inactive while it is put together, so that the bubble finds its widget and other parts
        // when it starts.
        object.SetActive(false);
        Clickable& clickable = object.AddComponent<Clickable>();
        object.AddComponent<MeshRenderer>().mesh = PrimitiveType::Sphere;
        object.AddComponent<AudioSource>();
        object.AddComponent<ParticleSystem>();
        object.AddComponent<MoveWithWind>().turbulence = turbulence;
        Bubble& bubble = object.AddComponent<Bubble>();
        bubble.clickable = &clickable;
        return bubble;
    }
};

TEST_F(BubbleTest, TwoClicksPopOnceWithOneSoundAndOneBurst) {
    Bubble& bubble = MakeBubble(engine.CreateObject("Bubble"), 0.0f);
    bubble.Object().SetActive(true);
    engine.Step();
    AudioSource& sound = *bubble.GetComponent<AudioSource>();
    ParticleSystem& burst = *bubble.GetComponent<ParticleSystem>();
    EXPECT_FALSE(burst.IsPlaying());

    bubble.clickable->Click();
    bubble.clickable->Click();
    EXPECT_EQ(sound.PlayCount(), 1);
    EXPECT_EQ(burst.PlayCount(), 1);
    // The mesh is hidden at once, while the object stays for its sound and burst.
    EXPECT_FALSE(bubble.GetComponent<MeshRenderer>()->Enabled());

    // A Ref turns false once its object is destroyed, so it can be tested after that, when the
    // plain references above must no longer be used.
    const Ref<SceneObject> object = &bubble.Object();
    // The object is still there after 1.9 s and gone after 2.1 s, which places its removal about
    // two seconds after the pop.
    engine.RunFor(1.9f);
    EXPECT_TRUE(object);
    engine.RunFor(0.2f);
    EXPECT_FALSE(object);
}

TEST_F(BubbleTest, ABubbleAboveFiveMetresPopsSilently) {
    SceneObject& object = engine.CreateObject("Bubble");
    // The heights 4.99 and 5.01 lie on either side of the five metre limit.
    object.GetTransform().SetPosition({0.0f, 4.99f, 0.0f});
    Bubble& bubble = MakeBubble(object, 0.0f);
    object.SetActive(true);
    engine.Step();
    EXPECT_FALSE(bubble.hasPopped);

    object.GetTransform().SetPosition({0.0f, 5.01f, 0.0f});
    engine.Step();
    EXPECT_TRUE(bubble.hasPopped);
    EXPECT_EQ(bubble.GetComponent<AudioSource>()->PlayCount(), 0);
    EXPECT_EQ(bubble.GetComponent<ParticleSystem>()->PlayCount(), 1);
    // A click after the silent pop must not bring the sound back.
    bubble.clickable->Click();
    EXPECT_EQ(bubble.GetComponent<AudioSource>()->PlayCount(), 0);
}

TEST_F(BubbleTest, ABubbleGrowsFromNothingToItsSizeOverThreeSeconds) {
    SceneObject& object = engine.CreateObject("Bubble");
    // A size unlike the final one shows that the bubble ignores the scale it was given.
    object.GetTransform().SetLocalScale({5.0f, 5.0f, 5.0f});
    Bubble& bubble = MakeBubble(object, 0.0f);
    object.SetActive(true);
    engine.Step();
    Transform& transform = bubble.GetTransform();
    EXPECT_LT(transform.LocalScale().x, 1e-3f);
    engine.RunFor(1.5f);
    // Half-way to a final size between 0.2 and 0.3 is 0.1 to 0.15; the bounds leave 0.01 on each
    // side.
    EXPECT_GT(transform.LocalScale().x, 0.09f);
    EXPECT_LT(transform.LocalScale().x, 0.16f);
    engine.RunFor(1.51f);
    const Vector3 size = transform.LocalScale();
    EXPECT_GE(size.x, 0.2f);
    EXPECT_LE(size.x, 0.3f);
    EXPECT_EQ(size, (Vector3{size.x, size.x, size.x}));
}

}  // namespace
