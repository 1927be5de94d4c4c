/*
 * Feeds fuzzed lines to the Bluetooth receiver by object and method name, as a platform plugin
 * would, and checks what its callbacks are given. One harness lives across all inputs: it splits
 * an input into lines, makes sure a receiver exists before each, and sends the line through the
 * engine. Callbacks registered under known address and characteristic keys abort if they are
 * called with other keys or an empty value. The rest only read their arguments, adding them to
 * totals that are never checked.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"
#include "engine/core/VirtualClock.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"

namespace {

using SV = std::string_view;

// Reads every byte, so that the sanitizers see a span that outlived its buffer.
unsigned Touch(Bytes bytes) {
    // The sum is returned and used by the callers, which gives the reads a purpose; wrapping is
    // harmless in an unsigned.
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes) sum += byte;
    return sum;
}

// An engine with the receiver and a callback in every field. The input is one message per line; a line
// starting with "\x01" goes to OnBluetoothData instead. An error text starting with "!" is sent again
// as a message from inside the callback, so that nested dispatch is reached too.
class Harness {
public:
    Harness() {
        EngineLog::SetSink(nullptr);
        Kavu::KavuLogger::SetPluginOutput([this](SV line) { _sink += line.size(); });
        // At the most verbose level, the code that formats log lines is exercised too.
        Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Verbose);
    }

    void Run(SV input) {
        // Every input starts as a fresh scan does, so that runs do not pile up devices.
        Gatt::WithReceiver([](BluetoothDeviceScript& r) { r.DiscoveredDeviceList.clear(); });
        // An input of "a\nb\n" delivers "a", "b" and then an empty line, and an empty input
        // delivers one empty line. On the last line end is npos, so substr takes all that remains.
        while (true) {
            const std::size_t end = input.find('\n');
            Deliver(input.substr(0, end));
            if (end == SV::npos) break;
            input.remove_prefix(end + 1);
        }
    }

private:
    static constexpr SV kAddresses[] = {"X", "AA:BB:CC:DD:EE:FF", ""};
    static constexpr SV kCharacteristics[] = {"f9d6", "F9D6", "f9d60371-5325-4c64-b874-a68c7c555bad", ""};

    void Deliver(SV line) {
        // Tested before every line, not once per input, so that if an earlier line left no
        // receiver, the next still finds one with all its callbacks.
        if (!Receiver()) Create();
        if (line.starts_with('\x01'))
            _engine.SendMessage("BluetoothLEReceiver", "OnBluetoothData", line.substr(1));
        else
            _engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", line);
    }

    static BluetoothDeviceScript* Receiver() {
        // The lock covers only the reading of the pointer, so callers should do no more than
        // compare the result with null; WithReceiver is the way to use the object.
        std::lock_guard lock(Gatt::ReceiverMutex());
        return Gatt::bluetoothDeviceScript();
    }

    void Create() {
        Gatt::InitSceneObject([this] { ++_calls; }, [this](SV error) { OnError(error); });
        Gatt::WithReceiver([this](BluetoothDeviceScript& r) {
            r.DeinitializedAction = Share<>([this] { ++_calls; });
            r.DiscoveredPeripheralAction =
                Share<SV, SV>([this](SV a, SV n) { _calls += a.size() + n.size(); });
            // A negative rssi wraps in the unsigned sum: 5 from Touch with -60 adds 4294967241,
            // which is well defined.
            r.DiscoveredPeripheralWithAdvertisingInfoAction =
                Share<SV, SV, int, Bytes>([this](SV, SV, int rssi, Bytes b) { _calls += Touch(b) + rssi; });
            r.RetrievedConnectedPeripheralAction =
                Share<SV, SV>([this](SV a, SV n) { _calls += a.size() + n.size(); });
            r.ConnectedPeripheralAction = Share<SV>([this](SV a) { _calls += a.size(); });
            r.ConnectedDisconnectPeripheralAction = Share<SV>([this](SV a) { _calls += a.size(); });
            r.DisconnectedPeripheralAction = Share<SV>([this](SV a) { _calls += a.size(); });
            r.DiscoveredServiceAction = Share<SV, SV>([this](SV a, SV s) { _calls += a.size() + s.size(); });
            r.DiscoveredCharacteristicAction =
                Share<SV, SV, SV>([this](SV, SV, SV c) { _calls += c.size(); });
            r.DidWriteCharacteristicAction = Share<SV>([this](SV c) { _calls += c.size(); });
            r.RequestMtuAction = Share<SV, int>([this](SV, int mtu) { _calls += mtu; });
            // Every address is paired with every characteristic, the empty ones included, giving
            // 12 entries in each map.
            for (const SV address : kAddresses) {
                for (const SV characteristic : kCharacteristics) {
                    // The callbacks capture these strings by value, because they run long after
                    // this loop iteration has ended.
                    const std::string a(address), c(characteristic);
                    r.DidUpdateNotificationStateForCharacteristicAction[a][c] =
                        Share<SV>([c](SV got) { Check(got == c); });
                    r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction[a][c] =
                        Share<SV, SV>([a, c](SV gotAddress, SV got) { Check(gotAddress == a && got == c); });
                    r.DidUpdateCharacteristicValueAction[a][c] = Share<SV, Bytes>([this, c](SV got, Bytes b) {
                        // The value must arrive under the exact key it was registered with, so a
                        // lookup that matches another spelling has to pass on the key's own.
                        Check(got == c && !b.empty());
                        _calls += Touch(b);
                    });
                    r.DidUpdateCharacteristicValueWithDeviceAddressAction[a][c] =
                        Share<SV, SV, Bytes>([this, a, c](SV gotAddress, SV got, Bytes b) {
                            Check(gotAddress == a && got == c && !b.empty());
                            _calls += Touch(b);
                        });
                }
            }
        });
    }

    void OnError(SV error) {
        // Depths 0 to 3 may send again, so at most four messages nest inside the outer one and the
        // recursion always ends.
        if (!error.starts_with('!') || _depth > 3) return;
        ++_depth;
        // Copied first, since error is only a view and the nested dispatch might change the buffer
        // behind it.
        const std::string nested(error.substr(1));
        _engine.SendMessage("BluetoothLEReceiver", "OnBluetoothMessage", nested);
        --_depth;
    }

    // Declared before the engine, which is constructed on it and must be destroyed first.
    VirtualClock _clock;
    Engine _engine{_clock};
    std::size_t _sink = 0;
    std::size_t _calls = 0;
    int _depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and then reused, so receiver state can carry over from one input to
    // the next, except for what Run clears.
    static Harness harness;
    harness.Run(SV(reinterpret_cast<const char*>(data), size));
    return 0;
}
