/*
 * Drives tweens on an engine with a virtual clock and checks the values they write after a known
 * number of frames. The fixture owns clock, engine and one object. A test starts tweens through
 * the static Tween calls, then advances time with Frames, and no tween moves between those steps.
 * The last test uses a clock and engine of its own, to show that two runs give the same numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../math/MathAssertions.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/tween/Tween.h"

namespace {

// Frames of 0.1 s, so that a frame's time is easy to read.
class TweenTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the clock outlives the engine
    // that refers to it, and the box is created once an engine exists.
    VirtualClock clock;
    Engine engine{clock};
    SceneObject& box = SceneObject::Create("box");
    Transform& transform = box.GetTransform();

    void SetUp() override { engine.SetFrameInterval(std::chrono::milliseconds(100)); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step();
    }
};

TEST_F(TweenTest, ScalesFromItsStartValueToTheTargetOverTheDuration) {
    transform.SetLocalScale(Vector3::one());
    const TweenHandle tween = Tween::ScaleLocal(box, {3.0f, 3.0f, 3.0f}, 1.0f);
    Frames(1);
    // One frame is a tenth of the duration: 1 + 0.1 * (3 - 1) = 1.2, so a tween without SetEase
    // runs linearly.
    EXPECT_TRUE(Near(transform.LocalScale(), {1.2f, 1.2f, 1.2f}));
    Frames(4);
    EXPECT_TRUE(Near(transform.LocalScale(), {2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(tween.IsActive());
    Frames(5);
    EXPECT_TRUE(Near(transform.LocalScale(), {3.0f, 3.0f, 3.0f}));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(Tween::IsTweening(box));
    // A further frame after the end shows that the finished tween neither overshoots nor falls
    // back.
    Frames(1);
    EXPECT_TRUE(Near(transform.LocalScale(), {3.0f, 3.0f, 3.0f}));
}

TEST_F(TweenTest, EachPropertyMovesOnlyItself) {
    transform.SetLocalPosition({1.0f, 2.0f, 3.0f});
    transform.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    // Only x is animated, so y and z must keep the 2 and 3 set above while the rotation runs
    // beside it.
    Tween::MoveLocalX(box, 5.0f, 0.5f);
    Tween::RotateLocal(box, {0.0f, 10.0f, 0.0f}, 0.5f);
    Frames(5);
    EXPECT_TRUE(Near(transform.LocalPosition(), {5.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(transform.LocalEulerAngles().y, 10.0f, 1e-3f);

    // Euler angles go straight from 350 down to 10, the long way, as the numbers say.
    transform.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    Tween::RotateLocal(box, {0.0f, 10.0f, 0.0f}, 1.0f);
    Frames(5);
    // Halfway from 350 to 10 is 350 - 0.5 * 340 = 180; the short way through 360 would give 0
    // instead.
    EXPECT_NEAR(transform.LocalEulerAngles().y, 180.0f, 1e-2f);

    Tween::MoveLocal(box, {0.0f, 0.0f, 0.0f}, 0.2f);
    Frames(2);
    EXPECT_TRUE(Near(transform.LocalPosition(), Vector3::zero()));
}

TEST_F(TweenTest, AValueTweenReadsItsGetterWhenItStartsAndWritesThroughItsSetter) {
    float intensity = 0.4f;
    // With a delay of 0.2 s the tween starts in the second frame, and only then is the getter
    // called. Calling it at creation would start from 0.4 instead of 0.9.
    Tween::Value(
        box, [&] { return intensity; }, [&](float v) { intensity = v; }, 1.4f, 1.0f)
        .SetDelay(0.2f);
    Frames(1);
    intensity = 0.9f;  // changed before the tween starts: the tween starts from here
    Frames(1);
    EXPECT_FLOAT_EQ(intensity, 0.9f) << "the first step is at progress 0";
    Frames(5);
    // Five frames later the progress is 0.5: 0.9 + 0.5 * (1.4 - 0.9) = 1.15.
    EXPECT_NEAR(intensity, 1.15f, 1e-4f);

    std::vector<float> written;
    Tween::Value(box, 1.0f, 0.0f, 0.2f, [&](float v) { written.push_back(v); });
    // Two frames cover the 0.2 s. The third must not call the setter again, hence exactly two
    // written values.
    Frames(3);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_NEAR(written[0], 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(written[1], 0.0f);
}

// Starts a tween from its Update in the first frame, and reads the scale in every Update.
class TweenStarter : public Component {
public:
    float duration = 0.0f;
    std::vector<float> seenInUpdate;

protected:
    void Update() override {
        // Recorded before the tween is started, so the first entry is the untouched scale and the
        // size is 1 only in the first frame.
        seenInUpdate.push_back(GetTransform().LocalScale().x);
        if (seenInUpdate.size() == 1) Tween::ScaleLocal(Object(), {2.0f, 2.0f, 2.0f}, duration);
    }
};

TEST_F(TweenTest, ATweenMadeInAFrameStepsAtTheEndOfThatFrame) {
    TweenStarter& zero = box.AddComponent<TweenStarter>();
    TweenStarter& timed = SceneObject::Create("timed").AddComponent<TweenStarter>();
    // Set after AddComponent but before the first Step, in which Update reads it; the other
    // starter keeps its duration of 0.
    timed.duration = 0.2f;
    Frames(1);
    EXPECT_TRUE(Near(transform.LocalScale(), {2.0f, 2.0f, 2.0f}))
        << "a zero duration lands at the first step";
    EXPECT_TRUE(Near(timed.GetTransform().LocalScale(), Vector3::one())) << "the first step is at progress 0";
    Frames(2);
    EXPECT_EQ(zero.seenInUpdate, (std::vector<float>{1.0f, 2.0f, 2.0f}))
        << "Updates see the step of the frame before";
    // The first frame's step is at progress 0 and the second's at 0.1 / 0.2, so the third Update
    // is the first to see 1.5.
    EXPECT_NEAR(timed.seenInUpdate[2], 1.5f, 1e-4f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackItsLoopsThenStopsAtTheStart) {
    transform.SetLocalScale(Vector3::one());
    // One loop covers the way there and the way back: five frames down to 0, five up to 1. The
    // eleventh frame shows that it then rests.
    Tween::ScaleLocal(box, Vector3::zero(), 0.5f).SetLoopPingPong(1);
    std::vector<float> scales;
    for (int i = 0; i < 11; ++i) {
        engine.Step();
        scales.push_back(transform.LocalScale().x);
    }
    const std::vector<float> expected{0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-4f) << "frame " << i;
    EXPECT_FALSE(Tween::IsTweening(box));

    Tween::ScaleLocal(box, Vector3::zero(), 0.5f).SetLoopPingPong();
    // 100 frames are 10 s, ten round trips of 1 s.
    Frames(100);
    EXPECT_TRUE(Tween::IsTweening(box)) << "without a count it loops on";
}

TEST_F(TweenTest, ADestroyedObjectsTweenEndsSilently) {
    LogCapture log;
    int writes = 0;
    Tween::Value(box, 0.0f, 1.0f, 1.0f, [&](float) { ++writes; });
    Tween::ScaleLocal(box, Vector3::zero(), 1.0f);
    Frames(2);
    // Destruction is due 0.25 s after frame 2. Frames 3 and 4 still write, at 0.1 s and 0.2 s;
    // frame 5, at 0.3 s, is past it. That makes 2 + 2 = 4 writes.
    SceneObject::Destroy(box, 0.25f);
    Frames(5);
    EXPECT_EQ(writes, 4) << "the frame in which it is destroyed writes nothing";
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, CancelEndsEveryTweenOfTheObjectWhereItStands) {
    SceneObject& other = SceneObject::Create("other");
    Tween::MoveLocalX(box, 1.0f, 1.0f);
    // Still waiting out its delay when Cancel comes at 0.3 s, so the scale must stay at one:
    // cancelling covers tweens that have not started too.
    Tween::ScaleLocal(box, Vector3::zero(), 1.0f).SetDelay(0.5f);
    Tween::MoveLocalX(other, 1.0f, 1.0f);
    Frames(3);
    Tween::Cancel(box);
    Frames(3);
    EXPECT_NEAR(transform.LocalPosition().x, 0.3f, 1e-4f);
    EXPECT_TRUE(Near(transform.LocalScale(), Vector3::one()));
    // The other object's tween runs through all six frames, so it reaches 0.6 while the box stays
    // at 0.3.
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, 0.6f, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(box));
    EXPECT_TRUE(Tween::IsTweening(other));
}

TEST_F(TweenTest, ASetterMayStartAndCancelTweens) {
    int started = 0;
    const TweenHandle value = Tween::Value(box, 0.0f, 1.0f, 0.5f, [&](float) {
        // Cancel has to come before the new tween is started; the other way round it would end the
        // new one as well.
        Tween::Cancel(box);
        if (started++ == 0) Tween::ScaleLocal(box, Vector3::zero(), 0.0f);
    });
    Frames(1);
    EXPECT_FALSE(value.IsActive()) << "cancelled by its own setter";
    EXPECT_TRUE(Tween::IsTweening(box)) << "the tween it started waits for the next step";
    Frames(1);
    EXPECT_TRUE(Near(transform.LocalScale(), Vector3::zero())) << "the tween started meanwhile ran";
    // The second frame did not call the setter again, so the cancelled tween is gone for good.
    EXPECT_EQ(started, 1);
}

std::vector<float> RecordARotation() {
    // A new clock and engine for each call, so that both recordings begin at the same time and
    // share no state.
    VirtualClock clock;
    Engine engine{clock};
    SceneObject& spinner = SceneObject::Create("spinner");
    Tween::RotateLocal(spinner, {0.0f, 90.0f, 0.0f}, 0.4f).SetEase(Ease::InOutSine).SetDelay(0.05f);
    std::vector<float> angles;
    // 40 frames at 60 Hz are 0.67 s, past the end of the tween at 0.05 + 0.4 = 0.45 s, so the last
    // angle is the target.
    for (int i = 0; i < 40; ++i) {
        engine.Step();
        angles.push_back(spinner.GetTransform().LocalEulerAngles().y);
    }
    return angles;
}

TEST(TweenClockTest, RunsIdenticallyUnderTheVirtualClock) {
    const std::vector<float> first = RecordARotation();
    // Compares the floats exactly, without a tolerance: the same steps must give the same values.
    EXPECT_EQ(RecordARotation(), first);
    EXPECT_NEAR(first.back(), 90.0f, 1e-3f);
    // 0.25 s in (frame 15 of 60 Hz): 0.2 s past the delay, half the duration, half the way.
    EXPECT_NEAR(first[14], 45.0f, 1.0f);
}

}  // namespace
