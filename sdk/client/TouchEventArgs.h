#pragma once

#include "engine/math/Vector2.h"
#include "sdk/client/TouchType.h"

namespace Kavu::Interaction {

// One touch change: what happened and where the first pointer was, in the watch's screen coordinates.
struct TouchEventArgs {
    TouchType type;
    Vector2 coords;

    TouchEventArgs(TouchType t, Vector2 c) : type(t), coords(c) {}
};

}  // namespace Kavu::Interaction
