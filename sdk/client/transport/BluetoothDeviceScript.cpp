#include "sdk/client/transport/BluetoothDeviceScript.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLog.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/Gatt.h"
#include "sdk/client/transport/GattImpl.h"
#include "util/Base64.h"

namespace {

constexpr std::string_view deviceInitializedString = "Initialized";
constexpr std::string_view deviceLog = "Log";
constexpr std::string_view deviceDeInitializedString = "DeInitialized";
constexpr std::string_view deviceErrorString = "Error";
constexpr std::string_view deviceDiscoveredPeripheral = "DiscoveredPeripheral";
constexpr std::string_view deviceRetrievedConnectedPeripheral = "RetrievedConnectedPeripheral";
constexpr std::string_view deviceConnectedPeripheral = "ConnectedPeripheral";
constexpr std::string_view deviceDisconnectedPeripheral = "DisconnectedPeripheral";
constexpr std::string_view deviceDiscoveredService = "DiscoveredService";
constexpr std::string_view deviceDiscoveredCharacteristic = "DiscoveredCharacteristic";
constexpr std::string_view deviceDidWriteCharacteristic = "DidWriteCharacteristic";
constexpr std::string_view deviceDidUpdateNotificationStateForCharacteristic =
    "DidUpdateNotificationStateForCharacteristic";
constexpr std::string_view deviceDidUpdateValueForCharacteristic = "DidUpdateValueForCharacteristic";
constexpr std::string_view deviceRequestMtu = "MtuChanged";

enum class Kind {
    Initialized,
    Log,
    DeInitialized,
    Error,
    DiscoveredPeripheral,
    RetrievedConnectedPeripheral,
    ConnectedPeripheral,
    DisconnectedPeripheral,
    DiscoveredService,
    DiscoveredCharacteristic,
    DidWriteCharacteristic,
    DidUpdateNotificationStateForCharacteristic,
    DidUpdateValueForCharacteristic,
    MtuChanged,
};

constexpr std::size_t kAllFields = std::numeric_limits<std::size_t>::max();
// The most fields any kind reads but the one that reads them all: so many are split off on the stack.
constexpr std::size_t kMostFieldsRead = 4;

struct KindRow {
    std::string_view prefix;
    Kind kind;
    std::size_t minimumFields;
    std::size_t fieldsRead;  // at most: the split stops there
};

// Tested in this order; the first whose name starts the message wins.
constexpr std::array<KindRow, 14> kKinds{{
    {deviceInitializedString, Kind::Initialized, 1, 1},
    {deviceLog, Kind::Log, 2, 2},
    {deviceDeInitializedString, Kind::DeInitialized, 1, 1},
    {deviceErrorString, Kind::Error, 1, 2},
    // A name may hold the separator: it is read from the fields fixed at either end.
    {deviceDiscoveredPeripheral, Kind::DiscoveredPeripheral, 3, kAllFields},
    {deviceRetrievedConnectedPeripheral, Kind::RetrievedConnectedPeripheral, 3, 3},
    {deviceConnectedPeripheral, Kind::ConnectedPeripheral, 2, 2},
    {deviceDisconnectedPeripheral, Kind::DisconnectedPeripheral, 2, 2},
    {deviceDiscoveredService, Kind::DiscoveredService, 3, 3},
    {deviceDiscoveredCharacteristic, Kind::DiscoveredCharacteristic, 4, 4},
    {deviceDidWriteCharacteristic, Kind::DidWriteCharacteristic, 2, 2},
    {deviceDidUpdateNotificationStateForCharacteristic, Kind::DidUpdateNotificationStateForCharacteristic, 3,
     3},
    {deviceDidUpdateValueForCharacteristic, Kind::DidUpdateValueForCharacteristic, 4, 4},
    {deviceRequestMtu, Kind::MtuChanged, 3, 3},
}};

static_assert(std::ranges::all_of(kKinds, [](const KindRow& row) {
    return (row.fieldsRead <= kMostFieldsRead || row.fieldsRead == kAllFields) &&
           row.prefix.find('~') == std::string_view::npos;  // no separator within a name
}));

// Whether a row may be tested before the rows above it without changing the winner: no earlier name is a
// prefix of its name or has its name as a prefix, so no message can start with both.
constexpr bool TestableFirst(std::size_t row) {
    for (std::size_t above = 0; above < row; ++above)
        if (kKinds[row].prefix.starts_with(kKinds[above].prefix) ||
            kKinds[above].prefix.starts_with(kKinds[row].prefix))
            return false;
    return true;
}

// The watch's stream makes nearly every message a value; it is tested first.
constexpr std::size_t kValueRow = 12;
static_assert(kKinds[kValueRow].kind == Kind::DidUpdateValueForCharacteristic && TestableFirst(kValueRow));

const KindRow* KindOf(std::string_view message) {
    if (message.starts_with(kKinds[kValueRow].prefix)) return &kKinds[kValueRow];
    const auto row =
        std::ranges::find_if(kKinds, [&](const KindRow& r) { return message.starts_with(r.prefix); });
    return row == kKinds.end() ? nullptr : &*row;
}

// Every "~" separates two fields; empty fields count. Fills fields from the front and stops once they are
// full: the last one's end is found all the same, the fields after it are not. Answers how many it filled.
// The first separator is looked for from the byte at firstSearched on (the end of the kind's name).
std::size_t Split(std::string_view message, std::size_t firstSearched, std::span<std::string_view> fields) {
    const char* start = message.data();
    const char* const end = start + message.size();
    const char* searched = start + firstSearched;
    for (std::size_t filled = 0; filled < fields.size(); ++filled) {
        // A kind's name is mostly followed by its first separator at once.
        const auto* separator = searched != end && *searched == '~'
                                    ? searched
                                    : static_cast<const char*>(std::memchr(searched, '~', end - searched));
        fields[filled] = std::string_view(start, (separator ? separator : end) - start);
        if (!separator) return filled + 1;
        start = searched = separator + 1;
    }
    return fields.size();
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FieldDump(std::span<const std::string_view> fields) {
    std::string dump;
    for (const std::string_view field : fields) {
        dump += "| ";
        dump += field;
    }
    return dump;
}

std::string HexDump(Bytes bytes) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string dump;
    dump.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        dump += digits[byte >> 4];
        dump += digits[byte & 0x0F];
    }
    return dump;
}

