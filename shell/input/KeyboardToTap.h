#pragma once

#include "engine/input/KeyCode.h"
#include "shell/input/TapProvider.h"

// Taps from one key. They go straight to the dispatcher, whether or not this is the current provider.
class KeyboardToTap : public TapProvider {
public:
    KeyCode tapKey = KeyCode::Space;  // editor-set

protected:
    void Update() override { CheckKeyboardInputs(); }

private:
    void CheckKeyboardInputs();
};
