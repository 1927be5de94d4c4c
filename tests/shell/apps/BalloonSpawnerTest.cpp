/*
 * Checks how the spawner fills the scene with copies of a bubble template: a first batch on a
 * ring, then single bubbles at a timed interval. Each test builds a sleeping template and a
 * spawner that points at it, steps one frame to get the first batch, and then reads the bubbles
 * back as the spawner's children. Tests that only want the first batch use an interval of 100 s,
 * far longer than they run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "shell/apps/BalloonSpawner.h"
#include "shell/apps/Bubble.h"
#include "shell/apps/MoveWithWind.h"
#include "shell/input/Clickable.h"
#include "tests/shell/apps/ShellSceneFixture.h"

namespace {

class BalloonSpawnerTest : public ShellSceneFixture {
protected:
    // A bubble as the template carries it: widget, look, sound, burst, drift.
    Bubble& MakeBubble(SceneObject& object, float turbulence) {
        // Kept inactive until the caller activates it, so that the bubble does not start before
        // its parts and its widget are in place.
        object.SetActive(false);
        Clickable& clickable = object.AddComponent<Clickable>();
        object.AddComponent<MeshRenderer>().mesh = PrimitiveType::Sphere;
        object.AddComponent<AudioSource>();
        object.AddComponent<ParticleSystem>();
        object.AddComponent<MoveWithWind>().turbulence = turbulence;
        Bubble& bubble = object.AddComponent<Bubble>();
        // Points at a component of the same object; a copy must point at its own widget instead,
        // which the click test checks.
        bubble.clickable = &clickable;
        return bubble;
    }

    BalloonSpawner& MakeSpawner(float height, float intervalMin, float intervalMax, float turbulence = 0.0f) {
        // The template waits under an inactive holder, so that it never runs itself.
        SceneObject& holder = engine.CreateObject("Templates");
        holder.SetActive(false);
        SceneObject& templateObject = engine.CreateObject("Bubble template");
        templateObject.GetTransform().SetParent(&holder.GetTransform(), false);
        MakeBubble(templateObject, turbulence);
        // Sets the template's own active flag while the inactive holder still keeps it asleep. A
        // copy made outside the holder can then run.
        templateObject.SetActive(true);
        return Add<BalloonSpawner>("Spawner", [&](BalloonSpawner& spawner) {
            // The spawner stands sqrt(3 x 3 + 4 x 4) = 5 m from the vertical axis, so bubbles
            // found 2 m from that axis show that the ring is centred on the world's axis and not
            // on the spawner.
            spawner.GetTransform().SetPosition({3.0f, height, -4.0f});
            spawner.balloonTemplate = &templateObject;
            spawner.spawnIntervalMin = intervalMin;
            spawner.spawnIntervalMax = intervalMax;
        });
    }

    static std::vector<Bubble*> BubblesOf(const BalloonSpawner& spawner) {
        std::vector<Bubble*> bubbles;
        for (Transform* child : spawner.GetTransform().Children())
            if (Bubble* bubble = child->Object().GetComponent<Bubble>()) bubbles.push_back(bubble);
        return bubbles;
    }
    static float DistanceFromVerticalAxis(Vector3 p) { return std::sqrt(p.x * p.x + p.z * p.z); }
};

TEST_F(BalloonSpawnerTest, ThirtyBubblesStartOnTheRingAndGrowInOverThreeSeconds) {
    // A fixed seed makes the random heights and sizes the same on each run, which the spread check
    // below needs.
    Random::InitState(7);
    BalloonSpawner& spawner = MakeSpawner(1.5f, 100.0f, 100.0f);
    engine.Step();
    const std::vector<Bubble*> bubbles = BubblesOf(spawner);
    ASSERT_EQ(bubbles.size(), 30u);
    // Both start values lie outside the allowed heights of 1.5 to 3.5, so the first bubble
    // replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (const Bubble* bubble : bubbles) {
        const Vector3 p = bubble->GetTransform().Position();
        EXPECT_NEAR(DistanceFromVerticalAxis(p), 2.0f, 1e-4f);
        EXPECT_GE(p.y, 1.5f);
        EXPECT_LE(p.y, 3.5f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        EXPECT_EQ(bubble->GetTransform().Rotation(), Quaternion::identity());
    }
    EXPECT_GT(highest - lowest, 1.0f);  // spread over the two metres

    engine.Step();  // the bubbles' own first frame
    for (const Bubble* bubble : bubbles) EXPECT_LT(bubble->GetTransform().LocalScale().x, 0.01f);

    // Just over the three seconds of growth, so that each bubble has reached its final size.
    engine.RunFor(3.01f);
    for (const Bubble* bubble : bubbles) {
        const Vector3 scale = bubble->GetTransform().LocalScale();
        EXPECT_GE(scale.x, 0.2f);
        EXPECT_LE(scale.x, 0.3f);
        EXPECT_FLOAT_EQ(scale.y, scale.x);
        EXPECT_FLOAT_EQ(scale.z, scale.x);
    }
}

TEST_F(BalloonSpawnerTest, OneBubbleASecondAtTheSpawnersHeight) {
    BalloonSpawner& spawner = MakeSpawner(1.0f, 1.0f, 1.0f);
    engine.Step();
    // Time is counted from the frame of the first batch, and that batch is left out through the
    // starting count.
    const float start = Time::time();
    std::vector<float> spawnTimes;
    std::size_t count = BubblesOf(spawner).size();
    // Ending half an interval after the fifth bubble is due keeps small timing errors from adding
    // or losing one.
    while (Time::time() - start < 5.5f) {
        engine.Step();
        const std::vector<Bubble*> bubbles = BubblesOf(spawner);
        if (bubbles.size() == count) continue;
        ASSERT_EQ(bubbles.size(), count + 1);  // at most one a frame
        count = bubbles.size();
        spawnTimes.push_back(Time::time() - start);
        EXPECT_FLOAT_EQ(bubbles.back()->GetTransform().Position().y, 1.0f);
    }
    ASSERT_EQ(spawnTimes.size(), 5u);
    // The tolerance grows with the number of intervals, because each one can end up to a frame
    // late and the delays add up: 1.5 frames for the first bubble, 7.5 for the fifth.
    for (std::size_t i = 0; i < spawnTimes.size(); ++i)
        EXPECT_NEAR(spawnTimes[i], static_cast<float>(i + 1),
                    static_cast<float>(i + 1) * 1.5f * kFrameSeconds);
}

TEST_F(BalloonSpawnerTest, WithoutTurbulenceBubblesStayWhereTheyWereMade) {
    BalloonSpawner& spawner = MakeSpawner(0.0f, 100.0f, 100.0f);
    engine.Step();
    std::vector<Vector3> made;
    for (const Bubble* bubble : BubblesOf(spawner)) made.push_back(bubble->GetTransform().Position());
    engine.RunFor(2.0f);
    const std::vector<Bubble*> bubbles = BubblesOf(spawner);
    ASSERT_EQ(bubbles.size(), made.size());
    // The comparison is exact: with zero turbulence not even a tiny drift is accepted.
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(bubbles[i]->GetTransform().Position(), made[i]);
}

TEST_F(BalloonSpawnerTest, AnInactiveSpawnerCatchesUpWithOneBubble) {
    BalloonSpawner& spawner = MakeSpawner(0.0f, 1.0f, 1.0f);
    engine.Step();
    spawner.Object().SetActive(false);
    // Three intervals of 1 s pass while the spawner is inactive, yet only one bubble may appear
    // afterwards, not three.
    engine.RunFor(3.5f);
    const std::size_t before = BubblesOf(spawner).size();
    spawner.Object().SetActive(true);
    engine.Step();
    EXPECT_EQ(BubblesOf(spawner).size(), before + 1);
}

TEST_F(BalloonSpawnerTest, ClickingACopyPopsThatBubbleAlone) {
    BalloonSpawner& spawner = MakeSpawner(0.0f, 100.0f, 100.0f);
    engine.Step();
    std::vector<Bubble*> bubbles = BubblesOf(spawner);
    ASSERT_EQ(bubbles.size(), 30u);
    Bubble& clicked = *bubbles[3];
    ASSERT_NE(clicked.clickable.Get(), nullptr);
    EXPECT_EQ(&clicked.clickable->Object(), &clicked.Object());  // re-pointed into the copy
    clicked.clickable->Click();
    // The second click comes before any frame, while the popped bubble still exists, and must not
    // play the sound or the burst again.
    clicked.clickable->Click();
    EXPECT_EQ(clicked.GetComponent<AudioSource>()->PlayCount(), 1);
    EXPECT_EQ(clicked.GetComponent<ParticleSystem>()->PlayCount(), 1);
    for (const Bubble* bubble : bubbles) EXPECT_EQ(bubble->hasPopped, bubble == &clicked);
    // Popping a copy must leave the template untouched, or later copies could start out popped.
    EXPECT_FALSE(spawner.balloonTemplate->GetComponent<Bubble>()->hasPopped);
}

}  // namespace