// Reads under the receiver lock; a read does not count as a change of the stored callbacks.
template <class... Args>
SharedCallback<Args...> Take(const SharedCallback<Args...>& field) {
    const VersionedMutex::ReadLock lock(Gatt::ReceiverMutex());
    return field;
}

template <class... Args>
SharedCallback<Args...> Take(const CallbacksByAddress<Args...>& map, std::string_view address,
                             std::string_view characteristic) {
    const VersionedMutex::ReadLock lock(Gatt::ReceiverMutex());
    return FindCallback(map, address, characteristic);
}

}  // namespace

BluetoothDeviceScript::BluetoothDeviceScript() = default;

BluetoothDeviceScript::~BluetoothDeviceScript() {
    // A receiver that never woke gets no OnDestroy.
    Gatt::ForgetReceiver(*this);
}

Gatt& BluetoothDeviceScript::BLE() {
    return GattImpl::Instance();
}

Kavu::KavuLogger& BluetoothDeviceScript::Logger() {
    static Kavu::KavuLogger logger("BluetoothDeviceScript");
    return logger;
}

void BluetoothDeviceScript::OnBluetoothMessage(std::optional<std::string_view> message) {
    if (!message) return;
    // Last to go: a "DeInitialized" destroys this receiver only once the message has been handled.
    const Engine::HandlingScope handling(Object().GetEngine());
    const KindRow* row = KindOf(*message);
    // The verbose line shows every field; otherwise only those the kind reads are split off.
    const bool verbose = Logger().IsEnabledFor(Kavu::LogLevel::Verbose);
    if (verbose || (row && row->fieldsRead == kAllFields)) {
        std::vector<std::string_view> fields = std::move(_fields);
        fields.resize(1 + static_cast<std::size_t>(std::ranges::count(*message, '~')));
        Split(*message, 0, fields);
        if (verbose) Logger().Verbose(FieldDump(fields));
        if (row) Dispatch(static_cast<std::size_t>(row - kKinds.data()), fields);
        _fields = std::move(fields);
        return;
    }
    if (!row) return;
    if (row == &kKinds[kValueRow]) {
        OnValueMessage(*message);
        return;
    }
    std::array<std::string_view, kMostFieldsRead> fields;
    const std::size_t count = Split(*message, row->prefix.size(), std::span(fields).first(row->fieldsRead));
    Dispatch(static_cast<std::size_t>(row - kKinds.data()), std::span(fields).first(count));
}

