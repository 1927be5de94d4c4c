/*
 * Drives the native BLE library from coroutines on the receiver and turns what it finds into text
 * messages with fields separated by "~". Public calls go to the library or leave work in shared
 * state, which PollDevice reads in each round. A waiting address moves from ToConnect into
 * _ConnectToPeripheral, which lets _Connect discover services and then has SendMessages pass the
 * kept discovery messages on. Other messages go through Queue, and DeliverMessages has the
 * receiver drain them. Initialize must come first: until it has stored a receiver, messages are
 * dropped and nothing polls.
 */
#include "sdk/client/transport/windows/BluetoothLEW32.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Delay.h"
#include "engine/core/Engine.h"
#include "engine/core/NextFrame.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/protocol/GattServices.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/Gatt.h"
#include "util/Base64.h"
#include "util/Utf16.h"

using namespace std::chrono_literals;
using Kavu::Util::Utf16;

namespace {

// Allocated once and not deleted, so a line logged while static objects are being destroyed at
// exit still finds its logger.
Kavu::KavuLogger& Logger() {
    static auto* logger = new Kavu::KavuLogger("BluetoothLEW32");
    return *logger;
}

Kavu::KavuLogger& LibLogger() {
    static auto* logger = new Kavu::KavuLogger("BleWinRT");
    return *logger;
}

// The library's UUIDs come as GUID text in braces.
std::string WithoutOuterBraces(std::string text) {
    // For "{ab}" the first other character is at 1 and the last at 2, so substr(1, 2) gives "ab".
    // Text that is empty or only braces has no such position and must return early, as substr
    // would throw.
    const std::size_t first = text.find_first_not_of("{}");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of("{}") - first + 1);
}

// Texts the library writes would otherwise be read as placeholders by the logger.
std::string WithoutBraces(std::string text) {
    std::erase(text, '{');
    std::erase(text, '}');
    return text;
}

// The way back from WithoutOuterBraces: UUIDs are held without braces here and handed to the
// library with them.
std::u16string Braced(const std::string& uuid) {
    return Utf16::FromUtf8("{" + uuid + "}");
}

// The value's type comes from the container and is not deduced from the argument, so an argument
// that merely converts to it is accepted too.
template <class Container>
bool Contains(const Container& container, const typename Container::value_type& value) {
    return std::find(container.begin(), container.end(), value) != container.end();
}

}  // namespace

BluetoothLEW32& BluetoothLEW32::Instance() {
    // Created on first use, from whichever thread comes first; never destroyed.
    static auto* instance = new BluetoothLEW32();
    return *instance;
}

BluetoothLEW32::BluetoothLEW32() : _api(Logger()) {
    // The callback keeps a bare this, which holds because the single instance is never destroyed.
    Gatt::OnReceiverGone([this] { ForgetReceiver(); });
}

void BluetoothLEW32::ForgetReceiver() {
    // Its routines ended with it, a connect routine under way among them.
    _bluetoothDeviceScript = nullptr;
    // A connect routine that ended halfway does not reach its own reset of this flag. Left set, it
    // would make every later _ConnectToPeripheral return at once.
    _connecting = false;
    ScanEnabled = false;
    {
        std::lock_guard lock(_stateMutex);
        _connectingId.clear();
        ToConnect.clear();
        SubscribedUUIDs.clear();
    }
    std::lock_guard lock(_discoveryMutex);
    DiscoveryMessages.clear();
}

// Static because the library is given a plain function pointer, with no object to call it on. A
// null text is skipped.
void BluetoothLEW32::LibLog(const char16_t* text) {
    if (text) LibLogger().Trace(WithoutBraces(Utf16::ToUtf8(text)));
}

void BluetoothLEW32::Initialize(BluetoothDeviceScript* receiver, bool /*asCentral*/, bool /*asPeripheral*/) {
    // Only the library's setup is limited to the first call; the receiver and the answer below are
    // handled on each call.
    if (initialized) {
        Logger().Debug("BleW32 duplicate initialize");
    } else {
        Logger().Debug("BleW32 Initialize");
        initialized = true;
        _api.RegisterLogCallback(&BluetoothLEW32::LibLog);
        BleApi::ErrorMessage discarded{};
        _api.GetError(discarded);
    }
    _bluetoothDeviceScript = receiver;
    if (!receiver) {
        Logger().Error("BleW32 Initialize failed: invalid device script");
        return;
    }
    // Every Initialize is answered, as the other platforms' stacks answer it: a second connection attempt
    // waits for it before it scans.
    Queue("Initialized");
    // This receiver already runs both routines, and a second pair would compete for the same
    // library records. _polled becomes empty when its receiver is destroyed, so the next receiver
    // gets routines of its own.
    if (_polled == receiver) return;
    _polled = receiver;
    receiver->StartCoroutine(PollDevice());
    receiver->StartCoroutine(DeliverMessages(*receiver));
}

