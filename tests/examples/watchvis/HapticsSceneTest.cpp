/*
 * Runs the complete haptics scene with a scripted watch and checks which vibrations reach it. A
 * test aims the camera at a point on the panel, lets virtual time pass and collects the vibrations
 * from the feed. The height of the gaze point sets the strength and its horizontal position the
 * length, with a pulse just over every 2 s. Cursor and labels are checked against the same point.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "examples/watchvis/HapticsScene.h"
#include "tests/components/watchtracker/WatchFeed.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using namespace Kavu::Examples;

// The haptics scene on a connected, scripted watch. The panel is 0.6 by 0.4, a metre ahead of the camera.
class HapticsSceneTest : public ::testing::Test {
protected:
    // The order matters: engine refers to clock, feed to engine, and the scene is built from
    // engine and the feed's manager. The last member is only a shortcut into scene.
    VirtualClock clock;
    Engine engine{clock};
    WatchFeed feed{engine};
    HapticsScene scene = BuildHapticsScene(engine, feed.manager);
    HapticsVisualizer& haptics = *scene.haptics;

    void SetUp() override { feed.Connect(); }

    // Turns the camera to look at a point of the panel given as fractions of its width and height.
    void LookAt(float across, float up) {
        // The panel spans -0.3 to 0.3 in x and -0.2 to 0.2 in y, so fractions (0.5, 0.25) aim at
        // (0, -0.1, 1).
        scene.camera->GetTransform().LookAt({-0.3f + 0.6f * across, -0.2f + 0.4f * up, 1.0f});
    }
    void RunUntilTime(float seconds) {
        while (Time::time() < seconds) engine.Step();
    }
    void ExpectLabelsTinted(Color color) {
        EXPECT_EQ(haptics.cursorHead->GetMaterial().GetColor(), color);
        for (const Ref<Text>& label :
             {haptics.powerText, haptics.lengthText, haptics.cursorPowerText, haptics.cursorLengthText})
            EXPECT_EQ(label->GetColor(), color);
    }
};

TEST_F(HapticsSceneTest, ThePanelsSizeAndPlaneAreTakenBeforeTheFirstFrame) {
    EXPECT_FLOAT_EQ(haptics.XRange(), 0.6f);
    EXPECT_FLOAT_EQ(haptics.YRange(), 0.4f);
    EXPECT_TRUE(Near(haptics.RegionPlane().Normal(), Vector3::forward()));
    // A distance of 0 for the point a metre ahead shows that the plane runs through the panel, not
    // merely parallel to it.
    EXPECT_FLOAT_EQ(haptics.RegionPlane().GetDistanceToPoint({0.0f, 0.0f, 1.0f}), 0.0f);
}

TEST_F(HapticsSceneTest, PulsesOncePerBeatWithTheStrengthAndLengthUnderTheGaze) {
    // Just inside the right edge, so that rounding cannot put the gaze point off the panel. The
    // length is then slightly below 800, which the range of 795 to 800 allows for.
    LookAt(0.9999f, 2.0f / 3.0f);
    std::vector<float> pulses;
    while (Time::time() < 6.5f) {
        engine.Step();
        // Taking the vibrations after each step empties the feed, so a pulse is recorded with the
        // time of the frame that sent it.
        for (const WatchFeed::Vibration& vibration : feed.TakeVibrations()) {
            pulses.push_back(Time::time());
            EXPECT_GE(vibration.length, 795);
            EXPECT_LE(vibration.length, 800);
            EXPECT_NEAR(vibration.intensity, 2.0f / 3.0f, 1e-4f);
        }
    }
    // The beat timer starts at 0: the first pulse comes once 2 s have passed, then every 2 s.
    ASSERT_EQ(pulses.size(), 3u);
    EXPECT_GT(pulses[0], 2.0f);
    for (std::size_t i = 1; i < pulses.size(); ++i) {
        EXPECT_GT(pulses[i] - pulses[i - 1], 2.0f);
        // A pulse comes in the first frame past 2 s, so the gap exceeds 2 s by at most about one
        // frame of 16.7 ms.
        EXPECT_LT(pulses[i] - pulses[i - 1], 2.02f);
    }
    EXPECT_FLOAT_EQ(haptics.TimeOfLastPulse(), pulses.back());
    EXPECT_EQ(haptics.powerText->Content(), "0.6667");
    EXPECT_EQ(haptics.cursorPowerText->Content(), "0.6667");
    EXPECT_EQ(haptics.lengthText->Content(), haptics.cursorLengthText->Content());
    // Measured from the panel's lower left corner: 0.9999 * 0.6 = 0.59994 and 2/3 * 0.4 = 0.26667.
    EXPECT_TRUE(Near(haptics.cursor->GetTransform().LocalPosition(), {0.59994f, 0.26667f, 0.006f}));
}

TEST_F(HapticsSceneTest, TheLabelsFlashWhiteForATenthOfASecondAtEachPulse) {
    LookAt(0.5f, 0.5f);
    RunUntilTime(1.0f);
    ExpectLabelsTinted(Color::grey());
    while (feed.TakeVibrations().empty()) engine.Step();
    const float pulse = Time::time();
    ExpectLabelsTinted(Color::white());
    // The loop may overrun by nearly a frame: 0.08 + 0.0167 s is still below the 0.1 s of the
    // flash.
    RunUntilTime(pulse + 0.08f);
    ExpectLabelsTinted(Color::white());
    RunUntilTime(pulse + 0.11f);
    ExpectLabelsTinted(Color::grey());
}

struct DurationCase {
    const char* name;
    int minimum, maximum;
    float across;
    int duration;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because HapticsSceneTest already derives from Test; TestWithParam would
// bring in a second Test base.
class HapticsDurationTest : public HapticsSceneTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(HapticsDurationTest, GrowsExponentiallyFromTheLeftEdgeToTheRight) {
    haptics.minDurationMilliseconds = GetParam().minimum;
    haptics.maxDurationMilliseconds = GetParam().maximum;
    LookAt(GetParam().across, 0.25f);
    // Long enough for the first pulse just after 2 s, too short for the second after 4 s.
    RunUntilTime(2.1f);

    const auto vibrations = feed.TakeVibrations();
    ASSERT_EQ(vibrations.size(), 1u);
    // The result is rounded, unlike the quotient: 800 ^ 0.5 = 28.28 gives 28 and 10 * 80 ^ 0.5 =
    // 89.4 gives 89. For 300 to 800 the quotient is 2, so the right edge ends at 300 * 2 = 600 and
    // not at 800.
    EXPECT_EQ(vibrations[0].length, GetParam().duration);
    EXPECT_NEAR(vibrations[0].intensity, 0.25f, 1e-4f);
    EXPECT_EQ(haptics.lengthText->Content(), std::to_string(GetParam().duration));
    EXPECT_EQ(haptics.powerText->Content(), "0.2500");
}

// Durations min * (max / min) ^ across, the quotient truncated: 800 / 1 and 800 / 10 = 80.
INSTANTIATE_TEST_SUITE_P(Durations, HapticsDurationTest,
                         ::testing::Values(DurationCase{"DefaultLeft", 1, 800, 0.0001f, 1},
                                           DurationCase{"DefaultMiddle", 1, 800, 0.5f, 28},
                                           DurationCase{"DefaultRight", 1, 800, 0.99999f, 800},
                                           DurationCase{"TenLeft", 10, 800, 0.0001f, 10},
                                           DurationCase{"TenMiddle", 10, 800, 0.5f, 89},
                                           DurationCase{"TenRight", 10, 800, 0.99999f, 800},
                                           DurationCase{"TruncatedQuotient", 300, 800, 0.99999f, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HapticsSceneTest, AGazeOffThePanelMovesNothingAndPulsesNothing) {
    LookAt(0.5f, 0.5f);
    engine.Step();
    // Taken after one frame with the gaze on the panel, as the place where the cursor must stay
    // during the gazes that follow.
    const Vector3 cursorAt = haptics.cursor->GetTransform().LocalPosition();
    struct Gaze {
        const char* name;
        Vector3 at;
    };
    // The first three hit the panel's plane just outside its edges, the fourth looks in the
    // opposite direction, and the last runs parallel to the plane and never meets it.
    for (const Gaze& gaze : {Gaze{"above", {0.0f, 0.25f, 1.0f}}, Gaze{"left of", {-0.31f, 0.0f, 1.0f}},
                             Gaze{"past the corner", {-0.3001f, -0.2001f, 1.0f}},
                             Gaze{"away", {0.0f, 0.0f, -1.0f}}, Gaze{"along it", {1.0f, 0.0f, 0.0f}}}) {
        SCOPED_TRACE(gaze.name);
        scene.camera->GetTransform().LookAt(gaze.at);
        // Longer than the 2 s beat, so a gaze that wrongly counted as a hit would have produced a
        // pulse.
        RunUntilTime(Time::time() + 2.5f);
        EXPECT_TRUE(feed.TakeVibrations().empty());
        EXPECT_TRUE(Near(haptics.cursor->GetTransform().LocalPosition(), cursorAt));
        ExpectLabelsTinted(Color::grey());
    }
}

TEST_F(HapticsSceneTest, AZeroMinimumDurationMovesTheCursorButPulsesNothing) {
    // The duration formula divides by the minimum, so 0 yields no usable length; the cursor does
    // not depend on it and still moves to the middle.
    haptics.minDurationMilliseconds = 0;
    LookAt(0.5f, 0.5f);
    RunUntilTime(2.5f);
    EXPECT_TRUE(Near(haptics.cursor->GetTransform().LocalPosition(), {0.3f, 0.2f, 0.006f}));
    EXPECT_TRUE(feed.TakeVibrations().empty());
}

TEST_F(HapticsSceneTest, WithoutAMainCameraThereIsNoGaze) {
    scene.camera->isMain = false;
    RunUntilTime(2.5f);
    EXPECT_TRUE(feed.TakeVibrations().empty());
    // 0 is the starting value, so no pulse was ever recorded.
    EXPECT_FLOAT_EQ(haptics.TimeOfLastPulse(), 0.0f);
}

}  // namespace
