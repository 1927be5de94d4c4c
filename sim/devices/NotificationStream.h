#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "sim/devices/UpdateSource.h"
#include "sim/radio/PeripheralLink.h"
#include "sim/radio/TimerGroup.h"

namespace Kavu::Sim {

// A peripheral's side of one notifying characteristic: follows the peripheral's link and, while the
// central is subscribed, sends what its source gives, at once and then at a fixed rate. Stream time starts
// at the first subscription and runs on between links. Thread-safe.
class NotificationStream {
public:
    // Throws std::invalid_argument for a rate that is not positive.
    NotificationStream(Clock& clock, double rate, std::string characteristic,
                       std::shared_ptr<UpdateSource> source);
    ~NotificationStream();
    NotificationStream(const NotificationStream&) = delete;
    NotificationStream& operator=(const NotificationStream&) = delete;

    // The owning peripheral's hooks pass through here.
    void OnConnected(const PeripheralLink& link);
    void OnDisconnected(const PeripheralLink& link);
    void OnSubscriptionChanged(const PeripheralLink& link, const std::string& characteristic, bool enabled);

    bool IsConnected() const;
    bool IsStreaming() const;
    int NotificationsSent() const;
    // The live link, or an empty one.
    PeripheralLink Link() const;

private:
    void Tick();
    // Under the lock.
    void Stop();

    Clock& _clock;
    const std::chrono::microseconds _interval;
    const std::string _characteristic;
    mutable std::mutex _mutex;
    std::shared_ptr<UpdateSource> _source;
    PeripheralLink _link;
    std::optional<std::chrono::microseconds> _origin;
    std::chrono::microseconds _last{};
    std::optional<TimerGroup::Key> _ticks;
    int _sent = 0;
    // Last member: destroyed first, so no tick runs on a half-destroyed stream.
    TimerGroup _timers;
};

}  // namespace Kavu::Sim
