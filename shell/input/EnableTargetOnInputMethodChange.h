#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RayProvider;
class SceneObject;

// Shows its target only while its ray source is the current one.
class EnableTargetOnInputMethodChange : public Component {
public:
    // Editor-set.
    Ref<SceneObject> target;
    Ref<RayProvider> rayProvider;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetTargetActive(RayProvider* obj);
};
