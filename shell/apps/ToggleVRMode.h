#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class MiniApp;

// VR mode as a fade of this object's material: "_FadeValue" rises to 1 while the shell wants VR mode and
// falls back to 0 when it does not. A full fade lasts transitionDuration x AnimationDuration seconds.
class ToggleVRMode : public Component {
public:
    // Entering never goes faster than this duration factor, leaving never faster than the other.
    static constexpr float kEnterFloor = 0.1f;
    static constexpr float kLeaveFloor = 0.01f;

    float transitionDuration = 10.0f;  // editor-set, positive
    float vrTransitionValue = 0.0f;

    // Whether the shell wants to be in VR mode; shared by every instance.
    static bool InVR() { return inVR; }
    static void SetVRActive() { inVR = true; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EnableVRMode(MiniApp* app);
    void DisableVRMode(MiniApp* app);
    void WriteFade();

    static inline bool inVR = false;
    // The renderer whose own material instance fades.
    Ref<Renderer> mat;
};
