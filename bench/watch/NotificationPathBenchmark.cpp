// One notification of the watch's stream, from the platform's text message to the watch manager's state
// and events, against the floor of the same work done bare (Base64 decoding plus parsing the payload
// into a reused message) and against the least work it takes: the payload decoded and its wire format
// walked by hand into a plain struct.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "bench/MedianReporter.h"
#include "bench/watch/TypicalUpdate.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/protocol/ArenaParser.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/protocol/MessageCodec.h"
#include "sdk/client/protocol/Proto.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/AndroidBlePlugin.h"
#include "sim/platform/android/AndroidPluginRegistration.h"
#include "sim/radio/Radio.h"
#include "util/Base64.h"

namespace {

using namespace Kavu::Sim;

// A headset connected to a simulated watch; the benchmark then hands the receiver notifications itself.
class ConnectedHeadset {
public:
    ConnectedHeadset() {
        _radio->Add(_watch);
        _manager = &SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        _manager->watchName = "Kavu Watch";
        _manager->m_GestureEvent->Add([this](Kavu::Interaction::Gesture) { ++_gestures; });
        if (!_engine.RunUntil([&] { return _manager->IsConnected(); }, 60.0f))
            throw std::runtime_error("the simulated watch was never accepted");
        Gatt::WithReceiver([this](BluetoothDeviceScript& receiver) { _receiver = &receiver; });
        _message = "DidUpdateValueForCharacteristic~" + WatchConfig{}.address + "~" +
                   Kavu::GattServices::ProtobufOutputUUID + "~" + Kavu::Util::Base64::Encode(TypicalUpdate());
    }

    void Notify() { _receiver->OnBluetoothMessage(_message); }
    const WatchManager& Manager() const { return *_manager; }
    long Gestures() const { return _gestures; }

private:
    VirtualClock _clock;
    std::shared_ptr<Radio> _radio = Radio::Create(_clock);
    std::shared_ptr<SimulatedWatch> _watch = std::make_shared<SimulatedWatch>(_clock);
    std::shared_ptr<AndroidBlePlugin> _plugin = AndroidBlePlugin::Create(_radio);
    AndroidPluginRegistration _registration{std::string(AndroidGatt::kPluginClassName), _plugin};
    Engine _engine{_clock};
    WatchManager* _manager = nullptr;
    BluetoothDeviceScript* _receiver = nullptr;
    std::string _message;
    long _gestures = 0;
};

void BM_NotificationToWatchManager(benchmark::State& state) {
    static ConnectedHeadset headset;  // connecting once is enough for every repetition
    const int tapsBefore = headset.Manager().TapCount();
    MeasureWithAllocations(state, [&] { headset.Notify(); });
    if (headset.Manager().TapCount() == tapsBefore || headset.Gestures() == 0)
        state.SkipWithError("the notification never reached the watch manager");
}

// The floor: decoding, then parsing into one reused message. On the heap, protobuf frees and allocates
// the frame's sub-messages again on every parse, which the allocation count shows.
void BM_FloorBase64AndParse(benchmark::State& state) {
    const std::string payload = Kavu::Util::Base64::Encode(TypicalUpdate());
    std::vector<std::uint8_t> bytes;
    Kavu::Proto::Update update;
    MeasureWithAllocations(state, [&] {
        Kavu::Util::Base64::Decode(payload, bytes);
        update.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
        benchmark::DoNotOptimize(update.sensorframes_size());
    });
}

// The same floor parsed as the watch parses, with its arena parser: no allocation.
void BM_FloorBase64AndParseOnArena(benchmark::State& state) {
    const std::string payload = Kavu::Util::Base64::Encode(TypicalUpdate());
    std::vector<std::uint8_t> bytes;
    Kavu::Proto::ArenaParser<Kavu::Proto::Update> parser;
    MeasureWithAllocations(state, [&] {
        Kavu::Util::Base64::Decode(payload, bytes);
        const auto parsed = parser.Parse(bytes);
        benchmark::DoNotOptimize(parsed->sensorframes_size());
    });
}

// What the watch keeps of a notification, as plain values.
struct LeastState {
    float gyro[3], acc[3], grav[3], quat[4];
    int taps;
};

// The least a walk of the wire format does for this payload: no checks beyond staying in bounds, no
// field it does not know, no message objects. A yardstick only, never used to accept anything.
class LeastWalk {
public:
    explicit LeastWalk(LeastState& state) : _state(state) {}

