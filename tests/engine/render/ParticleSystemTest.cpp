/*
 * Checks when a ParticleSystem counts as playing, with RunFor moving the engine's time forward.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/ParticleSystem.h"

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the engine needs the clock, and the
    // burst is created once the engine exists.
    VirtualClock clock;
    Engine engine{clock};
    ParticleSystem& burst = SceneObject::Create("burst").AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, ABurstPlaysForItsDurationAndCountsItsPlays) {
    burst.duration = 0.5f;
    EXPECT_FALSE(burst.IsPlaying());
    burst.Play();
    EXPECT_TRUE(burst.IsPlaying());
    engine.RunFor(0.4f);
    EXPECT_TRUE(burst.IsPlaying());
    burst.Play();
    // By now 0.8 has passed since the first Play() but only 0.4 since the second; another 0.2
    // makes 0.6, past the duration of 0.5.
    engine.RunFor(0.4f);
    EXPECT_TRUE(burst.IsPlaying()) << "playing again starts from the beginning";
    engine.RunFor(0.2f);
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(burst.PlayCount(), 2);
}

TEST_F(ParticleSystemTest, ALoopingSystemPlaysUntilStopped) {
    burst.loop = true;
    burst.Play();
    engine.RunFor(3.0f);
    EXPECT_TRUE(burst.IsPlaying());
    burst.Stop();
    EXPECT_FALSE(burst.IsPlaying());
    EXPECT_EQ(burst.PlayCount(), 1);
}

}  // namespace
