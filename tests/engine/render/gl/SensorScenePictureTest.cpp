/*
 * Steps the engine through one tap and reads the tap object's pixel from captured frames: white
 * before the tap, black at once after it, white again once 50 ms of engine time have passed.
 */
#include "engine/core/Time.h"
#include "examples/watchvis/SensorScene.h"
#include "tests/engine/render/gl/RenderFixture.h"

namespace {

using namespace Kavu::Examples;

// The sensor scene as the demo's headset sees it, with no watch connected.
class SensorScenePictureTest : public RenderFixture {
protected:
    WatchManager& manager = engine.CreateObject("WatchManager").AddComponent<WatchManager>();
    SensorScene scene = BuildSensorScene(engine, manager);

    Image::Pixel TapThing() {
        return PixelAt(view.Capture(), scene.taps->tapThingRenderer->GetTransform().Position());
    }
};

TEST_F(SensorScenePictureTest, TheTapFlashTurnsFromBlackToWhiteAfterFiftyMilliseconds) {
    // Taps come from the test alone: no watch count resets them.
    scene.visualizationManager->tapVisualizer = nullptr;
    engine.Step();
    EXPECT_GT(Brightness(TapThing()), 600);

    scene.taps->UpdateTapCount(1);
    const float tappedAt = Time::time();
    EXPECT_LE(Brightness(TapThing()), 3);
    // The interval counts microseconds, while Time::time() is in seconds.
    const float frame = static_cast<float>(engine.FrameInterval().count()) / 1e6f;
    while (Time::time() - tappedAt < 0.05f - 0.001f) {
        engine.Step();
        // The step just taken may have reached the 50 ms mark, so the time is tested again before
        // black is expected; the 1 ms margin absorbs float rounding.
        if (Time::time() - tappedAt < 0.05f - 0.001f) {
            EXPECT_LE(Brightness(TapThing()), 3) << Time::time();
        }
    }
    while (Time::time() - tappedAt <= 0.05f + frame) engine.Step();
    EXPECT_GT(Brightness(TapThing()), 600);
}

}  // namespace
