// One notification of the watch's stream on a Linux desktop: from our bluetoothd's emit, over a private
// D-Bus daemon, through the Linux backend, to the watch manager's state, by both of BlueZ's ways of
// notifying (a PropertiesChanged of Value, a packet on the AcquireNotify socket), beside the same
// notification handed to the receiver in process. Times are the process's CPU (the backend's bus and
// socket threads included, the bus daemon not); allocations are those of the thread that emits and
// runs the frames.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/watch/TypicalUpdate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/linux/BluezDaemon.h"
#include "sim/platform/linux/BusDaemon.h"
#include "sim/radio/Radio.h"
#include "util/Base64.h"
#include "util/ChildProcess.h"
#include "util/Uuid.h"

namespace {

using namespace Kavu::Sim;

// A Linux desktop connected to the simulated watch through our bluetoothd; the benchmark then emits
// notifications from the daemon itself. Frames take no time, so the watch's own stream stays still.
class ConnectedDesktop {
public:
    explicit ConnectedDesktop(BluezDaemon::Notifications notifications) {
        Application::SetPlatform(RuntimePlatform::LinuxPlayer);
        Application::SetIsEditor(false);
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", _bus.Address().c_str(), 1);
        _daemon = BluezDaemon::Start(_radio, _bus.Address(), notifications);
        _radio->Add(_watch);
        _engine.emplace(_clock);
        _manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        _manager->watchName = "Kavu Watch";
        if (!_engine->RunUntil([&] { return _manager->IsConnected(); }, 60.0f))
            throw std::runtime_error("the simulated watch was never accepted");
        _engine->SetFrameInterval({});
        Gatt::WithReceiver([this](BluetoothDeviceScript& receiver) { _receiver = &receiver; });
    }
    ~ConnectedDesktop() {
        _engine.reset();
        _daemon.reset();
    }

    // Emits one notification and runs frames until the watch manager has it.
    void Notify() {
        const int taps = _manager->TapCount();
        _daemon->OnValue(_address, _characteristic, _payload);
        while (_manager->TapCount() == taps) _engine->Step();
    }
    // The same notification as the backend's message, handed to the receiver in process.
    bool NotifyInProcess() {
        const int taps = _manager->TapCount();
        _receiver->OnBluetoothMessage(_message);
        return _manager->TapCount() != taps;
    }

private:
    BusDaemon _bus;
    VirtualClock _clock{VirtualClock::HandlerThread::Advancing};
    std::shared_ptr<Radio> _radio = Radio::Create(_clock);
    std::shared_ptr<SimulatedWatch> _watch = std::make_shared<SimulatedWatch>(_clock);
    std::shared_ptr<BluezDaemon> _daemon;
    std::optional<Engine> _engine;
    WatchManager* _manager = nullptr;
    BluetoothDeviceScript* _receiver = nullptr;
    const std::string _address = WatchConfig{}.address;
    const std::string _characteristic = Kavu::Util::Uuid::Full(Kavu::GattServices::ProtobufOutputUUID);
    const std::vector<std::uint8_t> _payload = TypicalUpdate();
    const std::string _message = "DidUpdateValueForCharacteristic~" + _address + "~" + _characteristic + "~" +
                                 Kavu::Util::Base64::Encode(_payload);
};

// One desktop per process: the backend lives until the process ends, and a connection the SDK still
// holds from an engine that went would stand in the way of a second one.
std::optional<BluezDaemon::Notifications> g_notifications;

ConnectedDesktop& Desktop() {
    static ConnectedDesktop desktop(*g_notifications);
    return desktop;
}

void BM_BluezNotification(benchmark::State& state) {
    ConnectedDesktop& desktop = Desktop();
    MeasureWithAllocations(state, [&] { desktop.Notify(); });
}

void BM_InProcessNotification(benchmark::State& state) {
    ConnectedDesktop& desktop = Desktop();
    bool arrived = true;
    MeasureWithAllocations(state, [&] { arrived = desktop.NotifyInProcess() && arrived; });
    if (!arrived) state.SkipWithError("the notification never reached the watch manager");
}

constexpr const char* kWayOption = "--notifications=";

// Runs this program once per way of notifying, each in a process of its own, with the same arguments.
int RunEachWay(int argc, char** argv) {
    for (const char* way : {"values", "socket"}) {
        std::vector<std::string> arguments{"/proc/self/exe", std::string(kWayOption) + way};
        arguments.insert(arguments.end(), argv + 1, argv + argc);
        const auto status =
            Kavu::Util::ChildProcess(arguments, Kavu::Util::ChildProcess::Output::Kept).Wait();
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::string_view(argv[1]).starts_with(kWayOption)) return RunEachWay(argc, argv);
    const std::string_view way = std::string_view(argv[1]).substr(std::strlen(kWayOption));
    g_notifications = way == "socket" ? BluezDaemon::Notifications::SocketsOrValues
                                      : BluezDaemon::Notifications::ValuesOnly;
    std::printf("Notifications %s\n", way == "socket" ? "on the AcquireNotify socket" : "as Value changes");
    auto* path = benchmark::RegisterBenchmark(
        way == "socket" ? "BM_BluezNotification/Socket" : "BM_BluezNotification/ValueChanged",
        BM_BluezNotification);
    path->MeasureProcessCPUTime()->Repetitions(9)->ReportAggregatesOnly(true);
    // The receiver's share, on the same desktop.
    if (way == "socket")
        benchmark::RegisterBenchmark("BM_InProcessNotification", BM_InProcessNotification)
            ->MeasureProcessCPUTime()
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    int count = argc - 1;
    argv[1] = argv[0];
    benchmark::Initialize(&count, argv + 1);
    if (benchmark::ReportUnrecognizedArguments(count, argv + 1)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
