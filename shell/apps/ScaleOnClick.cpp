/*
 * Listens for taps while enabled and answers each with one ping-pong scale tween.
 */
#include "shell/apps/ScaleOnClick.h"

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "shell/input/TapManager.h"
#include "shell/input/ZentSettings.h"

void ScaleOnClick::OnEnable() {
    TapManager::OnTap.Add(this, &ScaleOnClick::Bounce);
}

void ScaleOnClick::OnDisable() {
    TapManager::OnTap.Remove(this, &ScaleOnClick::Bounce);
}

void ScaleOnClick::Bounce() {
    // Half the setting each way, so shrinking and growing back together take one full animation
    // duration.
    Tween::ScaleLocal(Object(), Vector3::zero(), 0.5f * ZentSettings::AnimationDuration()).SetLoopPingPong(1);
}
