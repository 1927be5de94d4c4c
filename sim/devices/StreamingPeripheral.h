/*
 * Connects a peripheral's link and subscription hooks to a notification stream that it owns. The
 * hooks forward their arguments unchanged and the stream does the locking and timing, so this
 * class holds no other state.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Clock.h"
#include "sim/devices/NotificationStream.h"
#include "sim/devices/UpdateSource.h"
#include "sim/radio/Peripheral.h"

namespace Kavu::Sim {

// A device whose link and subscription hooks drive one notification stream.
class StreamingPeripheral : public Peripheral {
public:
    bool IsConnected() const { return _stream.IsConnected(); }
    int NotificationsSent() const { return _stream.NotificationsSent(); }

protected:
    // The stream keeps a reference to the clock, so the clock must outlive the device. A rate that
    // is not positive makes the construction throw.
    StreamingPeripheral(PeripheralProfile profile, Clock& clock, double rate, std::string characteristic,
                        std::shared_ptr<UpdateSource> source)
        : Peripheral(std::move(profile)),
          _stream(clock, rate, std::move(characteristic), std::move(source)) {}

    const NotificationStream& Stream() const { return _stream; }

    // A subclass that overrides one of these hooks has to call this version as well, or the stream
    // loses track of its link or subscription.
    void OnConnected(const PeripheralLink& link) override { _stream.OnConnected(link); }
    void OnDisconnected(const PeripheralLink& link) override { _stream.OnDisconnected(link); }
    void OnSubscriptionChanged(const PeripheralLink& link, const std::string& characteristic,
                               bool enabled) override {
        _stream.OnSubscriptionChanged(link, characteristic, enabled);
    }

private:
    NotificationStream _stream;
};

}  // namespace Kavu::Sim