void BluetoothLEW32::ScanForPeripherals() {
    Logger().Trace("ScanForPeripherals");
    ScanEnabled = true;
    std::vector<std::string> services;
    {
        std::lock_guard lock(_stateMutex);
        services = _advertisedServices;
    }
    // The filter points into the strings of the local copy, so that copy must stay alive and
    // unchanged until the library call returns. Two services give three entries, the last one
    // null, and a count of 2.
    std::vector<const char*> filter;
    for (const std::string& service : services) filter.push_back(service.c_str());
    filter.push_back(nullptr);
    _api.StartDeviceScan(filter.data(), static_cast<std::int32_t>(services.size()));
}

void BluetoothLEW32::ScanForPeripherals(std::span<const std::string> serviceUuids) {
    {
        // Remembered so that a scan started without a list, as HardResetScanning does, looks for
        // the same services again.
        std::lock_guard lock(_stateMutex);
        _advertisedServices.assign(serviceUuids.begin(), serviceUuids.end());
    }
    ScanForPeripherals();
}

void BluetoothLEW32::ScanForPeripheralsWithServices(std::span<const std::string> serviceUuids, bool, bool,
                                                    int) {
    ScanForPeripherals(serviceUuids);
}

void BluetoothLEW32::StopScan() {
    Logger().Trace("StopScan");
    // Clearing the flag stops PollDevice from queuing further devices and lets it connect waiting
    // addresses without a finished scan.
    ScanEnabled = false;
    _api.StopDeviceScan();
}

void BluetoothLEW32::HardResetScanning() {
    Logger().Debug("BleW32: HardResetScanning");
    _api.Quit();
    ScanForPeripherals();
}

void BluetoothLEW32::ConnectToPeripheral(const std::string& id, int /*tries*/) {
    Logger().Debug("BleW32: ConnectToPeripheral " + id);
    std::lock_guard lock(_stateMutex);
    // Only queued here, without a check for duplicates: an id asked for twice is held twice.
    ToConnect.push_back(id);
}

void BluetoothLEW32::DisconnectPeripheral(const std::string& id) {
    Logger().Debug("BleW32: Disconnecting " + id);
    bool waiting;
    {
        std::lock_guard lock(_stateMutex);
        // An address still waiting is taken out of the queue, first match only, and the library is
        // not called for it. Any other id goes to the library, even one this class does not know.
        const auto queued = std::find(ToConnect.begin(), ToConnect.end(), id);
        waiting = queued != ToConnect.end();
        if (waiting) ToConnect.erase(queued);
    }
    if (!waiting) {
        {
            // A connect routine under way for it must not open it again after its waits.
            std::lock_guard lock(_stateMutex);
            if (_connectingId == id) _connectingCancelled = true;
        }
        _api.Disconnect(Utf16::FromUtf8(id).c_str());
    }
    // Done in both cases, so the caller gets its DisconnectedPeripheral message whether the id was
    // waiting, connecting or neither.
    ForgetSubscriptions(id);
    Queue("DisconnectedPeripheral~" + id);
}

void BluetoothLEW32::ForgetSubscriptions(const std::string& id) {
    // Subscriptions end with the link; the next connection to the device subscribes again.
    std::lock_guard lock(_stateMutex);
    std::erase_if(SubscribedUUIDs, [&](const Subscribed& subscribed) { return subscribed.id == id; });
}

void BluetoothLEW32::SubscribeCharacteristicWithDeviceAddress(const std::string& id,
                                                              const std::string& serviceUuid,
                                                              const std::string& characteristicUuid) {
    // A subscription is the exact text of all three parts, so a UUID in another letter case counts
    // as a different one. An existing one is answered with the same message as a new one, without
    // a second library call.
    const Subscribed key{id, serviceUuid, characteristicUuid};
    bool exists;
    {
        std::lock_guard lock(_stateMutex);
        exists = Contains(SubscribedUUIDs, key);
    }
    if (exists) {
        Logger().Warning("Subscription to {0} on {1} exists", characteristicUuid, id);
    } else {
        _api.SubscribeCharacteristic(Utf16::FromUtf8(id).c_str(), Braced(serviceUuid).c_str(),
                                     Braced(characteristicUuid).c_str());
        std::lock_guard lock(_stateMutex);
        // PollDevice fetches notification data only while this list has entries, so adding the key
        // is what starts delivery.
        SubscribedUUIDs.push_back(key);
    }
    Queue("DidUpdateNotificationStateForCharacteristic~" + id + "~" + characteristicUuid);
}

