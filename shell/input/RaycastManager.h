#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "shell/input/RayProvider.h"

// Holds the shell's current ray source.
class RaycastManager {
public:
    RaycastManager() = delete;

    // Null before the first source is set, or once the current one is destroyed.
    static RayProvider* Provider() { return _provider.Get(); }
    // Stores the source, then raises OnRaycastProviderUpdated with it.
    static void SetProvider(RayProvider* provider) {
        _provider = provider;
        OnRaycastProviderUpdated.Raise(provider);
    }

    static inline Event<RayProvider*> OnRaycastProviderUpdated;

private:
    static inline Ref<RayProvider> _provider;
};
