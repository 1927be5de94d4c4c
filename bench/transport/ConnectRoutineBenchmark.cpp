#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/MedianReporter.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/windows/WinGatt.h"
#include "sim/devices/DecoyDevice.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/windows/WindowsBleLibrary.h"
#include "sim/radio/Radio.h"

namespace {

using SV = std::string_view;

// The editor on Windows with the driver initialised, polling every frame; a watch on the radio, and a
// device that never answers a connection.
class WindowsWorld {
public:
    static constexpr SV kSilent = "D4:6A:91:4C:0D:02";

    WindowsWorld() {
        _radio->Add(_watch);
        _radio->Add(std::make_shared<Kavu::Sim::DecoyDevice>(
            _clock, Kavu::Sim::DecoyConfig{.name = "Kavu Sleeper",
                                           .address = std::string(kSilent),
                                           .behaviour = Kavu::Sim::DecoyBehaviour::NeverAnswers}));
        _gatt.Initialize(
            true, false, [] {}, [](SV) {});
        _engine.Step();
        _idleCoroutines = _engine.RunningCoroutines();
    }

    Engine& GetEngine() { return _engine; }
    bool Connecting() const { return _engine.RunningCoroutines() > _idleCoroutines; }

    // Asks for the device again and steps until the polling routine has started connecting it.
    void StartConnecting(const std::string& address) {
        _gatt.DisconnectPeripheral(address, [](SV) {});
        _gatt.ConnectToPeripheral(
            address, [](SV) {}, [](SV, SV) {}, [](SV, SV, SV) {}, [](SV) {});
        while (!Connecting()) _engine.Step();
    }

    const std::string& Watch() const { return _watch->Address(); }

private:
    VirtualClock _clock;
    std::shared_ptr<Kavu::Sim::Radio> _radio = Kavu::Sim::Radio::Create(_clock);
    std::shared_ptr<Kavu::Sim::SimulatedWatch> _watch =
        std::make_shared<Kavu::Sim::SimulatedWatch>(_clock, Kavu::Sim::WatchConfig{});
    std::unique_ptr<Kavu::Sim::WindowsBleLibrary> _library =
        Kavu::Sim::WindowsBleLibrary::InstallInWindowsEditor(_radio);
    Engine _engine{_clock};
    WinGatt _gatt;
    std::size_t _idleCoroutines = 0;
};

WindowsWorld& World() {
    static WindowsWorld world;
    return world;
}

void BM_FrameWhilePolling(benchmark::State& state) {
    WindowsWorld& world = World();
    for (auto _ : state) world.GetEngine().Step();
}

// Every measured frame has a connect routine suspended in one of its waits or polls, connecting to the
// address; the radio's own work for the connection runs in the same frames.
void FramesWhileConnecting(benchmark::State& state, const std::string& address) {
    WindowsWorld& world = World();
    for (auto _ : state) {
        if (!world.Connecting()) {
            state.PauseTiming();
            world.StartConnecting(address);
            state.ResumeTiming();
        }
        world.GetEngine().Step();
    }
}

// The whole connection to the watch: waits, service and characteristic polls, the batch of messages.
void BM_FrameWithAConnectRoutineRunning(benchmark::State& state) {
    FramesWhileConnecting(state, World().Watch());
}

// The routine alone: it polls a device that never answers, until the library gives it up.
void BM_FrameWithAConnectRoutineWaitingForTheDevice(benchmark::State& state) {
    FramesWhileConnecting(state, std::string(WindowsWorld::kSilent));
}

}  // namespace

BENCHMARK(BM_FrameWhilePolling)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithAConnectRoutineRunning)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithAConnectRoutineWaitingForTheDevice)->Repetitions(9)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto idle = reporter.Of("BM_FrameWhilePolling");
    const auto connecting = reporter.Of("BM_FrameWithAConnectRoutineRunning");
    const auto waiting = reporter.Of("BM_FrameWithAConnectRoutineWaitingForTheDevice");
    const double frameNs = std::chrono::duration<double, std::nano>(Engine::kDefaultFrameInterval).count();
    if (idle && connecting && waiting)
        std::printf(
            "Frame, median CPU time: %.0f ns polling only; with a connect routine running %.0f ns (the "
            "watch) and "
            "%.0f ns "
            "(a device that never answers); the frame lasts %.0f ns\n",
            idle->cpuNanoseconds, connecting->cpuNanoseconds, waiting->cpuNanoseconds, frameNs);
    benchmark::Shutdown();
    return 0;
}
