#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MiniApp;

// Shows an object while one particular app is open.
class ActivateOnAppOpen : public Component {
public:
    Ref<MiniApp> app;                   // editor-set
    Ref<SceneObject> targetToActivate;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* opened);
    void AppClosed(MiniApp* closed);
};
