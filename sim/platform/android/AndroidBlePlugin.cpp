/*
 * Plays the Java side of the Bluetooth plugin: Call looks a method up by name and runs it, the
 * method passes the request to the radio, and results come back later as text messages. Radio
 * reports enter through Answer, which drops them unless the plugin is initialized; Post then holds
 * them while paused or delivers them to the engine. One mutex guards the flags, the held messages,
 * the log, the sink and the recorder. Calls into the radio are made without holding it, because
 * reports coming back need it.
 */
#include "sim/platform/android/AndroidBlePlugin.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "engine/android/JavaBridge.h"
#include "engine/core/Engine.h"
#include "sim/platform/ReceiverTarget.h"
#include "util/CopyUnder.h"

namespace Kavu::Sim {

// The radio is given the plugin as a shared pointer, which does not exist until construction is
// over, so registration happens here and not in the constructor.
std::shared_ptr<AndroidBlePlugin> AndroidBlePlugin::Create(std::shared_ptr<Radio> radio) {
    auto plugin = std::make_shared<AndroidBlePlugin>(Passkey{}, radio);
    radio->SetCentral(plugin);
    return plugin;
}

// The clock is fetched through GetRadio because the parameter has already been moved into the base
// class.
AndroidBlePlugin::AndroidBlePlugin(Passkey, std::shared_ptr<Radio> radio)
    : MessagingCentral(std::move(radio)), _timers(GetRadio()->GetClock()) {}

AndroidBlePlugin::~AndroidBlePlugin() = default;

// A linear search over a fixed table. The array's size has to grow with each entry added, or the
// code will not compile. An unknown name gives null, which Call turns into an exception.
AndroidBlePlugin::Method AndroidBlePlugin::Find(std::string_view name) {
    static const std::array<std::pair<std::string_view, Method>, 18> methods = {{
        {"androidBluetoothInitialize", &AndroidBlePlugin::Initialize},
        {"androidBluetoothDeInitialize", &AndroidBlePlugin::DeInitialize},
        {"androidBluetoothEnable", &AndroidBlePlugin::Enable},
        {"androidBluetoothScanMode", &AndroidBlePlugin::SetScanMode},
        {"androidBluetoothConnectionPriority", &AndroidBlePlugin::SetConnectionPriority},
        {"androidBluetoothPause", &AndroidBlePlugin::Pause},
        {"androidBluetoothRequestMtu", &AndroidBlePlugin::RequestMtu},
        {"androidBluetoothScanForPeripheralsWithServices", &AndroidBlePlugin::Scan},
        {"androidBluetoothRetrieveListOfPeripheralsWithServices", &AndroidBlePlugin::RetrieveConnected},
        {"androidBluetoothStopScan", &AndroidBlePlugin::StopScan},
        {"androidBluetoothDisconnectAll", &AndroidBlePlugin::DisconnectAll},
        {"androidBluetoothConnectToPeripheral", &AndroidBlePlugin::Connect},
        {"androidBluetoothDisconnectPeripheral", &AndroidBlePlugin::Disconnect},
        {"androidReadCharacteristic", &AndroidBlePlugin::Read},
        {"androidWriteCharacteristic", &AndroidBlePlugin::Write},
        {"androidSubscribeCharacteristic", &AndroidBlePlugin::Subscribe},
        {"androidUnsubscribeCharacteristic", &AndroidBlePlugin::Unsubscribe},
        {"androidBluetoothLog", &AndroidBlePlugin::Log},
    }};
    for (const auto& [known, method] : methods)
        if (known == name) return method;
    return nullptr;
}

JavaValue AndroidBlePlugin::Call(std::string_view method, std::span<const JavaValue> arguments) {
    // Checked first, so a call from an unattached thread fails whatever its name or arguments.
    if (!JavaBridge::IsCurrentThreadAttached())
        throw std::logic_error(std::string(method) + " called from a thread not attached to the Java VM");
    const Method found = Find(method);
    if (!found) throw std::invalid_argument("KavuBlePlugin has no method " + std::string(method));
    (this->*found)(JavaArguments(method, arguments));
    // The methods in the table return nothing, so each successful call yields an empty value.
    return {};
}

// The recorder is later called with the mutex held, so it must not call back into the plugin.
void AndroidBlePlugin::SetRecorder(std::shared_ptr<SessionRecorder> recorder) {
    std::lock_guard lock(_mutex);
    _recorder = std::move(recorder);
}

std::vector<std::string> AndroidBlePlugin::LogLines() const {
    return Util::CopyUnder(_mutex, _logLines);
}

void AndroidBlePlugin::SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(_mutex);
    _logSink = std::move(sink);
}

