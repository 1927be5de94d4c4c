#pragma once

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "shell/input/ClickableSlider.h"
#include "shell/input/RayProvider.h"
#include "shell/input/RaySelector.h"
#include "shell/input/SetStartingRayProvider.h"
#include "tests/shell/input/ShellFixture.h"

// A slider 5 m ahead whose track's local x runs from 0 at world x -0.5 to 1 at world x 0.5, with a
// collider that reaches well past both ends, and a gaze ray that a test moves sideways.
class SliderScene : public ShellFixture {
protected:
    RayProvider* source = nullptr;
    RaySelector* selector = nullptr;
    SceneObject* track = nullptr;
    ClickableSlider* slider = nullptr;

    // Whether the slider is made before the selector, whose Update then comes later in creation order.
    bool sliderBeforeSelector = false;

    void SetUp() override {
        source = &Add<RayProvider>("gaze ray");
        Add<SetStartingRayProvider>("start", [&](SetStartingRayProvider& s) { s.rayProvider = source; });
        if (!sliderBeforeSelector) selector = &Add<RaySelector>("selector");
        track = &engine.CreateObject("volume track");
        track->GetTransform().SetPosition({-0.5f, 0, 5});
        SceneObject& bar = engine.CreateObject("volume");
        bar.GetTransform().SetParent(&track->GetTransform(), false);
        bar.GetTransform().SetLocalPosition({0.5f, 0, 0});
        bar.AddComponent<BoxCollider>().size = {4, 0.2f, 0.1f};
        slider = &bar.AddComponent<ClickableSlider>();
        if (sliderBeforeSelector) selector = &Add<RaySelector>("selector");
        slider->raySelector = selector;
    }
    // Steps one frame with the ray on the track's local x.
    void FrameAtTrackX(float x) {
        source->GetTransform().SetPosition({x - 0.5f, 0, 0});
        engine.Step();
    }
};