    void Update(const std::uint8_t* at, const std::uint8_t* end) {
        while (at < end) {
            const std::uint32_t tag = *at++;
            const std::uint64_t length = Varint(at);
            const std::uint8_t* inner = at;
            at += length;
            if (tag == (1 << 3 | 2)) SensorFrame(inner, at);
            if (tag == (2 << 3 | 2)) _state.taps += 1;
        }
    }

private:
    static std::uint64_t Varint(const std::uint8_t*& at) {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = *at++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return value;
        }
    }

    static void Floats(const std::uint8_t* at, const std::uint8_t* end, float* out) {
        while (at < end) {
            const int field = *at++ >> 3;
            std::memcpy(&out[field - 1], at, sizeof(float));
            at += sizeof(float);
        }
    }

    void SensorFrame(const std::uint8_t* at, const std::uint8_t* end) {
        float* vectors[] = {_state.gyro, _state.acc, _state.grav, _state.quat};
        while (at < end) {
            const std::uint32_t tag = *at++;
            if ((tag & 7) == 0) {
                Varint(at);
                continue;
            }
            const std::uint64_t length = Varint(at);
            Floats(at, at + length, vectors[(tag >> 3) - 1]);
            at += length;
        }
    }

    LeastState& _state;
};

// The least work: Base64 into a reused buffer, then the hand walk.
void BM_LeastWork(benchmark::State& state) {
    const std::string payload = Kavu::Util::Base64::Encode(TypicalUpdate());
    std::vector<std::uint8_t> bytes;
    LeastState least{};
    MeasureWithAllocations(state, [&] {
        Kavu::Util::Base64::Decode(payload, bytes);
        LeastWalk(least).Update(bytes.data(), bytes.data() + bytes.size());
        benchmark::DoNotOptimize(least);
    });
    if (least.taps == 0 || least.acc[1] != 9.72f) state.SkipWithError("the walk missed the payload's fields");
}

}  // namespace

// Enough repetitions for steady medians on a shared machine.
constexpr int kRepetitions = 15;
BENCHMARK(BM_NotificationToWatchManager)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorBase64AndParse)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FloorBase64AndParseOnArena)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LeastWork)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

namespace {

// The path against the least work, measured in the same run.
constexpr double kGoal = 3.0;

void PrintSummary(const MedianReporter& reporter) {
    const auto path = reporter.Of("BM_NotificationToWatchManager");
    const auto floor = reporter.Of("BM_FloorBase64AndParse");
    const auto arenaFloor = reporter.Of("BM_FloorBase64AndParseOnArena");
    const auto least = reporter.Of("BM_LeastWork");
    if (!path || !floor || !arenaFloor || !least) return;  // filtered out or failed
    const double ratio = path->cpuNanoseconds / least->cpuNanoseconds;
    std::printf("\nMedians of this run (CPU time, repetitions interleaved):\n");
    std::printf(
        "  notification path                          %7.1f ns, %g heap allocations per notification\n",
        path->cpuNanoseconds, path->allocations);
    std::printf("  floor: Base64 + parse into reused message   %7.1f ns  -> path is %.2fx\n",
                floor->cpuNanoseconds, path->cpuNanoseconds / floor->cpuNanoseconds);
    std::printf("  floor parsed as the watch parses (arena)    %7.1f ns  -> path is %.2fx\n",
                arenaFloor->cpuNanoseconds, path->cpuNanoseconds / arenaFloor->cpuNanoseconds);
    std::printf("  least work: Base64 + hand walk into struct  %7.1f ns  -> path is %.2fx (goal %.0fx: %s)\n",
                least->cpuNanoseconds, ratio, kGoal, ratio <= kGoal ? "met" : "missed");
}

}  // namespace

// Repetitions of the benchmarks are interleaved unless asked otherwise, so that a burst of load on
// a shared machine falls on all of them alike and the ratios stay fair.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const bool interleavingGiven = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_enable_random_interleaving");
    });
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (!interleavingGiven) args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
