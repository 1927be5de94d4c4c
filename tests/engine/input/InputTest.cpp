/*
 * Checks how key presses become visible to a game: a press waits until the next frame begins,
 * reads as down throughout that frame and is gone in the one after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/input/Input.h"

namespace {

// Records, frame by frame, whether its key read as down in Update.
class KeyWatcher : public Component {
public:
    KeyCode key = KeyCode::Space;
    std::vector<bool> seen;

protected:
    void Update() override { seen.push_back(Input::GetKeyDown(key)); }
};

class InputTest : public ::testing::Test {
protected:
    // The order of these members matters: the engine is built on the clock, and the watcher's
    // object needs an engine to live in.
    VirtualClock clock;
    Engine engine{clock};
    KeyWatcher& watcher = SceneObject::Create("watcher").AddComponent<KeyWatcher>();
};

TEST_F(InputTest, APressReadsAsDownInTheNextFrameOnly) {
    engine.Step();
    Input::PressKey(KeyCode::Space);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "not before its frame";
    engine.Step();
    engine.Step();
    Input::PressKey(KeyCode::Space);
    Input::PressKey(KeyCode::Space);
    engine.Step();
    engine.Step();
    // One entry per Step: nothing pressed, first press, nothing, the double press, nothing.
    EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true, false, true, false}))
        << "two presses before one frame are one key-down";
}

TEST_F(InputTest, KeysAreIndependent) {
    Input::PressKey(KeyCode::T);
    // Pressing None is accepted but never reads as down.
    Input::PressKey(KeyCode::None);
    engine.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha9));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
}

}  // namespace
