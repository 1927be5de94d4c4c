#pragma once

#include "engine/core/EditorEvent.h"
#include "sdk/client/Gesture.h"

// Lets a component expose a Gesture event whose listeners are set in the editor.
class KavuGestureEvent : public EditorEvent<Kavu::Interaction::Gesture> {};
