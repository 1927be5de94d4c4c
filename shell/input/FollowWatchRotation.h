#pragma once

#include "engine/core/Component.h"

// Turns its object with the watch, every frame.
class FollowWatchRotation : public Component {
protected:
    void Update() override;
};
