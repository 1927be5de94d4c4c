/*
 * Listens to the tap dispatcher while enabled and plays its one source from timeOffset on each
 * raise.
 */
#include "shell/input/TapSound.h"

#include "engine/audio/AudioSource.h"
#include "shell/input/TapManager.h"

void TapSound::PlayFrom(AudioSource* source, float offset) {
    if (!source) return;
    // Seeks first, so that playback starts at the offset.
    source->SetTime(offset);
    source->Play();
}

void TapSound::OnEnable() {
    TapManager::OnTap.Add(this, &TapSound::Play);
}

void TapSound::OnDisable() {
    TapManager::OnTap.Remove(this, &TapSound::Play);
}

void TapSound::Play() {
    PlayFrom(audioSource.Get(), timeOffset);
}
