#pragma once

#include "engine/core/Component.h"

// Bounces on every dispatched tap, wherever the ray points: shrinks to nothing and grows back.
class ScaleOnClick : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bounce();
};
