#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class MiniApp;

// The app window's status bar: shown while an app is open, hidden in the menu.
class StatusBarAnimation : public Component {
public:
    Vector3 startScale;  // remembered on creation

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* app);
    void AppClosed(MiniApp* app);
};
