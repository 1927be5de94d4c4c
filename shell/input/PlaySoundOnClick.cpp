/*
 * Plays the audio source found in Awake through TapSound whenever the widget raises OnClick. The
 * handler is attached only while enabled, so a disabled component stays silent.
 */
#include "shell/input/PlaySoundOnClick.h"

#include "engine/audio/AudioSource.h"
#include "shell/input/Clickable.h"
#include "shell/input/TapSound.h"

void PlaySoundOnClick::Awake() {
    audioSource = GetComponent<AudioSource>();
}

void PlaySoundOnClick::OnEnable() {
    if (clickable) clickable->OnClick.Add(this, &PlaySoundOnClick::Play);
}

void PlaySoundOnClick::OnDisable() {
    if (clickable) clickable->OnClick.Remove(this, &PlaySoundOnClick::Play);
}

void PlaySoundOnClick::Play() {
    TapSound::PlayFrom(audioSource.Get(), timeOffset);
}
