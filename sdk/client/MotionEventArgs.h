#pragma once

#include "sdk/client/MotionInfo.h"
#include "sdk/client/MotionType.h"

namespace Kavu::Interaction {

// One rotary step (info is the direction) or button press (info is the button's id).
struct MotionEventArgs {
    MotionType type;
    MotionInfo info;

    MotionEventArgs(MotionType t, MotionInfo i) : type(t), info(i) {}
};

}  // namespace Kavu::Interaction
