#pragma once

// The master volume of all audio, 0 (silent) to 1 (full). Any thread may read it.
class AudioListener {
public:
    static float Volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
};
