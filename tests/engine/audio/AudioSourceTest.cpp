/*
 * Drives a single audio source on virtual time and reads back its position, playing state and play
 * count. The fixture holds a clock, an engine on it and a source with a one-second clip; each step
 * is a tenth of a second, so the expected positions follow by adding frames. A position set by
 * hand is used by the next play, and is forgotten once the clip ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};
    // Declared after the engine because members are built in that order and the object needs an
    // engine to be created in.
    AudioSource& source = SceneObject::Create("speaker").AddComponent<AudioSource>();

    void SetUp() override {
        engine.SetFrameInterval(std::chrono::milliseconds(100));
        source.SetClip(std::make_shared<AudioClip>(AudioClip{"pop", 1.0f}));
    }
};

TEST_F(AudioSourceTest, PlaysFromTheSetPositionUntilTheClipEnds) {
    source.SetTime(0.25f);
    EXPECT_FLOAT_EQ(source.GetTime(), 0.25f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Two frames of 0.1 s take 0.25 to 0.45; the further 0.6 s would reach 1.05, past the 1.0 s
    // clip, so playback ends.
    engine.Step();
    engine.Step();
    EXPECT_NEAR(source.GetTime(), 0.45f, 1e-4f);
    engine.RunFor(0.6f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0.0f) << "the position returns to the start at the end";

    source.Play();
    EXPECT_EQ(source.GetTime(), 0.0f) << "a later play starts from the beginning";
    EXPECT_EQ(source.PlayCount(), 2);
}

TEST_F(AudioSourceTest, SeekingWhilePlayingAndStopping) {
    source.Play();
    engine.Step();
    source.SetTime(0.8f);
    EXPECT_TRUE(source.IsPlaying());
    engine.Step();
    EXPECT_NEAR(source.GetTime(), 0.9f, 1e-4f) << "playback continues from the new position";
    engine.RunFor(0.2f);
    EXPECT_FALSE(source.IsPlaying());

    // The source is stopped here, so this also shows that the clamp holds when nothing plays.
    source.SetTime(5.0f);
    EXPECT_FLOAT_EQ(source.GetTime(), 1.0f) << "clamped to the clip";
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0.0f);
}

// A tap sound that comes while the last one still plays: set the offset, then play again.
TEST_F(AudioSourceTest, APositionSetWhilePlayingIsWherePlayStarts) {
    source.Play();
    engine.Step();
    source.SetTime(0.3f);
    source.Play();
    EXPECT_FLOAT_EQ(source.GetTime(), 0.3f);
    engine.Step();
    EXPECT_NEAR(source.GetTime(), 0.4f, 1e-4f);

    source.Play();
    EXPECT_EQ(source.GetTime(), 0.0f) << "a play with nothing set since the last starts from the beginning";

    // From 0.7 only 0.3 s of clip is left, so 1.1 s is ample for it to end.
    source.SetTime(0.7f);
    engine.RunFor(1.1f);
    ASSERT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_EQ(source.GetTime(), 0.0f) << "a seek is undone when the clip runs to its end";
}

TEST_F(AudioSourceTest, WithoutAClipPlayingCountsButPlaysNothing) {
    source.SetClip(nullptr);
    source.SetTime(0.5f);
    // With no clip the call still raises the play count, and the 0.5 set before it reads back as
    // 0.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetTime(), 0.0f);
    EXPECT_EQ(source.PlayCount(), 1);
}

}  // namespace
