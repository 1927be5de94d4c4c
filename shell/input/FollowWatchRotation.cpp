/*
 * Passes its transform to Watch::TurnWithWatch on each update and keeps no state.
 */
#include "shell/input/FollowWatchRotation.h"

#include "shell/input/Watch.h"

void FollowWatchRotation::Update() {
    Watch::TurnWithWatch(GetTransform());
}
