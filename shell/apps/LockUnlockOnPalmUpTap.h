#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WatchFaceDirection;

// A tap with the palm turned up moves the menu one step: locked to open, open to locked, app to menu.
class LockUnlockOnPalmUpTap : public Component {
public:
    Ref<WatchFaceDirection> watchFaceDirection;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateMenuState();
};
