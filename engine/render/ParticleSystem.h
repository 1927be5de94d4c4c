#pragma once

#include "engine/core/Cloneable.h"

// A particle effect (state only: nothing is emitted). Play starts it from the beginning; a system that
// does not loop stops playing by itself once `duration` seconds of frame time have passed.
class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    float duration = 1.0f;  // editor-set, seconds
    bool loop = false;      // editor-set

    void Play();
    void Stop() { _playing = false; }
    bool IsPlaying() const;
    // How often Play was called, for tests and the demo's view.
    int PlayCount() const { return _playCount; }

private:
    bool _playing = false;
    float _startedAt = 0.0f;
    int _playCount = 0;
};
