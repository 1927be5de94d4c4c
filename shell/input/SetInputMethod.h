#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Clickable;
class RayProvider;
class TapProvider;

// A button that switches the input method: its tap source first, then its ray source.
class SetInputMethod : public Component {
public:
    // Editor-set.
    Ref<Clickable> clickable;
    Ref<TapProvider> tapProvider;
    Ref<RayProvider> rayProvider;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetNewInputMethod();
};
