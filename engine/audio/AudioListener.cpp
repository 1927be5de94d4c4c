/*
 * Keeps the volume in one relaxed atomic, since no other data is published with it, and clamps on
 * writing.
 */
#include "engine/audio/AudioListener.h"

#include <atomic>

#include "engine/math/Mathf.h"

namespace {
std::atomic<float> g_volume{1.0f};
}  // namespace

float AudioListener::Volume() {
    return g_volume.load(std::memory_order_relaxed);
}

void AudioListener::SetVolume(float volume) {
    g_volume.store(Mathf::Clamp01(volume), std::memory_order_relaxed);
}
