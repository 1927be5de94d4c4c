/*
 * Restricts itself to the hover's start; an unset source stays silent.
 */
#include "shell/input/VibrateAndAudioOnHover.h"

#include "engine/audio/AudioSource.h"

void VibrateAndAudioOnHover::StartHover() {
    if (audioSource) audioSource->Play();
}
