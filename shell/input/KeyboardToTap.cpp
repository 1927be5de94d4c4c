/*
 * Polls one key each frame and forces a tap when it goes down.
 */
#include "shell/input/KeyboardToTap.h"

#include "engine/input/Input.h"
#include "shell/input/TapManager.h"

void KeyboardToTap::CheckKeyboardInputs() {
    if (Input::GetKeyDown(tapKey)) TapManager::ForceTap();
}
