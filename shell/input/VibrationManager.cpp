/*
 * Forwards pulses to the watch unless their strength is at or below kSilentStrength, negative
 * values included.
 */
#include "shell/input/VibrationManager.h"

#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

void VibrationManager::Vibrate(int durationMillis, float vibrationStrength) {
    if (vibrationStrength <= kSilentStrength) return;
    if (WatchManager* manager = Watch::Manager()) manager->Vibrate(durationMillis, vibrationStrength);
}
