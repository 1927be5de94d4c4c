#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "shell/input/Clickable.h"

// A sound on every accepted click of its widget, from the audio source on its own object.
class PlaySoundOnClick : public Cloneable<PlaySoundOnClick> {
public:
    // Editor-set.
    Ref<Clickable> clickable;
    float timeOffset = 0.0f;  // seconds into the clip where playback starts

    // Taken from the own object on creation.
    Ref<AudioSource> audioSource;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();
};
