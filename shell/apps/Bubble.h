#pragma once

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
// Complete types: template copies copy the Refs.
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "shell/input/Clickable.h"

// A soap bubble: grows in over its first seconds, pops with a sound and a burst when clicked, and pops
// silently once it floats above PopHeight.
class Bubble : public Cloneable<Bubble> {
public:
    static constexpr float PopHeight = 5.0f;
    static constexpr float kGrowSeconds = 3.0f;
    static constexpr float kMinSize = 0.2f;
    static constexpr float kMaxSize = 0.3f;
    static constexpr float kDestroyDelaySeconds = 2.0f;

    Ref<Clickable> clickable;      // editor-set
    Ref<ParticleSystem> ps;        // the pop burst on this object, taken on creation
    Ref<AudioSource> audioSource;  // the pop sound on this object, taken on creation
    bool hasPopped = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void BubbleClicked();
    void PopBubble();
};
