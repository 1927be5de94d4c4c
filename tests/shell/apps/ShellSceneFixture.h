#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/shell/input/ShellFixture.h"

// A shell scene stepped in 1 ms frames, fine enough to tell 20 ms delays apart.
class ShellSceneFixture : public ShellFixture {
protected:
    static constexpr float kFrameSeconds = 0.001f;

    ShellSceneFixture() {
        engine.SetFrameInterval(std::chrono::milliseconds(1));
        engine.Step();  // clicks need a frame time after the first tap time
    }

    using ShellFixture::Add;
    // As Add, with the object placed under parent before its creation hook runs.
    template <class T, class Configure>
    T& AddChild(SceneObject& parent, std::string name, Configure configure) {
        return Add<T>(std::move(name), [&](T& component) {
            component.GetTransform().SetParent(&parent.GetTransform(), false);
            configure(component);
        });
    }

    // Adds T beside the components already on object, configured before its creation hook runs.
    template <class T, class Configure>
    T& AddTo(SceneObject& object, Configure configure) {
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        configure(component);
        object.SetActive(active);
        return component;
    }

    // Seconds of frame time from now until condition holds; negative when it does not within maxSeconds.
    float SecondsUntil(const std::function<bool()>& condition, float maxSeconds = 5.0f) {
        const float start = Time::time();
        if (!engine.RunUntil(condition, maxSeconds)) return -1.0f;
        return Time::time() - start;
    }
};
