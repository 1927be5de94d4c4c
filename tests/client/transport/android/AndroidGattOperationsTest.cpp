/*
 * Runs AndroidGatt operations from one table and checks two effects: the callbacks stored in the
 * receiver and the calls recorded by the plugin. The table drives the device test and, without its
 * DeInitialize row, the editor test, where a row either acts as on the device or has no effect.
 * Separate tests follow the characteristic callbacks, first the UUID form under which they are
 * stored, then the way back from a plugin message to the subscriber. That key joins the two
 * directions, so a subscription made with one spelling of a UUID must be found by an answer that
 * uses another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/Application.h"
#include "tests/client/transport/android/AndroidGattFixture.h"

namespace {

using Args = std::vector<JavaValue>;

const std::string kWatchService = "F9D60370-5325-4C64-B874-A68C7C555BAD";
const std::string kHeartRate = "180D";
// The mixed case differs from kOutputKey, so rows using it show that the plugin receives the UUID
// as passed while the maps hold the lower-case form.
const std::string kOutput = "F9D60371-5325-4c64-B874-A68C7C555BAD";

// What the operation does inside the editor; OwnTest: something of its own, tested apart.
enum class InEditor { Same, ReturnsAtOnce, OwnTest };

// One row of the table. The stored predicate must be false before run is called: the editor test
// expects false for rows that return at once, and on the device a predicate that was already true
// would prove nothing.
struct OperationCase {
    const char* label;
    std::function<void(AndroidGatt&)> run;
    std::vector<PluginCall> calls;
    // Whether the receiver holds what the operation stores; null for operations that store nothing.
    std::function<bool(const BluetoothDeviceScript&)> stored;
    InEditor inEditor;
};

void PrintTo(const OperationCase& c, std::ostream* os) {
    *os << c.label;
}

// True only if the device and then the key are present and the callback is not null. The null
// check matters because a subscription can leave an entry whose callback is empty, and that must
// not count as stored.
template <class Map>
bool IsSet(const Map& map, const std::string& address, const std::string& key) {
    const auto device = map.find(address);
    if (device == map.end()) return false;
    const auto entry = device->second.find(key);
    return entry != device->second.end() && entry->second != nullptr;
}

// These callbacks do nothing but are not null, which is all the stored predicates look for.
// Passing {} in their place would make those checks fail.
const auto kAddress = [](std::string_view) {};
const auto kAddressName = [](std::string_view, std::string_view) {};
const auto kTriple = [](std::string_view, std::string_view, std::string_view) {};
const auto kValue = [](std::string_view, Bytes) {};
const auto kAddressValue = [](std::string_view, std::string_view, Bytes) {};
const auto kAdvertisement = [](std::string_view, std::string_view, int, Bytes) {};
const std::string kOutputKey = "f9d60371-5325-4c64-b874-a68c7c555bad";

// Plugin arguments are compared by value and order, and enums arrive as integers: LowLatency as 2,
// Balanced as 1. A new row needs a label that is unique and made of letters, digits or
// underscores, since it becomes part of the test name.
const OperationCase kOperations[] = {
    {"Initialize",
     [](AndroidGatt& g) {
         // The flags are the reverse of those Initialized() passes, so the expected call cannot be
         // mistaken for the one made during setup.
         g.Initialize(
             false, true, [] {}, kAddress);
     },
     {{"androidBluetoothInitialize", Args{false, true}}},
     [](const BluetoothDeviceScript& r) { return r.InitializedAction && r.ErrorAction; },
     InEditor::Same},
    {"DeInitialize",
     [](AndroidGatt& g) { g.DeInitialize([] {}); },
     {{"androidBluetoothDeInitialize", Args{}}},
     [](const BluetoothDeviceScript& r) { return r.DeinitializedAction != nullptr; },
     InEditor::OwnTest},
    {"BluetoothEnable",
     [](AndroidGatt& g) { g.BluetoothEnable(true); },
     {{"androidBluetoothEnable", Args{true}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"BluetoothScanMode",
     [](AndroidGatt& g) { g.BluetoothScanMode(Gatt::ScanMode::LowLatency); },
     {{"androidBluetoothScanMode", Args{2}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"BluetoothConnectionPriority",
     [](AndroidGatt& g) { g.BluetoothConnectionPriority(Gatt::ConnectionPriority::Balanced); },
     {{"androidBluetoothConnectionPriority", Args{1}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"PauseMessages",
     [](AndroidGatt& g) { g.PauseMessages(false); },
     {{"androidBluetoothPause", Args{false}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"RequestMtu",
     [](AndroidGatt& g) { g.RequestMtu("AA:BB", 512, [](std::string_view, int) {}); },
     {{"androidBluetoothRequestMtu", Args{std::string("AA:BB"), 512}}},
     [](const BluetoothDeviceScript& r) { return r.RequestMtuAction != nullptr; },
     InEditor::Same},
    {"ScanWithoutServices",
     [](AndroidGatt& g) {
         // Of the two flags only the first reaches the plugin, followed by the number: false,
         // true, 255 is recorded as false, 255. With no services the first argument is an empty
         // string.
         g.ScanForPeripheralsWithServices({}, kAddressName, kAdvertisement, false, true, 255);
     },
     {{"androidBluetoothScanForPeripheralsWithServices", Args{std::string(), false, 255}}},
     [](const BluetoothDeviceScript& r) {
         // Run() has put a device in the list, so the list is empty only if starting a scan clears
         // it.
         return r.DiscoveredPeripheralAction && r.DiscoveredPeripheralWithAdvertisingInfoAction &&
                r.DiscoveredDeviceList.empty();
     },
     InEditor::Same},
    {"ScanWithOneService",
     [](AndroidGatt& g) {
         const std::string services[] = {kWatchService};
         g.ScanForPeripheralsWithServices(services, kAddressName, kAdvertisement, true, false, 0);
     },
     {{"androidBluetoothScanForPeripheralsWithServices", Args{kWatchService, true, 0}}},
     [](const BluetoothDeviceScript& r) {
         return r.DiscoveredPeripheralAction && r.DiscoveredDeviceList.empty();
     },
     InEditor::Same},
    {"ScanWithTwoServices",
     [](AndroidGatt& g) {
         // Several services travel as one string, joined by "|" in the order given and with their
         // letter case unchanged.
         const std::string services[] = {kWatchService, kHeartRate};
         g.ScanForPeripheralsWithServices(services, kAddressName, kAdvertisement, false, false, 255);
     },
     {{"androidBluetoothScanForPeripheralsWithServices", Args{kWatchService + "|" + kHeartRate, false, 255}}},
     [](const BluetoothDeviceScript& r) {
         return r.DiscoveredPeripheralAction && r.DiscoveredDeviceList.empty();
     },
     InEditor::Same},
    {"RetrieveListOfPeripheralsWithServices",
     [](AndroidGatt& g) {
         const std::string services[] = {kWatchService, kHeartRate};
         g.RetrieveListOfPeripheralsWithServices(services, kAddressName);
     },
     {{"androidBluetoothRetrieveListOfPeripheralsWithServices", Args{kWatchService + "|" + kHeartRate}}},
     [](const BluetoothDeviceScript& r) {
         // Retrieving uses the same device list as scanning and clears it too. In the editor the
         // operation returns first, so the old entry stays and the predicate is false.
         return r.RetrievedConnectedPeripheralAction && r.DiscoveredDeviceList.empty();
     },
     InEditor::ReturnsAtOnce},
    {"StopScan",
     [](AndroidGatt& g) { g.StopScan(); },
     {{"androidBluetoothStopScan", Args{}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"DisconnectAll",
     [](AndroidGatt& g) { g.DisconnectAll(); },
     {{"androidBluetoothDisconnectAll", Args{}}},
     nullptr,
     InEditor::ReturnsAtOnce},
    {"ConnectToPeripheral",
     [](AndroidGatt& g) { g.ConnectToPeripheral("AA:BB", kAddress, kAddressName, kTriple, kAddress); },
     {{"androidBluetoothConnectToPeripheral", Args{std::string("AA:BB")}}},
     [](const BluetoothDeviceScript& r) {
         // The disconnect callback given on connecting has its own field.
         // DisconnectedPeripheralAction, which DisconnectPeripheral fills, must be empty after a
         // connect.
         return r.ConnectedPeripheralAction && r.DiscoveredServiceAction &&
                r.DiscoveredCharacteristicAction && r.ConnectedDisconnectPeripheralAction &&
                !r.DisconnectedPeripheralAction;
     },
     InEditor::Same},
    {"DisconnectPeripheral",
     [](AndroidGatt& g) { g.DisconnectPeripheral("AA:BB", kAddress); },
     {{"androidBluetoothDisconnectPeripheral", Args{std::string("AA:BB")}}},
     [](const BluetoothDeviceScript& r) {
         // The mirror of the connect row: only the callback of this explicit disconnect may be
         // set, not the one that belongs to a connection.
         return r.DisconnectedPeripheralAction && !r.ConnectedDisconnectPeripheralAction;
     },
     InEditor::Same},
    {"ReadCharacteristic",
     [](AndroidGatt& g) { g.ReadCharacteristic("AA:BB", kWatchService, kOutput, kValue); },
     {{"androidReadCharacteristic", Args{std::string("AA:BB"), kWatchService, kOutput}}},
     [](const BluetoothDeviceScript& r) {
         return IsSet(r.DidUpdateCharacteristicValueAction, "AA:BB", kOutputKey);
     },
     InEditor::ReturnsAtOnce},
    {"WriteCharacteristic",
     [](AndroidGatt& g) {
         // The 0 in the middle would cut the data short if it were treated as a C string, and 255
         // needs the bytes to stay unsigned. The length 3 is passed as an argument of its own as
         // well.
         const std::uint8_t data[] = {8, 0, 255};
         g.WriteCharacteristic("AA:BB", kWatchService, kOutput, data, 3, false, kAddress);
     },
     {{"androidWriteCharacteristic",
       Args{std::string("AA:BB"), kWatchService, kOutput, std::vector<std::uint8_t>{8, 0, 255}, 3, false}}},
     [](const BluetoothDeviceScript& r) { return r.DidWriteCharacteristicAction != nullptr; },
     InEditor::Same},
    {"SubscribeCharacteristic",
     [](AndroidGatt& g) { g.SubscribeCharacteristic("AA:BB", kWatchService, kOutput, kAddress, kValue); },
     {{"androidSubscribeCharacteristic", Args{std::string("AA:BB"), kWatchService, kOutput}}},
     [](const BluetoothDeviceScript& r) {
         // One subscription fills two maps under the same device and key: one callback for the
         // notification state, one for the values.
         return IsSet(r.DidUpdateNotificationStateForCharacteristicAction, "AA:BB", kOutputKey) &&
                IsSet(r.DidUpdateCharacteristicValueAction, "AA:BB", kOutputKey);
     },
     InEditor::ReturnsAtOnce},
    {"SubscribeCharacteristicWithDeviceAddress",
     [](AndroidGatt& g) {
         // The plugin call equals that of the plain subscription; the difference lies only in
         // which receiver maps hold the callbacks.
         g.SubscribeCharacteristicWithDeviceAddress("AA:BB", kWatchService, kOutput, kAddressName,
                                                    kAddressValue);
     },
     {{"androidSubscribeCharacteristic", Args{std::string("AA:BB"), kWatchService, kOutput}}},
     [](const BluetoothDeviceScript& r) {
         return IsSet(r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction, "AA:BB",
                      kOutputKey) &&
                IsSet(r.DidUpdateCharacteristicValueWithDeviceAddressAction, "AA:BB", kOutputKey);
     },
     InEditor::Same},
    {"UnSubscribeCharacteristic",
     [](AndroidGatt& g) { g.UnSubscribeCharacteristic("AA:BB", kWatchService, kOutput, kAddress); },
     {{"androidUnsubscribeCharacteristic", Args{std::string("AA:BB"), kWatchService, kOutput}}},
     [](const BluetoothDeviceScript& r) {
         // Unsubscribing keeps its callback in the same notification-state map as a plain
         // subscription, so both use one slot for a device and characteristic.
         return IsSet(r.DidUpdateNotificationStateForCharacteristicAction, "AA:BB", kOutputKey);
     },
     InEditor::ReturnsAtOnce},
    {"Log", [](AndroidGatt& g) { g.Log("hello"); }, {}, nullptr, InEditor::Same},
};

class AndroidGattOperationsTest : public AndroidGattFixture,
                                  public ::testing::WithParamInterface<OperationCase> {
protected:
    // Runs the operation on a receiver that still lists a device from an earlier scan.
    BluetoothDeviceScript& Run() {
        BluetoothDeviceScript& receiver = Initialized();
        {
            std::lock_guard lock(Gatt::ReceiverMutex());
            // A leftover entry gives the scan and retrieve rows something to clear; with an empty
            // list their check would pass without any clearing.
            receiver.DiscoveredDeviceList.push_back("X|W");
            // Initialized() has already stored this callback. Without the reset, the Initialize
            // row would find it set even if the operation stored nothing.
            receiver.InitializedAction = nullptr;
        }
        // The inner scope above has ended, so the operation is not started with the receiver mutex
        // held by the test.
        GetParam().run(gatt);
        return receiver;
    }

    // Holds the receiver mutex around the predicate, so the predicates in the table read the
    // fields without locking. Call it only for rows that have a predicate.
    static bool Stored(const BluetoothDeviceScript& receiver) {
        std::lock_guard lock(Gatt::ReceiverMutex());
        return GetParam().stored(receiver);
    }
};

TEST_P(AndroidGattOperationsTest, OnTheDeviceStoresTheCallbacksThenCallsThePlugin) {
    // The reference is still valid for the DeInitialize row, since on the device the receiver
    // stays until the plugin answers and no answer is sent here.
    const BluetoothDeviceScript& receiver = Run();
    EXPECT_EQ(plugin.Operations(), GetParam().calls);
    // Rows that store nothing hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (GetParam().stored) {
        EXPECT_TRUE(Stored(receiver));
    }
}

// A suite of its own, because a TEST_P added to the base suite would run for its whole table,
// including the row that the editor test cannot take.
class AndroidGattEditorOperationsTest : public AndroidGattOperationsTest {};

TEST_P(AndroidGattEditorOperationsTest, InTheEditorEitherBehavesTheSameOrReturnsAtOnce) {
    Application::SetIsEditor(true);
    const BluetoothDeviceScript& receiver = Run();
    const bool same = GetParam().inEditor == InEditor::Same;
    // A row that returns at once must leave no call at all, so it is compared with an empty list.
    EXPECT_EQ(plugin.Operations(), same ? GetParam().calls : std::vector<PluginCall>{});
    if (GetParam().stored) {
        // Checks both directions: the callbacks are there for Same rows, and for the others the
        // predicate must still be false, so nothing may be stored before the early return.
        EXPECT_EQ(Stored(receiver), same);
    }
}

// Leaves out the OwnTest row, DeInitialize. In the editor it destroys the receiver at once, so the
// reference returned by Run() would dangle by the time the test reads it. AndroidGattEditorTest
// covers that case.
std::vector<OperationCase> EditorCases() {
    std::vector<OperationCase> cases;
    for (const OperationCase& c : kOperations)
        if (c.inEditor != InEditor::OwnTest) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Operations, AndroidGattOperationsTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.label); });
INSTANTIATE_TEST_SUITE_P(Operations, AndroidGattEditorOperationsTest, ::testing::ValuesIn(EditorCases()),
                         [](const auto& info) { return std::string(info.param.label); });

struct KeyCase {
    const char* characteristic;
    const char* key;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.characteristic;
}

class AndroidGattKeyTest : public AndroidGattFixture, public ::testing::WithParamInterface<KeyCase> {};

// What a characteristic map holds for one device: each key, and whether its callback is set.
template <class Map>
std::vector<std::pair<std::string, bool>> Entries(const Map& map, const std::string& address) {
    // Stays empty when the device is missing, so comparing with an empty Entry means that no
    // callback slot was made for it.
    std::vector<std::pair<std::string, bool>> entries;
    if (const auto device = map.find(address); device != map.end())
        for (const auto& [key, callback] : device->second) entries.emplace_back(key, callback != nullptr);
    return entries;
}

TEST_P(AndroidGattKeyTest, CharacteristicMapsAreKeyedByTheLowerCaseFullUuid) {
    const std::string characteristic = GetParam().characteristic;
    const std::string key = GetParam().key;
    const BluetoothDeviceScript& r = Initialized();
    // The four operations use different device addresses, so what each one leaves behind can be
    // told apart in maps that several of them share.
    gatt.ReadCharacteristic("R", kWatchService, characteristic, kValue);
    gatt.SubscribeCharacteristic("S", kWatchService, characteristic, kAddress, kValue);
    gatt.SubscribeCharacteristicWithDeviceAddress("A", kWatchService, characteristic, kAddressName,
                                                  kAddressValue);
    gatt.UnSubscribeCharacteristic("U", kWatchService, characteristic, kAddress);

    using Entry = std::vector<std::pair<std::string, bool>>;
    // Held to the end of the test because the checks below read the receiver's maps directly, and
    // Entries() takes no lock.
    std::lock_guard lock(Gatt::ReceiverMutex());
    EXPECT_EQ(Entries(r.DidUpdateCharacteristicValueAction, "R"), (Entry{{key, true}}));

    EXPECT_EQ(Entries(r.DidUpdateNotificationStateForCharacteristicAction, "S"), (Entry{{key, true}}));
    EXPECT_EQ(Entries(r.DidUpdateCharacteristicValueAction, "S"), (Entry{{key, true}}));

    // Subscribing with the device address fills the maps whose callbacks also receive the address.
    EXPECT_EQ(Entries(r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction, "A"),
              (Entry{{key, true}}));
    // The plain notification map gets the key as well, but with an empty callback, so no plain
    // callback stays set for this characteristic.
    EXPECT_EQ(Entries(r.DidUpdateNotificationStateForCharacteristicAction, "A"), (Entry{{key, false}}));
    EXPECT_EQ(Entries(r.DidUpdateCharacteristicValueWithDeviceAddressAction, "A"), (Entry{{key, true}}));
    // The plain value map is left alone: not even an empty entry may appear.
    EXPECT_EQ(Entries(r.DidUpdateCharacteristicValueAction, "A"), Entry{});

    // Unsubscribing does the reverse of the subscription above: the slot with the device address
    // is emptied and the plain one holds the new callback.
    EXPECT_EQ(Entries(r.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction, "U"),
              (Entry{{key, false}}));
    EXPECT_EQ(Entries(r.DidUpdateNotificationStateForCharacteristicAction, "U"), (Entry{{key, true}}));
}

// Four characters are a short UUID and are put into the Bluetooth base UUID: "2A37" becomes
// "00002a37-0000-1000-8000-00805f9b34fb". Any other length here is only lower-cased, as "2A37F"
// with its five characters shows. There is no name generator, since the hyphens in the UUIDs are
// not allowed in test names; the cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(
    Keys, AndroidGattKeyTest,
    ::testing::Values(KeyCase{"F9D60371-5325-4C64-B874-A68C7C555BAD", "f9d60371-5325-4c64-b874-a68c7c555bad"},
                      KeyCase{"f9d60371-5325-4c64-b874-a68c7c555bad", "f9d60371-5325-4c64-b874-a68c7c555bad"},
                      KeyCase{"2a37", "00002a37-0000-1000-8000-00805f9b34fb"},
                      KeyCase{"2A37", "00002a37-0000-1000-8000-00805f9b34fb"}, KeyCase{"2A37F", "2a37f"}));

class AndroidGattAnswerTest : public AndroidGattFixture {};

// The plugin answers with the characteristic in the key form; both answers reach the subscriber.
TEST_F(AndroidGattAnswerTest, SubscriptionWithDeviceAddressReceivesThePluginsAnswers) {
    Initialized();
    std::vector<std::string> notified;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> values;
    gatt.SubscribeCharacteristicWithDeviceAddress(
        "AA:BB", kWatchService, "F9D60371-5325-4C64-B874-A68C7C555BAD",
        [&](std::string_view address, std::string_view characteristic) {
            // The views own no text, so address and characteristic are copied into a string before
            // the callback returns.
            notified.push_back(std::string(address) + " " + std::string(characteristic));
        },
        [&](std::string_view address, std::string_view characteristic, Bytes data) {
            // The bytes are copied for the same reason: the values are compared only after the
            // message has been handled.
            values.emplace_back(std::string(address) + " " + std::string(characteristic),
                                std::vector<std::uint8_t>(data.begin(), data.end()));
        });

    Deliver("DidUpdateNotificationStateForCharacteristic~AA:BB~f9d60371-5325-4c64-b874-a68c7c555bad");
    // This message spells the UUID in upper case, unlike the one before, and must still find the
    // stored callback. Its last field is Base64: "AAE=" decodes to the two bytes 0 and 1.
    Deliver("DidUpdateValueForCharacteristic~AA:BB~F9D60371-5325-4C64-B874-A68C7C555BAD~AAE=");

    EXPECT_THAT(notified, ::testing::ElementsAre("AA:BB f9d60371-5325-4c64-b874-a68c7c555bad"));
    ASSERT_EQ(values.size(), 1u);
    // The subscriber gets the lower-case key form, although both the subscription and this message
    // used upper case.
    EXPECT_EQ(values[0].first, "AA:BB f9d60371-5325-4c64-b874-a68c7c555bad");
    EXPECT_EQ(values[0].second, (std::vector<std::uint8_t>{0, 1}));
}

}  // namespace
