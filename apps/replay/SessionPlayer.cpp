/*
 * Replays a session into the engine and prints each message, followed by the callbacks it causes.
 * Play registers the printer's callbacks before the first message, then brings the engine to each
 * entry's time before sending it.
 */
#include "apps/replay/SessionPlayer.h"

#include <cstdio>

#include "engine/core/EngineLog.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"

// With any other clock the cast gives null, and RunUntil then gets through gaps by stepping alone.
SessionPlayer::SessionPlayer(Clock& clock, std::ostream& out)
    : _out(out), _virtualClock(dynamic_cast<VirtualClock*>(&clock)), _engine(clock), _printer(out) {}

void SessionPlayer::RunUntil(std::chrono::microseconds time) {
    // Jumps over a gap but leaves the last frame interval to Step: for a gap of 1000 ms and frames
    // of 20 ms the clock advances 980 ms at once. A time already reached takes no step, so
    // messages with equal stamps go out in the same frame.
    const std::chrono::microseconds quiet = time - _engine.GetClock().Now() - _engine.FrameInterval();
    if (_virtualClock && quiet > std::chrono::microseconds::zero()) _virtualClock->Advance(quiet);
    while (_engine.GetClock().Now() < time) _engine.Step();
}

int SessionPlayer::Play(const std::vector<Kavu::Sim::SessionEntry>& session) {
    Gatt::InitSceneObject(_printer.InitializedAction(), _printer.ErrorAction());
    Gatt::WithReceiver([&](BluetoothDeviceScript& receiver) { _printer.RegisterWith(receiver, session); });

    int sent = 0;
    for (const Kavu::Sim::SessionEntry& entry : session) {
        RunUntil(std::chrono::milliseconds{entry.milliseconds});
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%7lld ms] ", static_cast<long long>(entry.milliseconds));
        _out << stamp << entry.message << "\n";
        _engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", entry.message);
        ++sent;
    }
    _engine.Step();  // carries out what the last message left for the next frame
    return sent;
}
