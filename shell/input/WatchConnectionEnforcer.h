#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneObject;
class WatchManager;

// Shows the watch-dependent objects only while the watch is connected, and starts a new connection
// attempt every kReconnectSeconds while it is not.
class WatchConnectionEnforcer : public Component {
public:
    // Five seconds longer than the manager's own connection time-out, so attempts never overlap.
    static constexpr float kReconnectSeconds = 125.0f;

    // Editor-set.
    std::vector<Ref<SceneObject>> enableWithConnectedWatch;
    Ref<SceneObject> disableWithConnectedWatch;

    bool wasConnected = false;
    // Frame time of this component's last connection attempt, or of its start.
    float lastConnectionTime = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    void AttemptReconnectIfTimedOut(WatchManager& manager);
    void SetEnabled();
    void SetDisabled();
    void SetConnectedState(bool connected);
};
