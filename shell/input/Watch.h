#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Transform;
class WatchManager;

// Publishes the scene's watch manager to every shell component. It must be created before the components
// that read Manager() in their own creation and enable hooks.
class Watch : public Component {
public:
    Ref<WatchManager> watchManager;  // editor-set

    // Null until a Watch was created, or once the published manager is destroyed.
    static WatchManager* Manager() { return _manager.Get(); }

    // Turns the transform to the published manager's orientation; nothing without a manager.
    static void TurnWithWatch(Transform& transform);

protected:
    void Awake() override;

private:
    static inline Ref<WatchManager> _manager;
};
