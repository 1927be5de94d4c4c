#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RayProvider;

// Makes its source the current ray source on creation.
class SetStartingRayProvider : public Component {
public:
    Ref<RayProvider> rayProvider;  // editor-set

protected:
    void Awake() override;
};
