/*
 * Works out whether an effect is playing from its start time and the clock, with no per-frame
 * update.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

void ParticleSystem::Play() {
    _playing = true;
    _startedAt = Time::time();
    ++_playCount;
}

bool ParticleSystem::IsPlaying() const {
    return _playing && (loop || Time::time() - _startedAt < duration);
}
