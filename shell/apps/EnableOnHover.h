#pragma once

#include <vector>

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "shell/input/Hoverable.h"

// Shows objects while the widget is hovered; they start hidden.
class EnableOnHover : public Cloneable<EnableOnHover, Hoverable> {
public:
    std::vector<Ref<SceneObject>> objectsToEnable;  // editor-set

protected:
    void Awake() override;
    void StartHover() override;
    void EndHover() override;

private:
    void SetObjectsActive(bool active);
};
