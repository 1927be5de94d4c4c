/*
 * Feeds the watch's gesture event into OnProviderTap, which reaches TapManager while this is the
 * current provider.
 */
#include "shell/input/WatchTap.h"

#include "sdk/components/WatchManager.h"
#include "shell/input/Watch.h"

void WatchTap::OnEnable() {
    WatchManager* manager = Watch::Manager();
    // Without a published manager nothing is subscribed until the next enable.
    if (manager && manager->m_GestureEvent) manager->m_GestureEvent->Add(this, &WatchTap::PerformClick);
}

void WatchTap::OnDisable() {
    WatchManager* manager = Watch::Manager();
    if (manager && manager->m_GestureEvent) manager->m_GestureEvent->Remove(this, &WatchTap::PerformClick);
}

void WatchTap::PerformClick(Kavu::Interaction::Gesture gesture) {
    if (gesture == Kavu::Interaction::Gesture::Tap) InvokeTap();
}
