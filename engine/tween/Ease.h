#pragma once

// The easing curves of tweens: how a tween's progress 0..1 turns into the share of the way from its start
// value to its target.
enum class Ease {
    Linear,
    InSine,     // slow start, fast end
    OutSine,    // fast start, slow end
    InOutSine,  // slow at both ends
    // Rushes out to about the full way within the first 11 % of the time, then swings back and forth
    // with shrinking amplitude and ends at the start value.
    Punch
};

class Easing {
public:
    // The share of the way at progress t in 0..1: 0 at t = 0; 1 at t = 1, except Punch's 0.
    static float Evaluate(Ease ease, float t);
};
