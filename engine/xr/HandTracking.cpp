/*
 * Stores the last values set for each hand in one static table that the getters read back.
 */
#include "engine/xr/HandTracking.h"

#include <array>
#include <cstddef>

namespace {

struct HandState {
    bool tracked = false;
    bool pinching = false;
    Pose pose;
};

HandState& State(Handedness hand) {
    static std::array<HandState, 2> hands;
    // The enum's value is the index, Left 0 and Right 1.
    return hands[static_cast<std::size_t>(hand)];
}

}  // namespace

bool HandTracking::IsTracked(Handedness hand) {
    return State(hand).tracked;
}

void HandTracking::SetTracked(Handedness hand, bool tracked) {
    // Leaves pinch and pose as they were, so callers check tracking themselves.
    State(hand).tracked = tracked;
}

bool HandTracking::IsPinching(Handedness hand) {
    return State(hand).pinching;
}

void HandTracking::SetPinching(Handedness hand, bool pinching) {
    State(hand).pinching = pinching;
}

Pose HandTracking::GetPose(Handedness hand) {
    return State(hand).pose;
}

void HandTracking::SetPose(Handedness hand, Pose pose) {
    State(hand).pose = pose;
}