void BluetoothDeviceScript::Dispatch(std::size_t kind, std::span<const std::string_view> fields) {
    const KindRow* row = &kKinds[kind];
    if (fields.size() < row->minimumFields) return;
    switch (row->kind) {
        case Kind::Initialized:
            Call(Take(InitializedAction));
            break;
        case Kind::Log:
            Logger().Debug(fields[1]);
            break;
        case Kind::DeInitialized: {
            const auto action = Take(DeinitializedAction);
            BLE().DestroyReceiver();
            Call(action);
            break;
        }
        case Kind::Error:
            Call(Take(ErrorAction), fields.size() > 1 ? fields[1] : std::string_view());
            break;
        case Kind::DiscoveredPeripheral:
            OnDiscoveredPeripheral(fields);
            break;
        case Kind::RetrievedConnectedPeripheral: {
            SharedCallback<std::string_view, std::string_view> action;
            {
                std::lock_guard lock(Gatt::ReceiverMutex());
                DiscoveredDeviceList.emplace_back(fields[1]);
                action = RetrievedConnectedPeripheralAction;
            }
            Call(action, fields[1], fields[2]);
            break;
        }
        case Kind::ConnectedPeripheral:
            Call(Take(ConnectedPeripheralAction), fields[1]);
            break;
        case Kind::DisconnectedPeripheral:
            Call(Take(ConnectedDisconnectPeripheralAction), fields[1]);
            Call(Take(DisconnectedPeripheralAction), fields[1]);
            break;
        case Kind::DiscoveredService:
            Call(Take(DiscoveredServiceAction), fields[1], fields[2]);
            break;
        case Kind::DiscoveredCharacteristic:
            Call(Take(DiscoveredCharacteristicAction), fields[1], fields[2], fields[3]);
            break;
        case Kind::DidWriteCharacteristic:
            Call(Take(DidWriteCharacteristicAction), fields[1]);
            break;
        case Kind::DidUpdateNotificationStateForCharacteristic:
            Call(Take(DidUpdateNotificationStateForCharacteristicAction, fields[1], fields[2]), fields[2]);
            Call(Take(DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction, fields[1],
                      fields[2]),
                 fields[1], fields[2]);
            break;
        case Kind::DidUpdateValueForCharacteristic:
            OnBluetoothData(fields[1], fields[2], fields[3]);
            break;
        case Kind::MtuChanged: {
            const auto action = Take(RequestMtuAction);
            if (const std::optional<int> mtu = ParseInt(fields[2])) Call(action, fields[1], *mtu);
            break;
        }
    }
}

void BluetoothDeviceScript::OnDiscoveredPeripheral(std::span<const std::string_view> fields) {
    const std::string_view address = fields[1];
    // The RSSI and the advertisement are the last two fields, so a name that holds the separator spans
    // every field between the address and them.
    const std::string_view lastOfName = fields.size() >= 5 ? fields[fields.size() - 3] : fields[2];
    const std::string_view name(
        fields[2].data(), static_cast<std::size_t>(lastOfName.data() + lastOfName.size() - fields[2].data()));
    std::string entry = std::string(address) + "|" + std::string(name);
    SharedCallback<std::string_view, std::string_view> discovered;
    {
        std::lock_guard lock(Gatt::ReceiverMutex());
        if (std::ranges::find(DiscoveredDeviceList, entry) == DiscoveredDeviceList.end()) {
            DiscoveredDeviceList.push_back(std::move(entry));
            discovered = DiscoveredPeripheralAction;
        }
    }
    Call(discovered, address, name);

    if (fields.size() < 5) return;
    const auto advertised = Take(DiscoveredPeripheralWithAdvertisingInfoAction);
    if (!advertised) return;
    std::vector<std::uint8_t> bytes = std::move(_bytes);
    Kavu::Util::Base64::Decode(fields.back(), bytes);  // text that does not decode leaves no bytes
    Call(advertised, address, name, ParseInt(fields[fields.size() - 2]).value_or(0), Bytes(bytes));
    _bytes = std::move(bytes);
}

