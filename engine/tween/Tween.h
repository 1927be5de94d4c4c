#pragma once

#include <functional>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class SceneObject;

// The tweening facility: animates one property of a scene object from its value when the tween starts
// to a target over a duration, with an easing (linear unless set), a start delay and ping-pong loops.
// Tweens advance once per frame on the engine's frame time, after every component's Update (and after
// the messages and hooks that ran before it): a tween made during a frame takes its first step at the end
// of that same frame, so what it writes is seen by the Updates of the next frame. A zero duration lands
// on the target at the first step. A tween whose object is destroyed ends silently. Main thread only.
class Tween {
public:
    static TweenHandle MoveLocal(SceneObject& object, Vector3 to, float duration);
    static TweenHandle MoveLocalX(SceneObject& object, float to, float duration);
    static TweenHandle ScaleLocal(SceneObject& object, Vector3 to, float duration);
    // Each local Euler angle (degrees) goes straight from its value at the start (0..360) to its target.
    static TweenHandle RotateLocal(SceneObject& object, Vector3 eulerAnglesTo, float duration);
    // Any float through its getter (read at the start) and setter; the tween belongs to owner.
    static TweenHandle Value(SceneObject& owner, std::function<float()> get, std::function<void(float)> set,
                             float to, float duration);
    static TweenHandle Value(SceneObject& owner, float from, float to, float duration,
                             std::function<void(float)> set);

    // Ends every tween of the object at once, where it stands.
    static void Cancel(SceneObject& object);
    static bool IsTweening(const SceneObject& object);
    // The tweens not yet ended.
    static int ActiveCount();

    // Called by the engine once per frame, after Update.
    static void Advance();
};
