/*
 * Turns a peripheral's connection and subscription events into a repeating timer whose ticks ask
 * the source for payloads and send them over the current link. One mutex guards the link, the
 * timer key, the stream time and the count. A tick copies what it needs under that mutex and sends
 * after releasing it.
 */
#include "sim/devices/NotificationStream.h"

#include <cmath>
#include <stdexcept>

#include "util/Uuid.h"

namespace Kavu::Sim {

namespace {

std::chrono::microseconds IntervalOf(double rate) {
    // Written as a negation so that NaN is rejected too. A rate of 50 gives an interval of 20000
    // microseconds.
    if (!(rate > 0.0)) throw std::invalid_argument("a stream needs a positive rate");
    return std::chrono::microseconds{std::llround(1e6 / rate)};
}

}  // namespace

NotificationStream::NotificationStream(Clock& clock, double rate, std::string characteristic,
                                       std::shared_ptr<UpdateSource> source)
    : _clock(clock),
      _interval(IntervalOf(rate)),
      _characteristic(Util::Uuid::Full(characteristic)),
      _source(std::move(source)),
      _timers(clock) {}

NotificationStream::~NotificationStream() = default;

void NotificationStream::OnConnected(const PeripheralLink& link) {
    std::lock_guard lock(_mutex);
    _link = link;
}

void NotificationStream::OnDisconnected(const PeripheralLink& link) {
    std::lock_guard lock(_mutex);
    // A report about an earlier link must not clear the link that has replaced it.
    if (!link.SameAs(_link)) return;
    _link = {};
    Stop();
}

void NotificationStream::OnSubscriptionChanged(const PeripheralLink& link, const std::string& characteristic,
                                               bool enabled) {
    {
        std::lock_guard lock(_mutex);
        if (characteristic != _characteristic || !link.SameAs(_link)) return;
        if (!enabled) {
            Stop();
            return;
        }
        if (_ticks) return;
        // The origin is set once and survives unsubscribing, so stream time does not restart. At
        // 50 per second the first span is (-20 ms, 0].
        if (!_origin) _origin = _clock.Now();
        // The first span reaches one interval back, so that events at the very start are sent.
        _last = _clock.Now() - *_origin - _interval;
        _ticks = _timers.Every(_interval, [this] { Tick(); });
    }
    // Called after the block because Tick takes the same non-recursive mutex.
    Tick();
}

bool NotificationStream::IsConnected() const {
    std::lock_guard lock(_mutex);
    return _link.Id() != 0;
}

bool NotificationStream::IsStreaming() const {
    std::lock_guard lock(_mutex);
    return _ticks.has_value();
}

int NotificationStream::NotificationsSent() const {
    std::lock_guard lock(_mutex);
    return _sent;
}

PeripheralLink NotificationStream::Link() const {
    std::lock_guard lock(_mutex);
    return _link;
}

void NotificationStream::Tick() {
    SourceStep step;
    PeripheralLink link;
    {
        std::lock_guard lock(_mutex);
        // A tick can still arrive after Stop has cleared the key; it then sends nothing.
        if (!_ticks) return;
        const std::chrono::microseconds now = _clock.Now() - *_origin;
        // The source runs under the lock, so it must not call back into this stream.
        step = _source->Step(_last, now);
        _last = now;
        link = _link;
    }
    int sent = 0;
    for (const auto& payload : step.notifications)
        if (link.Notify(_characteristic, payload)) ++sent;
    {
        std::lock_guard lock(_mutex);
        _sent += sent;
    }
    // When both flags are set, hanging up wins.
    if (step.hangUp)
        link.Disconnect();
    else if (step.loseLink)
        link.Lose();
}

void NotificationStream::Stop() {
    if (_ticks) _timers.Cancel(*_ticks);
    _ticks.reset();
}

}  // namespace Kavu::Sim
