#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TapProvider;

// Makes its provider the tap dispatcher's on creation.
class SetStartingTapProvider : public Component {
public:
    Ref<TapProvider> tapProvider;  // editor-set

protected:
    void Awake() override;
};
