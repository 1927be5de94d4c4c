#pragma once

#include "engine/core/Clock.h"
#include "sim/DecoyConfig.h"
#include "sim/NotificationStream.h"
#include "sim/Peripheral.h"

namespace Kavu::Sim {

// A device that advertises the interaction service and is no watch, for the paths where the SDK must
// decline a candidate or let its connection time out.
class DecoyDevice : public Peripheral {
public:
    DecoyDevice(Clock& clock, DecoyConfig config);

    bool IsConnected() const { return _stream.IsConnected(); }
    int NotificationsSent() const { return _stream.NotificationsSent(); }

protected:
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
