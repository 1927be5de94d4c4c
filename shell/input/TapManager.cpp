#include "shell/input/TapManager.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

void TapManager::SetProvider(TapProvider* provider) {
    if (TapProvider* current = Provider()) current->OnProviderTap.Remove(_subscription);
    _provider = provider;
    OnTapProviderUpdated.Raise(provider);
    if (provider) _subscription = provider->OnProviderTap.Add(&TapManager::Tap);
}

void TapManager::Tap() {
    // A handler may destroy what is still on the way (a widget clicked by the tap logs after its OnClick),
    // also when the tap is forced outside a frame.
    std::optional<Engine::HandlingScope> dispatch;
    if (Engine* engine = Engine::TryCurrent()) dispatch.emplace(*engine);
    OnTap.Raise();
    _lastTap = Time::time();
}