bool AndroidBlePlugin::IsInitialized() const {
    return Util::CopyUnder(_mutex, _initialized);
}

bool AndroidBlePlugin::IsPaused() const {
    return Util::CopyUnder(_mutex, _paused);
}

bool AndroidBlePlugin::IsEnabled() const {
    return Util::CopyUnder(_mutex, _enabled);
}

int AndroidBlePlugin::ScanMode() const {
    return Util::CopyUnder(_mutex, _scanMode);
}

int AndroidBlePlugin::ConnectionPriority() const {
    return Util::CopyUnder(_mutex, _connectionPriority);
}

void AndroidBlePlugin::Initialize(const JavaArguments& args) {
    args.ExpectCount(2);
    args.Boolean(0);
    args.Boolean(1);
    bool enabled;
    {
        std::lock_guard lock(_mutex);
        enabled = _enabled;
        // Takes effect at once, while the message follows after the startup delay; requests made
        // in between are already accepted.
        _initialized = enabled;
    }
    // The outcome is captured now, so a later Enable does not change the message. It goes through
    // Post because Answer would drop the error while the plugin is not initialized.
    _timers.After(GetRadio()->Latency().stackStartup,
                  [this, enabled] { Post(enabled ? "Initialized" : "Error~Bluetooth is turned off"); });
}

void AndroidBlePlugin::DeInitialize(const JavaArguments& args) {
    args.ExpectCount(0);
    {
        std::lock_guard lock(_mutex);
        // Cleared before the links close, since Answer drops reports once this is false. The final
        // message therefore uses Post directly.
        _initialized = false;
    }
    // Links close without a report: the stack that would report them is gone.
    GetRadio()->StopScan();
    GetRadio()->DisconnectAll();
    _timers.After(GetRadio()->Latency().stackStartup, [this] { Post("DeInitialized"); });
}

// Switching off leaves the initialized flag alone, so disconnections are still reported although
// Ready is false. Switching on again makes an initialized plugin ready without another Initialize.
void AndroidBlePlugin::Enable(const JavaArguments& args) {
    args.ExpectCount(1);
    const bool enable = args.Boolean(0);
    {
        std::lock_guard lock(_mutex);
        _enabled = enable;
    }
    if (enable) return;
    // The lock is released by now: a disconnection reported during these calls would need it in
    // Answer.
    GetRadio()->StopScan();
    GetRadio()->DisconnectAll();
}

void AndroidBlePlugin::SetScanMode(const JavaArguments& args) {
    args.ExpectCount(1);
    const int mode = args.Int(0);
    std::lock_guard lock(_mutex);
    // Stored for the getter only; scanning does not depend on it.
    _scanMode = mode;
}

void AndroidBlePlugin::SetConnectionPriority(const JavaArguments& args) {
    args.ExpectCount(1);
    const int priority = args.Int(0);
    std::lock_guard lock(_mutex);
    _connectionPriority = priority;
}

void AndroidBlePlugin::Pause(const JavaArguments& args) {
    args.ExpectCount(1);
    const bool pause = args.Boolean(0);
    std::lock_guard lock(_mutex);
    // While this is set, Post queues messages instead of delivering them. On resuming, the queue
    // is emptied by the exchange, so a second resume delivers nothing twice.
    _paused = pause;
    if (pause) return;
    // Under the lock, so that held messages go out before any that come meanwhile.
    for (std::string& message : std::exchange(_held, {})) DeliverLocked(std::move(message));
}

void AndroidBlePlugin::RequestMtu(const JavaArguments& args) {
    args.ExpectCount(2);
    const std::string address = args.String(0);
    const int mtu = args.Int(1);
    // The arguments are read before the state is checked, here and in the requests below, so they
    // are checked even when the request goes nowhere. A request made while not ready is dropped
    // without a message.
    if (Ready()) GetRadio()->RequestMtu(address, mtu);
}

void AndroidBlePlugin::Scan(const JavaArguments& args) {
    args.ExpectCount(3);
    const std::string services = args.String(0);
    const bool rssiOnly = args.Boolean(1);
    args.Int(2);  // the record type: the whole scan record is always sent
    if (!Ready()) return;
    // Set before the scan starts, so that its first advertisement already follows the new setting.
    SetRssiOnly(rssiOnly);
    GetRadio()->StartScan(SplitServices(services));
}

