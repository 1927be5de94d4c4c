#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ClickableToggle;
class SceneObject;

// Shows the on mark while its toggle is on and the off mark while it is off.
class ClickableToggleVisuals : public Component {
public:
    // Editor-set.
    Ref<ClickableToggle> clickableToggle;
    Ref<SceneObject> toggleMarkOn;
    Ref<SceneObject> toggleMarkOff;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateVisuals();
};
