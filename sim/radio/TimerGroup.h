#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Clock.h"

namespace Kavu::Sim {

// The timers of one simulated object on the engine's clock. Destroying the group cancels what is pending
// and waits for a handler that is running, so handlers may safely use their owner.
class TimerGroup {
public:
    using Key = std::uint64_t;

    explicit TimerGroup(Clock& clock);
    ~TimerGroup();
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;

    Clock& GetClock() const { return _clock; }

    // Runs handler once on the clock's worker thread after delay.
    Key After(std::chrono::microseconds delay, std::function<void()> handler);
    // Runs tick every interval, the first time one interval from now, until cancelled.
    Key Every(std::chrono::microseconds interval, std::function<void()> tick);
    // Drops a pending handler or stops a repetition; unknown keys are ignored.
    void Cancel(Key key);

private:
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        std::map<Key, Clock::TimerId> pending;
        Key lastKey = 0;
        int running = 0;
        bool closed = false;
    };

    using Handler = std::shared_ptr<const std::function<void()>>;

    Key NextKey();
    static void Arm(const std::shared_ptr<State>& state, Clock& clock, Key key,
                    std::chrono::microseconds delay, Handler handler, std::chrono::microseconds repeat);
    static void ScheduleLocked(const std::shared_ptr<State>& state, Clock& clock, Key key,
                               std::chrono::microseconds delay, const Handler& handler,
                               std::chrono::microseconds repeat);
    static void Fire(const std::shared_ptr<State>& state, Clock& clock, Key key, const Handler& handler,
                     std::chrono::microseconds repeat);
    static void Finish(const std::shared_ptr<State>& state, Clock& clock, Key key, const Handler& handler,
                       std::chrono::microseconds repeat);

    Clock& _clock;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Kavu::Sim