void AndroidBlePlugin::RetrieveConnected(const JavaArguments& args) {
    args.ExpectCount(1);
    const std::vector<std::string> services = SplitServices(args.String(0));
    if (Ready()) AnswerRetrieved(services);
}

void AndroidBlePlugin::StopScan(const JavaArguments& args) {
    args.ExpectCount(0);
    // Unlike the other radio requests, this one does not ask Ready, so a scan can be stopped in
    // any state.
    GetRadio()->StopScan();
}

void AndroidBlePlugin::DisconnectAll(const JavaArguments& args) {
    args.ExpectCount(0);
    if (Ready()) GetRadio()->DisconnectAll();
}

void AndroidBlePlugin::Connect(const JavaArguments& args) {
    args.ExpectCount(1);
    const std::string address = args.String(0);
    if (Ready()) GetRadio()->Connect(address);
}

void AndroidBlePlugin::Disconnect(const JavaArguments& args) {
    args.ExpectCount(1);
    const std::string address = args.String(0);
    if (Ready()) GetRadio()->Disconnect(address);
}

void AndroidBlePlugin::Read(const JavaArguments& args) {
    args.ExpectCount(3);
    const std::string address = args.String(0), service = args.String(1), characteristic = args.String(2);
    if (Ready()) GetRadio()->Read(address, service, characteristic);
}

void AndroidBlePlugin::Write(const JavaArguments& args) {
    args.ExpectCount(6);
    const std::string address = args.String(0), service = args.String(1), characteristic = args.String(2);
    std::vector<std::uint8_t> data = args.Bytes(3);
    // The length is clamped to the array: with 5 bytes, a length of 3 writes 3, a length of 9
    // writes 5 and a length of -1 writes none.
    const int length = args.Int(4);
    const bool withResponse = args.Boolean(5);
    // Only the first `length` bytes of the array are written.
    data.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(data.size()))));
    if (Ready()) GetRadio()->Write(address, service, characteristic, std::move(data), withResponse);
}

void AndroidBlePlugin::Subscribe(const JavaArguments& args) {
    args.ExpectCount(3);
    const std::string address = args.String(0), service = args.String(1), characteristic = args.String(2);
    // Differs from Unsubscribe only in the last flag.
    if (Ready()) GetRadio()->SetNotifications(address, service, characteristic, true);
}

void AndroidBlePlugin::Unsubscribe(const JavaArguments& args) {
    args.ExpectCount(3);
    const std::string address = args.String(0), service = args.String(1), characteristic = args.String(2);
    if (Ready()) GetRadio()->SetNotifications(address, service, characteristic, false);
}

void AndroidBlePlugin::Log(const JavaArguments& args) {
    args.ExpectCount(1);
    std::string line = args.String(0);
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard lock(_mutex);
        _logLines.push_back(line);
        // The sink is copied and called after the lock is released, so it may itself call LogLines
        // or SetLogSink without deadlock. A sink replaced at that moment can still receive this
        // line.
        sink = _logSink;
    }
    if (sink) sink(line);
}

// Both flags are needed, because Enable(false) does not clear the initialized one.
bool AndroidBlePlugin::Ready() const {
    std::lock_guard lock(_mutex);
    return _initialized && _enabled;
}

// The pause check and the delivery share one lock, so no message can overtake those being released
// by Pause.
void AndroidBlePlugin::Post(std::string message) {
    std::lock_guard lock(_mutex);
    if (_paused) {
        _held.push_back(std::move(message));
        return;
    }
    DeliverLocked(std::move(message));
}

// The caller must hold the mutex, which keeps the recorded order equal to the posted order.
// Recording comes first because the message is moved away afterwards; a held message is recorded
// when it is released, not when it arrived.
void AndroidBlePlugin::DeliverLocked(std::string message) {
    if (_recorder) _recorder->Record(message);
    Engine::Post(std::string(ReceiverTarget::Object), std::string(ReceiverTarget::Method),
                 std::move(message));
}

// Asks for the initialized flag and not Ready, so that reports caused by switching Bluetooth off
// still get through.
void AndroidBlePlugin::Answer(std::string message) {
    if (IsInitialized()) Post(std::move(message));
}

}  // namespace Kavu::Sim
