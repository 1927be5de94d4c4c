/*
 * Subscribes to the watch's gesture event while enabled, provided a manager is already published
 * at that moment.
 */
#include "shell/input/VibrateOnTap.h"

#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

void VibrateOnTap::OnEnable() {
    WatchManager* manager = Watch::Manager();
    if (manager && manager->m_GestureEvent) manager->m_GestureEvent->Add(this, &VibrateOnTap::Vibrate);
}

void VibrateOnTap::OnDisable() {
    WatchManager* manager = Watch::Manager();
    if (manager && manager->m_GestureEvent) manager->m_GestureEvent->Remove(this, &VibrateOnTap::Vibrate);
}

// The gesture's kind is ignored. With the default fields the manager gets a 10 ms pulse at
// amplitude 0.3.
void VibrateOnTap::Vibrate(Kavu::Interaction::Gesture) {
    if (WatchManager* manager = Watch::Manager()) manager->Vibrate(vibrationPower, vibrationDuration);
}
