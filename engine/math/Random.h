#pragma once

#include "engine/math/Vector2.h"

// The engine's global random generator. Seeded from the system at start; InitState makes the sequence
// repeatable. Calls are serialised, so any thread may draw, though the system draws on the main thread.
class Random {
public:
    static void InitState(int seed);
    // Uniform in 0..1, both ends included.
    static float value();
    // Uniform in min..max, both ends included.
    static float Range(float min, float max);
    // Uniform in min..max-1; min when the range is empty.
    static int Range(int min, int max);
    // Uniform inside the unit disc.
    static Vector2 insideUnitCircle();
};
