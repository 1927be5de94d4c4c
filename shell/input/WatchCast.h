#pragma once

#include "engine/core/Component.h"
#include "shell/input/RayProvider.h"

// On a ray source's object: the ray points where the watch points.
class WatchCast : public Component {
protected:
    int UpdateOrder() const override { return RayProvider::kPosingOrder; }
    void Update() override;
};
