#pragma once

// The schema declares no package, so the generated classes live in the global namespace; the SDK reaches
// them through Kavu::Proto.
#include "vec.pb.h"
#include "watch_input.pb.h"
#include "watch_output.pb.h"

namespace Kavu::Proto {

using ::Quat;
using ::Vec2;
using ::Vec3;

using ::HapticEvent;
using ::HapticEvent_HapticType;
using ::InputUpdate;

using ::ButtonEvent;
using ::Gesture;
using ::Gesture_GestureType;
using ::RotaryEvent;
using ::SensorFrame;
using ::TouchEvent;
using ::TouchEvent_TouchEventType;
using ::Update;
using ::Update_Signal;

}  // namespace Kavu::Proto
