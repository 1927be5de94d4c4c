#pragma once

#include "engine/core/EditorEvent.h"
#include "sdk/client/TouchEventArgs.h"

// Lets a component expose a TouchEventArgs event whose listeners are set in the editor.
class KavuTouchEvent : public EditorEvent<Kavu::Interaction::TouchEventArgs> {};
