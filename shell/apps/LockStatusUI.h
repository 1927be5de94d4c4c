#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Text;
class WatchFaceDirection;

// While the palm faces up, a prompt tells what a tap will do now.
class LockStatusUI : public Component {
public:
    Ref<SceneObject> showHideUI;                 // editor-set: the prompt panel
    Ref<Text> unlockText;                        // editor-set
    Ref<WatchFaceDirection> watchFaceDirection;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FaceFlipped();
    void ShowUI();
    void HideUI();
};