void BluetoothLEW32::UnSubscribeCharacteristic(const std::string& id, const std::string& serviceUuid,
                                               const std::string& characteristicUuid) {
    Logger().Trace("Unsubscribe characteristic {0}", characteristicUuid);
    bool subscribed;
    {
        std::lock_guard lock(_stateMutex);
        const auto found = std::find(SubscribedUUIDs.begin(), SubscribedUUIDs.end(),
                                     Subscribed{id, serviceUuid, characteristicUuid});
        subscribed = found != SubscribedUUIDs.end();
        if (subscribed) SubscribedUUIDs.erase(found);
    }
    // An unknown subscription is only warned about and is still answered, so a caller waiting for
    // the message goes on. Once the last entry is gone, PollDevice stops fetching data.
    if (!subscribed) Logger().Warning("Characteristic was not subscribed");
    Queue("DidUpdateNotificationStateForCharacteristic~" + id + "~" + characteristicUuid);
}

void BluetoothLEW32::WriteCharacteristic(const std::string& id, const std::string& serviceUuid,
                                         const std::string& characteristicUuid, Bytes data, int length,
                                         bool /*withResponse*/) {
    BleApi::BLEData out{};
    constexpr auto kRoom = static_cast<int>(std::size(out.buf));
    // What does not fit the record is not sent.
    out.size = static_cast<std::int16_t>(std::min(static_cast<int>(data.size()), kRoom));
    const auto copied = static_cast<std::size_t>(std::clamp(length, 0, std::min<int>(data.size(), kRoom)));
    std::copy_n(data.begin(), copied, out.buf);
    // The device id is written as it stands, while both UUIDs need the braces of the library's
    // GUID text.
    Utf16::Write(id, out.deviceId);
    Utf16::Write("{" + serviceUuid + "}", out.serviceUuid);
    Utf16::Write("{" + characteristicUuid + "}", out.characteristicUuid);
    _api.SendData(out);
    Queue("DidWriteCharacteristic~" + characteristicUuid);
}

void BluetoothLEW32::Deinitialize() {
    // The receiver and its routines stay in place, and go on polling for as long as that receiver
    // lives.
    _api.Quit();
}

// Each round handles scan results, waiting connections, notification data, lost links and the
// library's error text, in that order. The loop has no exit of its own and ends with the receiver.
// Every lock sits in a small block so that none is held across a co_await: a timer thread would
// otherwise be blocked for a whole frame or longer.
Coroutine BluetoothLEW32::PollDevice() {
    for (;;) {
        if (ScanEnabled) {
            BleApi::DeviceUpdate device{};
            BleApi::ScanStatus status = _api.PollDevice(device);
            // The flag is tested again after each device because StopScan may clear it from a
            // timer thread while the results are being drained.
            while (status == BleApi::ScanStatus::AVAILABLE && ScanEnabled) {
                // The length comes from the library, so it is limited to the array's size before a
                // span is made from it.
                const auto length = std::min<std::size_t>(device.advDataLen, std::size(device.advData));
                Queue("DiscoveredPeripheral~" + Utf16::Read(device.id) + "~" + Utf16::Read(device.name) +
                      "~0~" + Kavu::Util::Base64::Encode(Bytes(device.advData, length)));
                status = _api.PollDevice(device);
            }
            // While scanning is on, connections wait for the library to report the end of the
            // scan; with PROCESSING the round simply goes on.
            if (status == BleApi::ScanStatus::FINISHED) {
                std::size_t waiting;
                {
                    std::lock_guard lock(_stateMutex);
                    waiting = ToConnect.size();
                }
                Logger().Trace("Scan finished. Connecting to {0} devices", waiting);
                while (Waiting() && ScanEnabled) {
                    StartConnecting();
                    co_await NextFrame();
                }
                co_await NextFrame();
            }
        } else {
            // StartConnecting does not wait for the connection, and the address leaves the queue
            // only after the routine's first delay. This loop therefore turns for many frames, and
            // the surplus routines it starts end at their _connecting check. Data, lost links and
            // errors are not polled until the queue is empty.
            while (Waiting()) {
                StartConnecting();
                co_await NextFrame();
            }
        }

        bool subscribed;
        {
            std::lock_guard lock(_stateMutex);
            subscribed = !SubscribedUUIDs.empty();
        }
        if (subscribed) {
            BleApi::BLEData data{};
            // Takes all the records there are in one frame; one per frame would let a fast sender
            // run ahead of the receiver.
            while (_api.PollData(data)) {
                Logger().Verbose("Polled data");
                // A negative size becomes 0 here; cast directly, -1 would turn into a huge count.
                // A size above the buffer's room is cut to it.
                const auto size =
                    static_cast<std::size_t>(std::clamp<int>(data.size, 0, std::size(data.buf)));
                Queue("DidUpdateValueForCharacteristic~" + Utf16::Read(data.deviceId) + "~" +
                      WithoutOuterBraces(Utf16::Read(data.characteristicUuid)) + "~" +
                      Kavu::Util::Base64::Encode(Bytes(data.buf, size)));
            }
            co_await NextFrame();
        }

        BleApi::DeviceUpdate lost{};
        while (_api.PollDisconnected(lost)) {
            const std::string id = Utf16::Read(lost.id);
            // If the old entries stayed, subscribing after a reconnection would find them and skip
            // the library call.
            ForgetSubscriptions(id);
            Queue("DisconnectedPeripheral~" + id);
        }

        BleApi::ErrorMessage error{};
        _api.GetError(error);
        std::string text = Utf16::Read(error.msg);
        // The text is read every round, so only a change is logged. "Ok" is remembered without a
        // line of its own: the sequence "x", "x", "Ok", "x" warns twice, on the first and the
        // last.
        if (text != lastError) {
            if (text.empty())
                Logger().Trace("Empty error");
            else if (text != "Ok")
                Logger().Warning(WithoutBraces(text));
            lastError = std::move(text);
        }
        // An idle round reaches no other wait, so without this one the loop would never give the
        // frame back.
        co_await NextFrame();
    }
}

