#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class MiniApp;

// Moves the app window to a marker when an app opens, and snaps it back when the app closes.
class MoveAppOnOpen : public Component {
public:
    Ref<SceneObject> targetPosition;  // editor-set: a marker sharing this object's parent

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AppOpened(MiniApp* app);
    void AppClosed(MiniApp* app);

    Vector3 _startingPosition;
};
