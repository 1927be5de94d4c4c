#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SceneObject;

// Shows one image while the watch is connected and the other while it is not.
class WatchConnectionStatus : public Component {
public:
    // Editor-set.
    Ref<SceneObject> watchConnectedImage;
    Ref<SceneObject> watchNotConnectedImage;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ConnectionEvent();
};
