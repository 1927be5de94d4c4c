/*
 * Measures what one value notification costs on its way to a subscriber's callback: handed
 * straight to the receiver, sent by object and method name through the engine, and, as a lower
 * bound, only its Base64 decoding. Each of the first two sets up its own engine and subscription
 * before timing, then sends the same prepared text again and again. A running sum filled by the
 * callback shows afterwards whether the messages arrived.
 */
#include <benchmark/benchmark.h>

#include <numeric>
#include <string>
#include <vector>

#include "bench/MeasureWithAllocations.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "util/Base64.h"

namespace {

using SV = std::string_view;

constexpr SV kAddress = "C4:7D:2A:11:90:5E";
constexpr SV kCharacteristic = "f9d60371-5325-4c64-b874-a68c7c555bad";

// The 64 bytes count up from 0x40 to 0x7F and become 88 Base64 characters: 22 groups of four, the
// last one padded.
std::string Payload() {
    std::vector<std::uint8_t> bytes(64);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0x40});
    return Kavu::Util::Base64::Encode(bytes);
}

// One notification of the watch's stream, registered as a connection registers its subscription.
class Notification {
public:
    Notification() {
        Gatt::InitSceneObject(nullptr, nullptr);
        Gatt::WithReceiver([this](BluetoothDeviceScript& receiver) {
            _receiver = &receiver;
            // The message built below has to carry the same address and characteristic as these
            // keys to reach the callback. Each arrival adds 64 + 0x40 = 128 to the sum, so a
            // single one makes it nonzero. The callback captures this, so the object must stay
            // where it was built.
            receiver.DidUpdateCharacteristicValueWithDeviceAddressAction[std::string(kAddress)]
                                                                        [std::string(kCharacteristic)] =
                Share<SV, SV, Bytes>([this](SV, SV, Bytes data) { _received += data.size() + data[0]; });
        });
        _message = "DidUpdateValueForCharacteristic~" + std::string(kAddress) + "~" +
                   std::string(kCharacteristic) + "~" + Payload();
    }

    BluetoothDeviceScript& Receiver() const { return *_receiver; }
    Engine& GetEngine() { return _engine; }
    const std::string& Message() const { return _message; }
    std::uint64_t Received() const { return _received; }

private:
    VirtualClock _clock;
    Engine _engine{_clock};
    BluetoothDeviceScript* _receiver = nullptr;
    std::string _message;
    std::uint64_t _received = 0;
};

void BM_ValueNotificationThroughOnBluetoothMessage(benchmark::State& state) {
    Notification notification;
    MeasureWithAllocations(state,
                           [&] { notification.Receiver().OnBluetoothMessage(notification.Message()); });
    if (notification.Received() == 0) state.SkipWithError("the value callback was never reached");
}

// The same message sent by name, as the engine delivers the platform's messages.
void BM_ValueNotificationByName(benchmark::State& state) {
    Notification notification;
    MeasureWithAllocations(state, [&] {
        notification.GetEngine().SendMessage("BluetoothLEReceiver", "OnBluetoothMessage",
                                             notification.Message());
    });
    if (notification.Received() == 0) state.SkipWithError("the value callback was never reached");
}

// The floor: decoding the payload alone.
void BM_Base64DecodeFloor(benchmark::State& state) {
    const std::string payload = Payload();
    // Kept outside the measured lambda, so every pass decodes into the same vector; DoNotOptimize
    // keeps the compiler from dropping the result.
    std::vector<std::uint8_t> bytes;
    MeasureWithAllocations(state, [&] {
        Kavu::Util::Base64::Decode(payload, bytes);
        benchmark::DoNotOptimize(bytes.data());
    });
}

}  // namespace

BENCHMARK(BM_ValueNotificationThroughOnBluetoothMessage)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_ValueNotificationByName)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_Base64DecodeFloor)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
