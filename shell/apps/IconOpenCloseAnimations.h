#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class MiniApp;

// An app icon's show and hide: icons pop up one after another in hierarchy order when the menu opens, and
// shrink away when it locks or an app opens.
class IconOpenCloseAnimations : public Component {
public:
    static constexpr float kDelayPerSibling = 0.02f;

    Ref<MiniApp> miniApp;      // editor-set: the icon's own app
    Vector3 startingPosition;  // remembered on creation

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void Hide();
    void AppOpened(MiniApp* app);
    void AppClosed(MiniApp* app);
};
