#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Clock.h"
#include "sim/devices/ReceivedInput.h"
#include "sim/devices/StreamingPeripheral.h"
#include "sim/devices/UpdateSource.h"
#include "sim/devices/WatchConfig.h"
#include "sim/radio/GattService.h"

namespace Kavu::Sim {

// The watch's companion app on the radio: advertises the interaction service and its name, serves the
// protocol service, streams its source's Updates while the output characteristic is subscribed and keeps
// the writes to the input characteristic (the haptic commands).
class SimulatedWatch : public StreamingPeripheral {
public:
    // The protocol service: the output characteristic notifies, the input one takes writes.
    static GattService ProtocolService();

    // Without a source the watch streams motion alone.
    SimulatedWatch(Clock& clock, WatchConfig config = {}, std::shared_ptr<UpdateSource> source = nullptr);

    bool IsStreaming() const { return Stream().IsStreaming(); }
    // The latest haptic commands, oldest first: all of them unless the config keeps fewer.
    std::vector<ReceivedInput> ReceivedInputs() const;
    // Every haptic command since the watch was made, kept or not.
    std::size_t InputsReceived() const;

    // Ends the link from the watch's side, or drops out of range; nothing happens without a link.
    void Disconnect() { Stream().Link().Disconnect(); }
    void LoseLink() { Stream().Link().Lose(); }

protected:
    void OnWrite(const PeripheralLink& link, const std::string& characteristic,
                 std::vector<std::uint8_t> value) override;

private:
    Clock& _clock;
    mutable std::mutex _mutex;
    const std::size_t _inputsKept;
    std::deque<ReceivedInput> _inputs;
    std::size_t _inputsReceived = 0;
};

}  // namespace Kavu::Sim
