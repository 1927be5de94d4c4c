#pragma once

#include "engine/input/KeyCode.h"

// The engine's keyboard: a key pressed before a frame reads as "went down" during that one frame only.
// On these machines a test, a script or the terminal presses the keys.
class Input {
public:
    // True only in the frame that follows the key's press.
    static bool GetKeyDown(KeyCode key);

    // Presses and releases key before the next frame. Any thread may press.
    static void PressKey(KeyCode key);

    // Called by the engine at the start of every frame: the keys pressed since the last frame go down.
    static void BeginFrame();
};
