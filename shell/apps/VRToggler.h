#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableToggle;

// The settings toggle that allows VR mode; switching it on enters VR mode at once.
class VRToggler : public Component {
public:
    Ref<ClickableToggle> clickableToggle;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetVREnabled();
};
