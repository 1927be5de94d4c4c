#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class MiniApp;

// The menu's backplate: it folds away shortly after an app opens (once the icons are gone) and comes
// back quickly when the app closes.
class BackplateAnimation : public Component {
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