void BluetoothDeviceScript::OnBluetoothData(std::string_view deviceAddress, std::string_view characteristic,
                                            std::optional<std::string_view> base64Data) {
    if (base64Data) DeliverValue(deviceAddress, characteristic, *base64Data, false);
}

void BluetoothDeviceScript::OnValueMessage(std::string_view message) {
    std::array<std::string_view, 3> fields;  // the kind, the address and the characteristic
    if (Split(message, kKinds[kValueRow].prefix.size(), fields) < fields.size()) return;
    const std::size_t payload =
        static_cast<std::size_t>(fields[2].data() - message.data()) + fields[2].size() + 1;
    if (payload > message.size()) return;  // no fourth field
    DeliverValue(fields[1], fields[2], message.substr(payload), true);
}

void BluetoothDeviceScript::DeliverValue(std::string_view deviceAddress, std::string_view characteristic,
                                         std::string_view base64Data, bool restOfMessage) {
    std::vector<std::uint8_t> bytes = std::move(_bytes);
    // Lent to this message; one delivered from inside its callbacks gets a route of its own.
    std::unique_ptr<ValueRoute> route = _route ? std::move(_route) : std::make_unique<ValueRoute>();
    bool decoded = Kavu::Util::Base64::Decode(base64Data, bytes);
    // The alphabet has no separator, so a payload followed by more fields never decodes whole: only then
    // is it cut at the separator.
    if (!decoded && restOfMessage) {
        const std::size_t separator = base64Data.find('~');
        if (separator != std::string_view::npos)
            decoded = Kavu::Util::Base64::Decode(base64Data.substr(0, separator), bytes);
    }
    if (decoded && !bytes.empty()) {
        if (Logger().IsEnabledFor(Kavu::LogLevel::Verbose)) {
            Logger().Verbose("Device: " + std::string(deviceAddress) +
                             " Characteristic Received: " + std::string(characteristic));
            Logger().Verbose(HexDump(bytes));
        }
        auto& lock = Gatt::ReceiverMutex();
        const auto resolve = [&]() -> const ValueRoute::Callbacks& {
            return route->Resolve(lock, DidUpdateCharacteristicValueAction,
                                  DidUpdateCharacteristicValueWithDeviceAddressAction, deviceAddress,
                                  characteristic);
        };
        const ValueRoute::Callbacks& callbacks = resolve();
        if (callbacks.plain) {
            Call(callbacks.plain, route->Key(), Bytes(bytes));
            resolve();  // it may have stored other callbacks, which callbacks then holds
        }
        Call(callbacks.addressed, deviceAddress, route->Key(), Bytes(bytes));
        route->ForgetIfStale(lock);
    }
    _bytes = std::move(bytes);
    _route = std::move(route);
}

void BluetoothDeviceScript::Update() {
    // Lets go of callbacks replaced from other threads since the last message.
    if (_route) _route->ForgetIfStale(Gatt::ReceiverMutex());
}

void BluetoothDeviceScript::OnBluetoothData(std::optional<std::string_view> base64Data) {
    OnBluetoothData({}, {}, base64Data);
}

void BluetoothDeviceScript::DrainQueuedMessages() {
    const Engine::HandlingScope handling(Object().GetEngine());
    std::deque<std::string> messages;
    {
        std::lock_guard lock(_queueMutex);
        messages.swap(MessagesToProcess);
    }
    for (const std::string& message : messages) {
        if (Object().IsDestroyRequested()) return;
        EngineLog::Guard([&] { OnBluetoothMessage(message); });
    }
}

void BluetoothDeviceScript::OnDestroy() {
    Gatt::ForgetReceiver(*this);
}

void BluetoothDeviceScript::OnApplicationQuit() {
    if (!Application::IsEditor()) return;
    BLE().DeInitialize([] { Logger().Debug("Deinitialize complete"); });
}

bool BluetoothDeviceScript::OnMessage(std::string_view method, std::optional<std::string_view> argument) {
    if (method == "OnBluetoothMessage") {
        OnBluetoothMessage(argument);
        return true;
    }
    if (method == "OnBluetoothData") {
        OnBluetoothData(argument);
        return true;
    }
    return false;
}