void BluetoothLEW32::StartConnecting() {
    // With the receiver gone nothing is started, and the address stays in the queue.
    if (BluetoothDeviceScript* receiver = _polled.Get()) receiver->StartCoroutine(_ConnectToPeripheral(1));
}

bool BluetoothLEW32::Waiting() {
    std::lock_guard lock(_stateMutex);
    return !ToConnect.empty();
}

Coroutine BluetoothLEW32::_ConnectToPeripheral(int tries) {
    // The flag is tested and set before the first wait, and only on the main thread, so two
    // routines cannot both get past it. Every way out after this point must clear it again, or no
    // further connection is made.
    if (_connecting) co_return;
    _connecting = true;
    co_await Delay(500ms);
    std::string id;
    {
        std::lock_guard lock(_stateMutex);
        // A disconnect may have taken the last waiting address meanwhile.
        if (!ToConnect.empty()) {
            id = std::move(ToConnect.front());
            ToConnect.pop_front();
        }
    }
    if (id.empty()) {
        _connecting = false;
        co_return;
    }
    {
        // The id lets DisconnectPeripheral recognize the connection under way. The flag is reset
        // so that a cancel meant for an earlier connection does not stop this one.
        std::lock_guard lock(_stateMutex);
        _connectingId = id;
        _connectingCancelled = false;
    }
    Logger().Trace("BleW32: _ConnectToPeripheral " + id);
    // Queued before discovery begins, so the receiver sees the connection ahead of the services
    // that SendMessages appends at the end.
    Queue("ConnectedPeripheral~" + id);
    std::vector<std::string> services;
    std::vector<std::string> characteristics;
    // Both lists are kept from run to run, so a further run queues only what is new.
    // StartConnecting asks for a single run.
    for (int run = 1; run <= tries; ++run) {
        co_await _Connect(id, services, characteristics);
        Logger().Trace(
            "BleW32: At iteration {0}/{1} have found {2} services and {3} characteristics for {4}.", run,
            tries, services.size(), characteristics.size(), id);
    }
    co_await Delay(500ms);
    // A device disconnected during discovery gets no discovery messages now; what was found stays
    // in DiscoveryMessages.
    if (!ConnectCancelled()) SendMessages();
    {
        std::lock_guard lock(_stateMutex);
        _connectingId.clear();
    }
    _connecting = false;
}

bool BluetoothLEW32::ConnectCancelled() {
    std::lock_guard lock(_stateMutex);
    return _connectingCancelled;
}

