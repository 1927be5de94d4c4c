#pragma once

#include <memory>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Cloneable.h"

// Plays its clip (state only: nothing is heard). The playback position runs with the frame time while
// playing; at the clip's end playback stops and the position returns to 0. Play starts at the position
// set before it (0 unless set), as engines do.
class AudioSource : public Cloneable<AudioSource> {
public:
    // Null when no clip is set; playing then counts but plays nothing.
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { _clip = std::move(clip); }

    // The playback position in seconds.
    float GetTime() const;
    // Clamped to the clip's length; while playing, playback continues from there.
    void SetTime(float seconds);

    void Play();
    void Stop();
    bool IsPlaying() const;
    // How often Play was called, for tests and the demo's view.
    int PlayCount() const { return _playCount; }

private:
    float PlayedPosition() const;

    std::shared_ptr<const AudioClip> _clip;
    bool _playing = false;
    float _startedAt = 0.0f;
    float _startPosition = 0.0f;
    float _position = 0.0f;
    int _playCount = 0;
};
