#pragma once

#include <mutex>

#include "engine/math/Quaternion.h"
#include "sim/devices/UpdateSource.h"

// The stream of a watch on the wrist of the scripted user: the orientation the user holds it in, in the
// engine's axes, and the taps the user made since the previous tick. The user sets them on the engine's
// thread while the watch reads them on the radio's.
class UserWatchSource : public Kavu::Sim::UpdateSource {
public:
    void Hold(Quaternion orientation);
    Quaternion Held() const;
    // The watch's tap gesture, sent with the next tick.
    void Tap();

    Kavu::Sim::SourceStep Step(std::chrono::microseconds from, std::chrono::microseconds to) override;

private:
    mutable std::mutex _mutex;
    Quaternion _orientation = Quaternion::identity();
    int _taps = 0;
};
