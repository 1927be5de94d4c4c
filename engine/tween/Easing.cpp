#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"

namespace {

// A sine whose first crest falls near 11 % of the time, damped by (1 - t)^3 so that it dies out at the
// end; scaled so that its highest crest is 1.
float Punch(float t) {
    constexpr float kHalfWave = 0.22f;
    constexpr float kToFullHeight = 1.3805468f;
    const float damping = (1.0f - t) * (1.0f - t) * (1.0f - t);
    return kToFullHeight * std::sin(Mathf::PI * t / kHalfWave) * damping;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * Mathf::PI));
        case Ease::Punch:
            return Punch(t);
    }
    return t;
}