// The id is a copy held by this routine. The two lists are locals of _ConnectToPeripheral, which
// stay valid because it is suspended until this routine ends.
Coroutine BluetoothLEW32::_Connect(std::string id, std::vector<std::string>& knownServices,
                                   std::vector<std::string>& knownCharacs) {
    co_await Delay(1000ms);
    // The disconnect may have come during the wait, and asking for services now would open the
    // device again.
    if (ConnectCancelled()) co_return;
    const std::u16string wideId = Utf16::FromUtf8(id);
    _api.ScanServices(wideId.c_str());
    co_await NextFrame();
    for (;;) {
        // A fresh record for each poll, so that nothing of the previous service is left in it.
        BleApi::Service service{};
        if (_api.PollService(service) == BleApi::ScanStatus::FINISHED) {
            co_await Delay(500ms);
            break;
        }
        const std::string uuid = WithoutOuterBraces(Utf16::Read(service.uuid));
        co_await NextFrame();
        if (Contains(knownServices, uuid)) continue;
        QueueDiscovery("DiscoveredService~" + id + "~" + uuid);
        knownServices.push_back(uuid);
        Logger().Trace("Service discovered: " + uuid);
    }
    // This loop spans many frames, and knownServices must not grow during it, as an insertion
    // could invalidate the iteration.
    for (const std::string& service : knownServices) {
        if (ConnectCancelled()) co_return;
        if (service.empty()) continue;
        // Every service found has been announced by now, but characteristics are looked up only
        // for the listed ones. The comparison is by exact text, letter case included.
        if (!Contains(Kavu::GattServices::RelevantServiceUuids, service)) {
            Logger().Trace("Ignoring service " + service);
            continue;
        }
        Logger().Trace("Scanning service " + service);
        _api.ScanCharacteristics(wideId.c_str(), Braced(service).c_str());
        for (;;) {
            BleApi::Characteristic found{};
            if (_api.PollCharacteristic(found) == BleApi::ScanStatus::FINISHED) break;
            co_await NextFrame();
            const std::string characteristic = WithoutOuterBraces(Utf16::Read(found.uuid));
            // The key joins both UUIDs, so the same characteristic under two services counts
            // twice: "c" under "a" and "b" gives "ac" and "bc".
            if (Contains(knownCharacs, service + characteristic)) continue;
            QueueDiscovery("DiscoveredCharacteristics~" + id + "~" + service + "~" + characteristic);
            knownCharacs.push_back(service + characteristic);
            Logger().Trace("Charac discovered: " + characteristic + " " + Utf16::Read(found.userDescription));
        }
    }
}

Coroutine BluetoothLEW32::DeliverMessages(BluetoothDeviceScript& receiver) {
    for (;;) {
        // Waiting first means that messages queued during Initialize reach the receiver on a later
        // frame and not inside that call.
        co_await NextFrame();
        receiver.DrainQueuedMessages();
    }
}

void BluetoothLEW32::SendMessages() {
    // Held to the end of the method, so that the receiver cannot go away while its queue is being
    // filled.
    const VersionedMutex::ReadLock receiverLock(Gatt::ReceiverMutex());
    BluetoothDeviceScript* receiver = Gatt::bluetoothDeviceScript();
    // The receiver registered with Gatt must still be the one given to Initialize; otherwise the
    // messages are not passed on.
    if (!receiver || receiver != _bluetoothDeviceScript.load()) return;
    std::lock_guard queueLock(receiver->QueueMutex());
    std::lock_guard discoveryLock(_discoveryMutex);
    // Kept: every later connection sends them again before its own.
    receiver->MessagesToProcess.insert(receiver->MessagesToProcess.end(), DiscoveryMessages.begin(),
                                       DiscoveryMessages.end());
}

// Also reached from timer threads. Callers release _stateMutex first, so it is not held while the
// receiver's locks are taken. A message without a matching receiver is dropped, not kept for the
// next one.
void BluetoothLEW32::Queue(std::string message) {
    const VersionedMutex::ReadLock receiverLock(Gatt::ReceiverMutex());
    BluetoothDeviceScript* receiver = Gatt::bluetoothDeviceScript();
    if (!receiver || receiver != _bluetoothDeviceScript.load()) return;
    std::lock_guard queueLock(receiver->QueueMutex());
    receiver->MessagesToProcess.push_back(std::move(message));
}

void BluetoothLEW32::QueueDiscovery(std::string message) {
    std::lock_guard lock(_discoveryMutex);
    // Sent again with every later connection anyway: holding it twice would only grow the queue with
    // each reconnection.
    if (Contains(DiscoveryMessages, message)) return;
    DiscoveryMessages.push_back(std::move(message));
}
