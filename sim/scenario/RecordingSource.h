#pragma once

#include <cstddef>

#include "sim/devices/UpdateSource.h"
#include "sim/scenario/UpdateRecording.h"

namespace Kavu::Sim {

// Plays a recording: every recorded payload goes out in the tick whose span holds its time. Once the
// recording is played out the watch stays connected and silent.
class RecordingSource : public UpdateSource {
public:
    explicit RecordingSource(UpdateRecording recording) : _recording(std::move(recording)) {}

    SourceStep Step(std::chrono::microseconds from, std::chrono::microseconds to) override;

private:
    UpdateRecording _recording;
    std::size_t _next = 0;
};

}  // namespace Kavu::Sim
