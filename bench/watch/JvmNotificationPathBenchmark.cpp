// One notification from the radio's report through the Android plugin to the watch manager's state, with
// the plugin as the Java class in a Java virtual machine (the report crosses into Java, the answer comes
// back through its native sendMessage) and with the plugin in process, into the same connected headset:
// the difference is what the JNI crossing adds per notification.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/watch/TypicalUpdate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/jvm/JvmMachine.h"
#include "sim/platform/android/jvm/JvmPluginHost.h"
#include "sim/radio/Radio.h"

namespace {

using namespace Kavu::Sim;

// A headset connected to the simulated watch through the Java plugin. Then frames take no time, so the
// watch streams nothing of its own: each notification is the one the benchmark reports.
class ConnectedHeadset {
public:
    ConnectedHeadset() {
        Application::SetPlatform(RuntimePlatform::Android);
        Application::SetIsEditor(false);
        _radio->Add(_watch);
        _manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        _manager->watchName = "Kavu Watch";
        if (!_engine.RunUntil([&] { return _manager->IsConnected(); }, 60.0f))
            throw std::runtime_error("the simulated watch was never accepted");
        _engine.SetFrameInterval(std::chrono::microseconds{0});
        // In process, answering into the same engine from a radio of its own that never moves.
        _inProcess->Call("androidBluetoothInitialize", std::vector<JavaValue>{true, false});
    }

    // One notification reported by the radio, then the frame that delivers it.
    void NotifyThroughJvm() { Notify(_host.Central()); }
    void NotifyInProcess() { Notify(*_inProcess); }
    int TapCount() const { return _manager->TapCount(); }

private:
    void Notify(RadioCentral& central) {
        central.OnValue(_address, Kavu::GattServices::ProtobufOutputUUID, _payload);
        _engine.Step();
    }

    VirtualClock _clock{VirtualClock::HandlerThread::Advancing};
    std::shared_ptr<Radio> _radio = Radio::Create(_clock);
    std::shared_ptr<SimulatedWatch> _watch = std::make_shared<SimulatedWatch>(_clock);
    JvmPluginHost _host{JvmMachine::Get(), std::string(AndroidGatt::kPluginClassName), _radio};
    VirtualClock _idleClock{VirtualClock::HandlerThread::Advancing};
    std::shared_ptr<AndroidBlePlugin> _inProcess = AndroidBlePlugin::Create(Radio::Create(_idleClock));
    Engine _engine{_clock};
    WatchManager* _manager = nullptr;
    const std::string _address = WatchConfig{}.address;
    const std::vector<std::uint8_t> _payload = TypicalUpdate();
};

ConnectedHeadset& Headset() {
    static ConnectedHeadset headset;  // connecting once is enough for every repetition
    return headset;
}

template <void (ConnectedHeadset::*notify)()>
void BM_Notification(benchmark::State& state) {
    ConnectedHeadset& headset = Headset();
    const int tapsBefore = headset.TapCount();
    MeasureWithAllocations(state, [&] { (headset.*notify)(); });
    if (headset.TapCount() == tapsBefore)
        state.SkipWithError("the notification never reached the watch manager");
}

void BM_NotificationThroughJvmPlugin(benchmark::State& state) {
    BM_Notification<&ConnectedHeadset::NotifyThroughJvm>(state);
}

void BM_NotificationThroughInProcessPlugin(benchmark::State& state) {
    BM_Notification<&ConnectedHeadset::NotifyInProcess>(state);
}

constexpr int kRepetitions = 15;
BENCHMARK(BM_NotificationThroughJvmPlugin)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_NotificationThroughInProcessPlugin)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

constexpr double kGoalNanoseconds = 1000.0;

void PrintSummary(const MedianReporter& reporter) {
    const auto jvm = reporter.Of("BM_NotificationThroughJvmPlugin");
    const auto inProcess = reporter.Of("BM_NotificationThroughInProcessPlugin");
    if (!jvm || !inProcess) return;  // filtered out or failed
    const double added = jvm->cpuNanoseconds - inProcess->cpuNanoseconds;
    std::printf("\nMedians of this run, CPU time per notification:\n");
    std::printf("  through the Java plugin in the JVM  %8.1f ns, %g heap allocations of ours\n",
                jvm->cpuNanoseconds, jvm->allocations);
    std::printf("  through the plugin in process       %8.1f ns, %g heap allocations\n",
                inProcess->cpuNanoseconds, inProcess->allocations);
    std::printf("  the JNI crossing adds               %8.1f ns (goal under %.0f ns: %s)\n", added,
                kGoalNanoseconds, added < kGoalNanoseconds ? "met" : "missed");
}

}  // namespace

// The machine starts before the first benchmark, from the main thread. Repetitions are interleaved, so
// that load on a shared machine falls on both alike.
int main(int argc, char** argv) {
    JvmMachine::Get();
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    return MedianReporter::RunAll(count, args.data(), PrintSummary);
}
