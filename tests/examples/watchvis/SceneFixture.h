#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

// An engine on virtual time and small helpers to make the objects a visualizer points at.
class SceneFixture : public ::testing::Test {
protected:
    VirtualClock clock;
    Engine engine{clock};

    static SceneObject& Make(std::string name, SceneObject* parent = nullptr) {
        SceneObject& object = SceneObject::Create(std::move(name));
        if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
        return object;
    }
    static Text& MakeText(std::string name) { return Make(std::move(name)).AddComponent<Text>(); }
    static Renderer& MakeRenderer(std::string name, SceneObject* parent = nullptr) {
        return Make(std::move(name), parent).AddComponent<Renderer>();
    }

    // Steps frames until the frame time has passed seconds.
    void RunUntilTime(float seconds) {
        while (Time::time() < seconds) engine.Step();
    }
};
