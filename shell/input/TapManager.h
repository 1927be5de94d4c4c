#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/input/TapProvider.h"

// The shell's one tap dispatcher: it turns each tap of the current provider into one raise of OnTap.
class TapManager {
public:
    TapManager() = delete;

    // Frame time of the last dispatched tap; 0 before the first. OnTap handlers still read the previous
    // tap's time, which the widgets' click debounce relies on.
    static float LastTap() { return _lastTap; }

    // Null before the first provider is set, or once the current one is destroyed.
    static TapProvider* Provider() { return _provider.Get(); }
    // Moves the dispatcher's subscription to provider and raises OnTapProviderUpdated, even when it is
    // the current one already. Null leaves the dispatcher without a provider.
    static void SetProvider(TapProvider* provider);

    // Dispatches a tap now, whatever the current provider.
    static void ForceTap() { Tap(); }

    static inline Event<TapProvider*> OnTapProviderUpdated;
    static inline Event<> OnTap;

private:
    static void Tap();

    static inline float _lastTap = 0.0f;
    static inline Ref<TapProvider> _provider;
    static inline Event<>::Token _subscription = 0;
};
