#include <gtest/gtest.h>

#include <thread>

#include "engine/input/Input.h"

namespace {

// The terminal presses keys from its reader thread while the main thread runs frames.
TEST(InputThreadTest, KeysPressedOnAnotherThreadArriveInALaterFrame) {
    int frames = 0;
    bool seen = false;
    std::jthread presser([] {
        for (int i = 0; i < 1000; ++i) Input::PressKey(KeyCode::Return);
    });
    while (!seen && frames < 1'000'000) {
        Input::BeginFrame();
        seen = Input::GetKeyDown(KeyCode::Return);
        ++frames;
    }
    EXPECT_TRUE(seen);
}

}  // namespace
