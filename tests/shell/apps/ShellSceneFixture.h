#pragma once

#include <chrono>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineFixture.h"

// An engine stepped in 1 ms frames, fine enough to tell 20 ms delays apart, with helpers to build
// components whose fields are set before they wake, as a scene builder does.
class ShellSceneFixture : public EngineFixture {
protected:
    static constexpr float kFrameSeconds = 0.001f;

    ShellSceneFixture() {
        engine.SetFrameInterval(std::chrono::milliseconds(1));
        engine.Step();  // clicks need a frame time after the first tap time
    }

    // Adds T to a new object under parent, sets it up with setup, then activates the object.
    template <class T>
    T& Build(const char* name, const std::function<void(T&)>& setup = {}, SceneObject* parent = nullptr) {
        SceneObject& object = engine.CreateObject(name);
        if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        if (setup) setup(component);
        object.SetActive(true);
        return component;
    }

    // Seconds of frame time from now until condition holds; negative when it does not within maxSeconds.
    float SecondsUntil(const std::function<bool()>& condition, float maxSeconds = 5.0f) {
        const float start = Time::time();
        if (!engine.RunUntil(condition, maxSeconds)) return -1.0f;
        return Time::time() - start;
    }
};
