#include "engine/audio/AudioSource.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

float AudioSource::GetTime() const {
    if (!_playing) return _position;
    return IsPlaying() ? PlayedPosition() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const float position = Mathf::Clamp(seconds, 0.0f, _clip ? _clip->lengthSeconds : 0.0f);
    if (IsPlaying()) {
        _startPosition = position;
        _startedAt = Time::time();
        // A Play that follows starts here too.
        _position = position;
    } else {
        _playing = false;
        _position = position;
    }
}

void AudioSource::Play() {
    ++_playCount;
    // A clip that ran to its end is back at the start, whatever was set while it played.
    const float from = _playing && !IsPlaying() ? 0.0f : _position;
    _playing = true;
    _startedAt = Time::time();
    _startPosition = from;
    _position = 0.0f;
}

void AudioSource::Stop() {
    _playing = false;
    _position = 0.0f;
}

bool AudioSource::IsPlaying() const {
    return _playing && _clip && PlayedPosition() < _clip->lengthSeconds;
}

float AudioSource::PlayedPosition() const {
    return _startPosition + (Time::time() - _startedAt);
}
