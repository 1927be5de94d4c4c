/*
 * Feeds sample sensor values to the watch visualizers and checks the transforms, colours and texts
 * they produce. Each test builds the few objects its visualizer needs with the helpers of
 * SceneFixture, assigns them to the public fields and calls the update method directly. The sensor
 * displays are read right after that call. Touch and tap also depend on engine frames, so their
 * fixtures run some during SetUp.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "examples/watchvis/AccelerometerVisualizer.h"
#include "examples/watchvis/DialVisualizer.h"
#include "examples/watchvis/GyroscopeVisualizer.h"
#include "examples/watchvis/QuaternionVisualizer.h"
#include "examples/watchvis/TapVisualizer.h"
#include "examples/watchvis/TouchVisualizer.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using namespace Kavu::Examples;

class AccelerometerTest : public SceneFixture {
protected:
    // Turned and moved, so that local and world values differ.
    SceneObject& root = [this]() -> SceneObject& {
        SceneObject& r = Make("Accelerometer");
        r.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        r.GetTransform().SetRotation(Quaternion::Euler(0.0f, 30.0f, 0.0f));
        return r;
    }();
    // Declared after root, since members are initialised in order and this one is added to root.
    AccelerometerVisualizer& visualizer = root.AddComponent<AccelerometerVisualizer>();

    void SetUp() override {
        // The arrow and the bars are children of root, so the local positions the tests read are
        // relative to its turned frame.
        visualizer.accelerometerVector = Make("Shaft", &root);
        visualizer.accelerometerTip = Make("Tip", &root);
        visualizer.thingX = Make("X", &root);
        visualizer.thingY = Make("Y", &root);
        visualizer.thingZ = Make("Z", &root);
        visualizer.textX = MakeText("TextX");
        visualizer.textY = MakeText("TextY");
        visualizer.textZ = MakeText("TextZ");
    }

    Transform& Shaft() const { return visualizer.accelerometerVector->GetTransform(); }
    Transform& Tip() const { return visualizer.accelerometerTip->GetTransform(); }
};

TEST_F(AccelerometerTest, GravityAlongZPutsTheTipAndTheShaftOnTheZAxis) {
    visualizer.UpdateVisualizer(0.0f, 0.0f, 9.81f);

    // The scale is 1 / 150 of a unit per m/s²: 9.81 / 150 = 0.0654. The shaft's centre lies
    // halfway, at 0.0327, and its z scale is the full length.
    EXPECT_TRUE(Near(Tip().LocalPosition(), {0.0f, 0.0f, 0.0654f}, 1e-6f));
    EXPECT_TRUE(Near(Shaft().LocalPosition(), {0.0f, 0.0f, 0.0327f}, 1e-6f));
    EXPECT_TRUE(Near(Shaft().LocalScale(), {0.002f, 0.002f, 0.0654f}, 1e-6f));
    // The shaft's model points along z, so an arrow along z needs no rotation.
    EXPECT_TRUE(SameRotation(Shaft().LocalRotation(), Quaternion::identity()));
    EXPECT_TRUE(Near(visualizer.thingZ->GetTransform().LocalPosition(), {0.0f, 0.0f, 0.0654f}, 1e-6f));
    EXPECT_TRUE(Near(visualizer.thingX->GetTransform().LocalPosition(), Vector3::zero()));
    EXPECT_EQ(visualizer.textX->Content(), "0.0000");
    EXPECT_EQ(visualizer.textY->Content(), "0.0000");
    EXPECT_EQ(visualizer.textZ->Content(), "9.8100");
}

TEST_F(AccelerometerTest, TheShaftSpansFromTheOriginToTheTipInAnyDirection) {
    visualizer.UpdateVisualizer(3.0f, -4.0f, 1.5f);

    // A unit model along the shaft's forward axis, scaled by its z, from end to end.
    const Vector3 halfShaft = Shaft().Forward() * (Shaft().LocalScale().z / 2.0f);
    // Compared in world space, where root's offset and 30 degree turn count too: one end must lie
    // on root, the other on the tip.
    EXPECT_TRUE(Near(Shaft().Position() - halfShaft, root.GetTransform().Position(), 1e-5f));
    EXPECT_TRUE(Near(Shaft().Position() + halfShaft, Tip().Position(), 1e-5f));
    // The three bars slide along their own local z, not along x, y and z: 3 / 150 = 0.02, -4 / 150
    // = -0.0267 and 1.5 / 150 = 0.01.
    for (auto [bar, value] :
         {std::pair{visualizer.thingX, 3.0f}, {visualizer.thingY, -4.0f}, {visualizer.thingZ, 1.5f}})
        EXPECT_TRUE(Near(bar->GetTransform().LocalPosition(), {0.0f, 0.0f, value / 150.0f}, 1e-6f));
    EXPECT_EQ(visualizer.textY->Content(), "-4.0000");
}

TEST_F(AccelerometerTest, NoAccelerationCollapsesTheArrowWithoutTurningIt) {
    // A zero vector has no direction to turn to. The shaft gets a rotation beforehand, so that a
    // reset to identity would be noticed.
    Shaft().SetLocalRotation(Quaternion::Euler(10.0f, 0.0f, 0.0f));
    visualizer.UpdateVisualizer(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Near(Tip().LocalPosition(), Vector3::zero()));
    EXPECT_EQ(Shaft().LocalScale().z, 0.0f);
    EXPECT_TRUE(SameRotation(Shaft().LocalRotation(), Quaternion::Euler(10.0f, 0.0f, 0.0f)));
}

TEST_F(SceneFixture, GyroscopeTurnsEachMarkerTwentyDegreesPerUnitAboutItsAxis) {
    auto& gyroscope = Make("Gyroscope").AddComponent<GyroscopeVisualizer>();
    gyroscope.markerX = Make("MarkerX");
    gyroscope.markerY = Make("MarkerY");
    gyroscope.markerZ = Make("MarkerZ");
    gyroscope.textX = MakeText("X");
    gyroscope.textY = MakeText("Y");
    gyroscope.textZ = MakeText("Z");

    gyroscope.UpdateGyroscope(1.5f, -2.0f, 0.25f);

    // 1.5 * 20 = 30 degrees about x; in the same way -2 gives -40 about y and 0.25 gives 5 about
    // z. The texts show the raw values, not the angles.
    EXPECT_TRUE(SameRotation(gyroscope.markerX->GetTransform().LocalRotation(),
                             Quaternion::AngleAxis(30.0f, Vector3::right())));
    EXPECT_TRUE(SameRotation(gyroscope.markerY->GetTransform().LocalRotation(),
                             Quaternion::AngleAxis(-40.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(gyroscope.markerZ->GetTransform().LocalRotation(),
                             Quaternion::AngleAxis(5.0f, Vector3::forward())));
    EXPECT_EQ(gyroscope.textX->Content(), "1.5000");
    EXPECT_EQ(gyroscope.textY->Content(), "-2.0000");
    EXPECT_EQ(gyroscope.textZ->Content(), "0.2500");
}

TEST_F(SceneFixture, QuaternionSetsTheModelsWorldRotationAndShowsTheComponents) {
    SceneObject& turned = Make("Turned");
    // The parent is turned by 90 degrees, so a rotation written as a local one would fail the
    // world rotation check below.
    turned.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto& visualizer = Make("Orientation").AddComponent<QuaternionVisualizer>();
    visualizer.visualizerObject = Make("Model", &turned);
    visualizer.valueX = MakeText("X");
    visualizer.valueY = MakeText("Y");
    visualizer.valueZ = MakeText("Z");
    visualizer.valueW = MakeText("W");

    const Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::right());
    visualizer.UpdateOrientation(q.x, q.y, q.z, q.w);

    EXPECT_TRUE(SameRotation(visualizer.visualizerObject->GetTransform().Rotation(), q));
    // A turn of 90 degrees about x has x = sin(45°) and w = cos(45°), both 0.7071, with y and z at
    // 0.
    EXPECT_EQ(visualizer.valueX->Content(), "0.7071");
    EXPECT_EQ(visualizer.valueY->Content(), "0.0000");
    EXPECT_EQ(visualizer.valueZ->Content(), "0.0000");
    EXPECT_EQ(visualizer.valueW->Content(), "0.7071");
}

TEST_F(SceneFixture, DialTurnsFifteenDegreesPerStep) {
    auto& dial = Make("Dial").AddComponent<DialVisualizer>();
    dial.dialNorth = Make("North");
    dial.dialText = MakeText("Position");
    struct Case {
        int position;
        float degrees;
        const char* text;
    };
    // The same dial goes through the positions in turn, so the angle must follow from the position
    // alone and not add up: after -2, position 0 is back at 0 degrees. Position 25 gives 375
    // degrees, the same rotation as 15, while its text stays 25.
    for (const Case& c :
         {Case{6, 90.0f, "6"}, Case{-2, -30.0f, "-2"}, Case{0, 0.0f, "0"}, Case{25, 375.0f, "25"}}) {
        dial.UpdateDialPosition(c.position);
        EXPECT_TRUE(SameRotation(dial.dialNorth->GetTransform().LocalRotation(),
                                 Quaternion::AngleAxis(c.degrees, Vector3::up())))
            << c.position;
        EXPECT_EQ(dial.dialText->Content(), c.text);
    }
}

class TouchTest : public SceneFixture {
protected:
    SceneObject& face = Make("Face");
    TouchVisualizer& touch = face.AddComponent<TouchVisualizer>();

    void SetUp() override {
        touch.watchBody = Make("Body", &face);
        // Width and height differ, so that a test can tell which of them is taken as the diameter.
        touch.watchBody->GetTransform().SetLocalScale({0.2f, 0.3f, 0.01f});
        touch.touchPointRenderer = MakeRenderer("Point", &face);
        touch.touchPoint = touch.touchPointRenderer->Object();
        // Starts off centre, so that the centring is visible as a change.
        touch.touchPoint->GetTransform().SetLocalPosition({1.0f, 1.0f, 1.0f});
        touch.textW = MakeText("W");
        touch.textH = MakeText("H");
        // Runs one frame, so that the component has taken the diameter and centred the marker
        // before a test begins; the fields above have to be assigned by then.
        engine.Step();
    }
};

TEST_F(TouchTest, TakesTheFacesDiameterAndCentresTheMarkerBeforeTheFirstFrame) {
    // The diameter is the body's x scale, 0.2, and not its y scale, 0.3.
    EXPECT_FLOAT_EQ(touch.WatchDiameter(), 0.2f);
    EXPECT_TRUE(Near(touch.touchPoint->GetTransform().LocalPosition(), Vector3::zero()));
}

TEST_F(TouchTest, PlacesTheMarkerAcrossTheFaceAndDimsItWhenNotTouching) {
    struct Case {
        float w, h;
        bool touching;
        Vector3 position;
        float brightness;
        const char* textW;
    };
    // The position is (fraction - 0.5) * diameter on both axes: w = 0.75 gives 0.25 * 0.2 = 0.05
    // and h = 0.25 gives -0.05. The diameter of 0.2 serves for the height too. Brightness is 1
    // while touching and 0.5 otherwise, for the marker and both texts.
    const Case cases[] = {
        {0.5f, 0.5f, false, {0.0f, 0.0f, 0.0f}, 0.5f, "0.5000"},
        {0.5f, 0.5f, true, {0.0f, 0.0f, 0.0f}, 1.0f, "0.5000"},
        {0.0f, 1.0f, true, {-0.1f, 0.1f, 0.0f}, 1.0f, "0.0000"},
        {0.75f, 0.25f, false, {0.05f, -0.05f, 0.0f}, 0.5f, "0.7500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << ", " << c.h << ", " << c.touching);
        touch.UpdateTouchIndicator(c.w, c.h, c.touching);
        EXPECT_TRUE(Near(touch.touchPoint->GetTransform().LocalPosition(), c.position, 1e-6f));
        // Only the colour channels are dimmed; alpha stays at 1.
        const Color expected(c.brightness, c.brightness, c.brightness, 1.0f);
        EXPECT_EQ(touch.touchPointRenderer->GetMaterial().GetColor(), expected);
        EXPECT_EQ(touch.textW->GetColor(), expected);
        EXPECT_EQ(touch.textH->GetColor(), expected);
        EXPECT_EQ(touch.textW->Content(), c.textW);
    }
}

class TapTest : public SceneFixture {
protected:
    TapVisualizer& taps = Make("Taps").AddComponent<TapVisualizer>();

    void SetUp() override {
        taps.tapCountText = MakeText("Count");
        taps.tapThingRenderer = MakeRenderer("Thing");
        // Moves the clock well past the first 50 ms, since the time of the last tap starts at 0
        // and a flash is measured from it.
        RunUntilTime(1.0f);
    }

    Color Flash() const { return taps.tapThingRenderer->GetMaterial().GetColor(); }
    // One frame in which the visualization manager passes the count.
    void FrameWithCount(int newTapCount) {
        // The step comes first, so UpdateTapCount sees the time of the new frame, which a test can
        // then read from Time::time().
        engine.Step();
        taps.UpdateTapCount(newTapCount);
    }
};

TEST_F(TapTest, ACountFromThreeToFourFlashesBlackForFiftyMilliseconds) {
    FrameWithCount(3);
    // Leaves time for a flash caused by the first count to run out, so that the black seen later
    // belongs to the change from 3 to 4.
    RunUntilTime(Time::time() + 0.1f);
    ASSERT_EQ(Flash(), Color::white());

    FrameWithCount(4);
    const float tapped = Time::time();
    EXPECT_EQ(Flash(), Color::black());
    EXPECT_EQ(taps.tapCountText->Content(), "4");
    EXPECT_EQ(taps.TapCount(), 4);
    EXPECT_FLOAT_EQ(taps.TimeOfLastTap(), tapped);
    // Frames of 16.7 ms: two more stay within the 50 ms, the fourth is past it.
    for (int frame = 1; frame <= 2; ++frame) {
        FrameWithCount(4);
        EXPECT_EQ(Flash(), Color::black()) << frame;
    }
    // The third frame falls at about 50 ms, right on the limit, where rounding decides the colour;
    // it is therefore not checked, and the next one at about 67 ms is.
    FrameWithCount(4);
    FrameWithCount(4);
    EXPECT_EQ(Flash(), Color::white());
    // Passing the same count again must not move the time of the last tap, or the flash would go
    // on for as long as counts arrive.
    EXPECT_FLOAT_EQ(taps.TimeOfLastTap(), tapped);
}

TEST_F(TapTest, AnUnchangedCountShowsTheCountWithoutAFlash) {
    for (int frame = 0; frame < 5; ++frame) {
        // The count starts at 0, so passing 0 is no change: the text is written, but no tap time
        // is recorded.
        FrameWithCount(0);
        EXPECT_EQ(Flash(), Color::white());
    }
    EXPECT_EQ(taps.tapCountText->Content(), "0");
    EXPECT_FLOAT_EQ(taps.TimeOfLastTap(), 0.0f);
}

}  // namespace
