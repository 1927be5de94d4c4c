/*
 * Keeps one process-wide flag, off until set, without a lock.
 */
#include "engine/xr/EyeTracking.h"

namespace {

bool& Enabled() {
    static bool enabled = false;
    return enabled;
}

}  // namespace

bool EyeTracking::IsEnabled() {
    return Enabled();
}

void EyeTracking::SetEnabled(bool enabled) {
    Enabled() = enabled;
}
