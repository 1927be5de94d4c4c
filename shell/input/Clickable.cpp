/*
 * Raises a widget's events and tracks its hover state.
 */
#include "shell/input/Clickable.h"

#include "engine/core/EngineLog.h"
#include "engine/core/Time.h"
#include "shell/input/TapManager.h"

void Clickable::Click() {
    // Equality is refused too: with a setting of 0, a click at the very time of the last tap is
    // dropped.
    if (Time::time() - TapManager::LastTap() <= secondsBetweenClicks) return;
    OnClick.Raise();
    EngineLog::Info("Click" + DisplayText());
}

void Clickable::Hover() {
    OnHover.Raise();
    // Set after the event, so OnHover handlers still read IsHovering as false.
    _isHovering = true;
    EngineLog::Info("Hover" + DisplayText());
}

void Clickable::UnHover() {
    OnUnHover.Raise();
    _isHovering = false;
    EngineLog::Info("UnHover" + DisplayText());
}
