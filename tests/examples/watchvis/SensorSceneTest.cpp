/*
 * Checks that readings from a scripted watch reach the texts, markers and colours of the sensor
 * scene. The feed's manager is handed to the scene when it is built, so a reading set through the
 * feed travels from the manager to the visualizers during the next frame. A test therefore sets a
 * reading, steps the engine and only then looks at the scene. Most expected values come from fixed
 * scales between a reading and what is drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "examples/watchvis/SensorScene.h"
#include "tests/components/watchtracker/WatchFeed.h"
#include "tests/engine/math/MathAssertions.h"

namespace {

using namespace Kavu::Examples;

// The sensor scene on a watch manager fed by a scripted watch.
class SensorSceneTest : public ::testing::Test {
protected:
    // The order of these members matters: each is built from those above it, and destruction runs
    // the other way, so the clock outlives the engine and the engine outlives the feed.
    VirtualClock clock;
    Engine engine{clock};
    WatchFeed feed{engine};
    SensorScene scene = BuildSensorScene(engine, feed.manager);

    static Vector3 LocalPosition(const Ref<SceneObject>& object) {
        return object->GetTransform().LocalPosition();
    }
};

TEST_F(SensorSceneTest, BeforeAWatchItShowsZerosAndFalse) {
    engine.Step();
    EXPECT_EQ(scene.connectionText->Content(), "False");
    for (const Ref<Text>& text : {scene.accelerometer->textX, scene.gyroscope->textY, scene.touch->textW,
                                  scene.orientation->valueX, scene.orientation->valueW})
        EXPECT_EQ(text->Content(), "0.0000");
    EXPECT_EQ(scene.dial->dialText->Content(), "0");
    EXPECT_EQ(scene.taps->tapCountText->Content(), "0");
    EXPECT_EQ(scene.taps->tapThingRenderer->GetMaterial().GetColor(), Color::white());
}

TEST_F(SensorSceneTest, ShowsTheWatchsMotion) {
    feed.Connect();
    const Quaternion orientation = Quaternion::AngleAxis(90.0f, Vector3::up());
    WatchFeed::Sensors({0.0f, 0.0f, 9.81f}, {1.0f, -2.0f, 0.5f}, orientation);
    engine.Step();

    EXPECT_EQ(scene.connectionText->Content(), "True");
    // The tip lies at 1/150 of the reading, 9.81 / 150 = 0.0654, and the vector object at half of
    // that, 0.0327, midway between the origin and the tip.
    EXPECT_TRUE(Near(LocalPosition(scene.accelerometer->accelerometerTip), {0.0f, 0.0f, 0.0654f}, 1e-6f));
    EXPECT_TRUE(Near(LocalPosition(scene.accelerometer->accelerometerVector), {0.0f, 0.0f, 0.0327f}, 1e-6f));
    EXPECT_EQ(scene.accelerometer->textZ->Content(), "9.8100");
    EXPECT_EQ(scene.gyroscope->textX->Content(), "1.0000");
    EXPECT_EQ(scene.gyroscope->textY->Content(), "-2.0000");
    // The marker turns 20 degrees for each unit of angular velocity, so -2 gives -40 degrees.
    EXPECT_TRUE(SameRotation(scene.gyroscope->markerY->GetTransform().LocalRotation(),
                             Quaternion::AngleAxis(-40.0f, Vector3::up())));
    EXPECT_TRUE(SameRotation(scene.orientation->visualizerObject->GetTransform().Rotation(), orientation));
    // A turn of 90 degrees about the up axis has the y component sin(45 degrees) = 0.7071.
    EXPECT_EQ(scene.orientation->valueY->Content(), "0.7071");

    WatchFeed::LoseLink();
    engine.Step();
    EXPECT_EQ(scene.connectionText->Content(), "False");
    // Losing the link brings the reading back to zero; the last value of 9.81 is not held.
    EXPECT_EQ(scene.accelerometer->textZ->Content(), "0.0000");
}

TEST_F(SensorSceneTest, TouchAtTheFacesMiddleCentresTheMarkerBrightThenDimmed) {
    feed.Connect();
    const float diameter = scene.touch->WatchDiameter();
    // Both axes map 0 to minus half the diameter, 225 to the middle and 450 to plus half, so this
    // touch belongs in a corner of the square around the face.
    WatchFeed::Touch(1, {450.0f, 0.0f});
    engine.Step();
    EXPECT_TRUE(Near(LocalPosition(scene.touch->touchPoint), {diameter / 2.0f, -diameter / 2.0f, 0.0f}));

    WatchFeed::Touch(3, {225.0f, 225.0f});
    engine.Step();
    EXPECT_TRUE(Near(LocalPosition(scene.touch->touchPoint), Vector3::zero()));
    EXPECT_EQ(scene.touch->touchPointRenderer->GetMaterial().GetColor(), Color::white());
    EXPECT_EQ(scene.touch->textW->Content(), "0.5000");

    // The position is the same as before, so only the colour may change: the marker and its texts
    // go to half brightness and the marker stays in place.
    WatchFeed::Touch(2, {225.0f, 225.0f});
    engine.Step();
    EXPECT_TRUE(Near(LocalPosition(scene.touch->touchPoint), Vector3::zero()));
    EXPECT_EQ(scene.touch->touchPointRenderer->GetMaterial().GetColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(scene.touch->textH->GetColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(SensorSceneTest, TheDialFollowsTheRotaryPosition) {
    feed.Connect();
    struct Case {
        std::vector<int> steps;
        const char* text;
        float degrees;
    };
    // The watch's positive step turns the position down by one.
    for (const Case& c :
         {Case{{-1, -1, -1, -1, -1, -1}, "6", 90.0f}, Case{{1, 1, 1, 1, 1, 1, 1, 1}, "-2", -30.0f}}) {
        // The position carries over from case to case, at 15 degrees a step: six steps give 6 and
        // 90 degrees, then eight the other way give 6 - 8 = -2 and -30 degrees. Reordering the
        // cases would change the expected values.
        WatchFeed::Rotary(c.steps);
        engine.Step();
        EXPECT_EQ(scene.dial->dialText->Content(), c.text);
        EXPECT_TRUE(SameRotation(scene.dial->dialNorth->GetTransform().LocalRotation(),
                                 Quaternion::AngleAxis(c.degrees, Vector3::up())));
    }
}

TEST_F(SensorSceneTest, EachTapFlashesTheTapObject) {
    feed.Connect();
    WatchFeed::Taps(3);
    engine.Step();
    EXPECT_EQ(scene.taps->tapCountText->Content(), "3");
    // Lets the flashes of the first three taps run out, so that the black seen below can only come
    // from the fourth tap.
    engine.RunFor(0.2f);
    ASSERT_EQ(scene.taps->tapThingRenderer->GetMaterial().GetColor(), Color::white());

    WatchFeed::Taps(1);
    engine.Step();
    EXPECT_EQ(scene.taps->tapCountText->Content(), "4");
    EXPECT_EQ(scene.taps->tapThingRenderer->GetMaterial().GetColor(), Color::black());
    // Frames of 16.7 ms: black for two more, white by the fourth.
    engine.Step();
    engine.Step();
    EXPECT_EQ(scene.taps->tapThingRenderer->GetMaterial().GetColor(), Color::black());
    engine.Step();
    engine.Step();
    EXPECT_EQ(scene.taps->tapThingRenderer->GetMaterial().GetColor(), Color::white());
}

}  // namespace
