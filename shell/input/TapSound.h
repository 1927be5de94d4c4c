#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioSource;

// A sound on every dispatched tap, wherever the ray points.
class TapSound : public Component {
public:
    // Editor-set.
    Ref<AudioSource> audioSource;
    float timeOffset = 0.0f;  // seconds into the clip where playback starts

    // Plays source from offset seconds into its clip; nothing for an unset source.
    static void PlayFrom(AudioSource* source, float offset);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();
};
