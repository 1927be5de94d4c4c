#include "shell/input/TapManager.h"

#include "engine/core/Time.h"

void TapManager::SetProvider(TapProvider* provider) {
    if (TapProvider* current = Provider()) current->OnProviderTap.Remove(_subscription);
    _provider = provider;
    OnTapProviderUpdated.Raise(provider);
    if (provider) _subscription = provider->OnProviderTap.Add(&TapManager::Tap);
}

void TapManager::Tap() {
    OnTap.Raise();
    _lastTap = Time::time();
}
