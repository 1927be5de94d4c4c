/*
 * Copies the watch's orientation onto its own object every frame.
 */
#include "shell/input/WatchCast.h"

#include "shell/input/Watch.h"

void WatchCast::Update() {
    Watch::TurnWithWatch(GetTransform());
}
