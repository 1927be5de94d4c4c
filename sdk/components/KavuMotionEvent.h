#pragma once

#include "engine/core/EditorEvent.h"
#include "sdk/client/MotionEventArgs.h"

// Lets a component expose a MotionEventArgs event whose listeners are set in the editor.
class KavuMotionEvent : public EditorEvent<Kavu::Interaction::MotionEventArgs> {};
