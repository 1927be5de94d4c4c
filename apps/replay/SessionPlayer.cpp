#include "apps/replay/SessionPlayer.h"

#include <cstdio>

#include "engine/core/EngineLog.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"

SessionPlayer::SessionPlayer(Clock& clock, std::ostream& out) : _out(out), _engine(clock), _printer(out) {}

int SessionPlayer::Play(const std::vector<Kavu::Sim::SessionEntry>& session) {
    Gatt::InitSceneObject(_printer.InitializedAction(), _printer.ErrorAction());
    Gatt::WithReceiver([&](BluetoothDeviceScript& receiver) { _printer.RegisterWith(receiver, session); });

    int sent = 0;
    for (const Kavu::Sim::SessionEntry& entry : session) {
        while (_engine.GetClock().Now() < std::chrono::milliseconds{entry.milliseconds}) _engine.Step();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "[%7lld ms] ", static_cast<long long>(entry.milliseconds));
        _out << stamp << entry.message << "\n";
        _engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", entry.message);
        ++sent;
    }
    _engine.Step();  // carries out what the last message left for the next frame
    return sent;
}
