#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
#include "shell/input/Hoverable.h"

// A sound when its widget's hover starts; no vibration.
class VibrateAndAudioOnHover : public Cloneable<VibrateAndAudioOnHover, Hoverable> {
public:
    Ref<AudioSource> audioSource;  // editor-set

protected:
    void StartHover() override;
};
