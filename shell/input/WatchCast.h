#pragma once

#include "engine/core/Component.h"

// On a ray source's object: the ray points where the watch points.
class WatchCast : public Component {
protected:
    void Update() override;
};
