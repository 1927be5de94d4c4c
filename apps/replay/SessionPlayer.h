#pragma once

#include <ostream>
#include <vector>

#include "apps/replay/CallbackPrinter.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sim/scenario/SessionEntry.h"

// Plays a session through the receiver on an engine: frames run until each message's time stamp, then
// the message is sent to "BluetoothLEReceiver" by name, as the platform side sends it. Under virtual time
// a long quiet span before a message passes at once: the timers due in it still run, in order, and only
// its last frame is stepped.
class SessionPlayer {
public:
    SessionPlayer(Clock& clock, std::ostream& out);

    // Returns the number of messages sent.
    int Play(const std::vector<Kavu::Sim::SessionEntry>& session);
    int CallbackCalls() const { return _printer.Calls(); }

private:
    void RunUntil(std::chrono::microseconds time);

    std::ostream& _out;
    // Set under virtual time.
    VirtualClock* const _virtualClock;
    Engine _engine;
    CallbackPrinter _printer;
};
