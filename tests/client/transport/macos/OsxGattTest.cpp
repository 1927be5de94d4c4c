/*
 * Tests OsxGatt from both ends: the calls it makes into the macOS library, and what it does with
 * the messages that come back. Requests go out through gatt and show up as text in the recording
 * stack, where TakeCalls collects them. Answers are played by invoking the registered callback
 * with an object name, a method name and a message split by "~". The receiver holds the stored
 * callbacks in between and is read under Gatt::ReceiverMutex. Tables of cases cover the plain
 * requests and the platform-dependent routing, and single tests cover MTU answers, characteristic
 * keys, message delivery and shutdown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/macos/OsxGatt.h"
#include "tests/client/transport/macos/RecordingOsxStack.h"
#include "tests/client/transport/windows/ScriptedWinrtStack.h"

namespace {

using Calls = std::vector<std::string>;
using SV = std::string_view;
using OsxStackCallback = Kavu::Sim::Osx::OsxStack::SendMessageCallback;
using ::testing::ElementsAre;
using ::testing::Pair;

const std::string kTwoServices[] = {"U1", "U2"};
// Appears as 0AFF in the macOS recording and as "10 255" in the Windows one.
const std::uint8_t kBytes[] = {0x0a, 0xff};

// An engine on virtual time in the macOS editor, and the recording library loaded under the real name.
class OsxGattTest : public ::testing::Test {
protected:
    // Runs after the members are built, so gatt is constructed before the platform is set. A test
    // may set another platform, but has to do so before it calls Initialized().
    void SetUp() override {
        Application::SetPlatform(RuntimePlatform::OSXEditor);
        Application::SetIsEditor(true);
    }
    void TearDown() override { RecordingOsxStack::Detach(); }
    // The body runs once all members are initialised, so stack is already set here although it is
    // declared last.
    OsxGattTest() { stack->calls.clear(); }

    // The lock covers only the reading of the pointer; tests that look into the receiver's fields
    // take the mutex again.
    static BluetoothDeviceScript* Receiver() {
        std::lock_guard lock(Gatt::ReceiverMutex());
        return Gatt::bluetoothDeviceScript();
    }

    // Initialises as the connector does, lets the receiver reach its first frame and forgets the calls.
    BluetoothDeviceScript& Initialized() {
        gatt.Initialize(
            true, false, [] {}, [](SV) {});
        engine.Step();
        return *Receiver();
    }

    // Moves the calls out and leaves an empty list, so each use sees just what was recorded since
    // the previous one.
    Calls TakeCalls() { return std::exchange(stack->calls, {}); }
    OsxStackCallback Callback() const { return stack->callback; }

    // The engine is built on the clock, so the clock has to be declared first; destruction runs
    // the other way round, with gatt gone before the engine.
    VirtualClock clock;
    Engine engine{clock};
    OsxGatt gatt;
    std::shared_ptr<RecordingOsxStack> stack = RecordingOsxStack::Attached();
};

TEST_F(OsxGattTest, InitializeRegistersTheOneCallbackBeforeInitialisingAndAgainEveryTime) {
    BluetoothDeviceScript* receiver = gatt.Initialize(true, false, {}, {});
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver, Receiver());
    // The comparison is ordered: registering must come first, so that a callback is in place for
    // whatever initialising reports.
    EXPECT_EQ(TakeCalls(), (Calls{"ConnectSendMessageCallback()", "OSXBluetoothLEInitialize(1,0)"}));
    const auto callback = Callback();
    EXPECT_EQ(callback, &OsxGatt::SendMessageCallback);

    // The roles are swapped, which shows in the flags as (0,1) after (1,0), yet the receiver is
    // the same object and is not created anew.
    EXPECT_EQ(gatt.Initialize(false, true, {}, {}), receiver);
    EXPECT_EQ(TakeCalls(), (Calls{"ConnectSendMessageCallback()", "OSXBluetoothLEInitialize(0,1)"}));
    EXPECT_EQ(Callback(), callback);
}

// One request and the exact library calls it must cause; an empty list means that the library must
// not be called.
struct RequestCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* label;
    std::function<void(OsxGatt&)> run;
    Calls calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the struct's raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.label;
}

// The MTU rows pin the cap from both sides: 512 is lowered to 184, while 100 passes unchanged.
const RequestCase kRequests[] = {
    {"DeInitialize", [](OsxGatt& g) { g.DeInitialize({}); }, {"OSXBluetoothLEDeInitialize()"}},
    {"BluetoothEnable", [](OsxGatt& g) { g.BluetoothEnable(true); }, {}},
    {"BluetoothScanMode", [](OsxGatt& g) { g.BluetoothScanMode(Gatt::ScanMode::LowLatency); }, {}},
    {"BluetoothConnectionPriority",
     [](OsxGatt& g) { g.BluetoothConnectionPriority(Gatt::ConnectionPriority::High); },
     {}},
    {"PauseMessages", [](OsxGatt& g) { g.PauseMessages(true); }, {"OSXBluetoothLEPauseMessages(1)"}},
    {"RequestMtuAboveTheCap",
     [](OsxGatt& g) { g.RequestMtu("AA:BB", 512, {}); },
     {"OSXBluetoothLERequestMtu(AA:BB,184)"}},
    {"RequestMtuBelowTheCap",
     [](OsxGatt& g) { g.RequestMtu("AA:BB", 100, {}); },
     {"OSXBluetoothLERequestMtu(AA:BB,100)"}},
    {"ScanWithoutServicesIsUnfiltered",
     [](OsxGatt& g) {
         // No services become a null string. The flags that follow are duplicates allowed (1, as
         // an advertisement callback is given), RSSI only (0) and clear the peripheral list (1);
         // the 255 is not passed on.
         g.ScanForPeripheralsWithServices(
             {}, {}, [](SV, SV, int, Bytes) {}, false, true, 255);
     },
     {"OSXBluetoothLEScanForPeripheralsWithServices(null,1,0,1)"}},
    {"ScanWithTwoServicesJoinsThem",
     [](OsxGatt& g) {
         g.ScanForPeripheralsWithServices(
             kTwoServices, {}, [](SV, SV, int, Bytes) {}, true, false, 255);
     },
     {"OSXBluetoothLEScanForPeripheralsWithServices(U1|U2,1,1,0)"}},
    {"ScanWithoutAdvertisementCallbackAllowsNoDuplicates",
     [](OsxGatt& g) {
         // Same services, but with only the plain callback set the duplicates flag drops to 0.
         g.ScanForPeripheralsWithServices(
             kTwoServices, [](SV, SV) {}, {}, false, true, 255);
     },
     {"OSXBluetoothLEScanForPeripheralsWithServices(U1|U2,0,0,1)"}},
    {"Retrieve",
     [](OsxGatt& g) { g.RetrieveListOfPeripheralsWithServices(kTwoServices, {}); },
     {"OSXBluetoothLERetrieveListOfPeripheralsWithServices(U1|U2)"}},
    {"StopScan", [](OsxGatt& g) { g.StopScan(); }, {"OSXBluetoothLEStopScan()"}},
    {"DisconnectAll", [](OsxGatt& g) { g.DisconnectAll(); }, {"OSXBluetoothLEDisconnectAll()"}},
    {"ConnectToPeripheral",
     [](OsxGatt& g) { g.ConnectToPeripheral("AA:BB", {}, {}, {}, {}); },
     {"OSXBluetoothLEConnectToPeripheral(AA:BB)"}},
    {"DisconnectPeripheral",
     [](OsxGatt& g) { g.DisconnectPeripheral("AA:BB", {}); },
     {"OSXBluetoothLEDisconnectPeripheral(AA:BB)"}},
    {"Read",
     [](OsxGatt& g) { g.ReadCharacteristic("AA:BB", "S", "C", {}); },
     {"OSXBluetoothLEReadCharacteristic(AA:BB,S,C)"}},
    {"WritePassesAllSixValues",
     [](OsxGatt& g) { g.WriteCharacteristic("AA:BB", "S", "C", kBytes, 2, true, {}); },
     {"OSXBluetoothLEWriteCharacteristic(AA:BB,S,C,0AFF,1)"}},
    {"WriteWithoutBytes",
     [](OsxGatt& g) { g.WriteCharacteristic("AA:BB", "S", "C", {}, 0, false, {}); },
     {"OSXBluetoothLEWriteCharacteristic(AA:BB,S,C,,0)"}},
    {"Subscribe",
     [](OsxGatt& g) { g.SubscribeCharacteristic("AA:BB", "S", "C", {}, {}); },
     {"OSXBluetoothLESubscribeCharacteristic(AA:BB,S,C)"}},
    {"SubscribeWithDeviceAddressCallsTheSameFunction",
     [](OsxGatt& g) { g.SubscribeCharacteristicWithDeviceAddress("AA:BB", "S", "C", {}, {}); },
     {"OSXBluetoothLESubscribeCharacteristic(AA:BB,S,C)"}},
    {"UnSubscribe",
     [](OsxGatt& g) { g.UnSubscribeCharacteristic("AA:BB", "S", "C", {}); },
     {"OSXBluetoothLEUnSubscribeCharacteristic(AA:BB,S,C)"}},
};

class OsxGattRequestTest : public OsxGattTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(OsxGattRequestTest, CallsTheLibraryWithTheseArguments) {
    Initialized();
    // Drops the registration and initialisation calls, leaving just those of the row.
    TakeCalls();
    GetParam().run(gatt);
    EXPECT_EQ(TakeCalls(), GetParam().calls);
}

// With no receiver the request is made all the same.
TEST_P(OsxGattRequestTest, WithoutReceiverStillCallsTheLibrary) {
    // Nothing has to be dropped first, because Initialize was not called and the fixture starts
    // with an empty list.
    GetParam().run(gatt);
    EXPECT_EQ(TakeCalls(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Rows, OsxGattRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.label); });

// Where connecting, disconnecting and writing go in each setting; the callbacks are stored in all of them.
struct LinkCase {
    const char* label;
    RuntimePlatform platform;
    bool editor;
    // What reached the macOS library, in the order connect, write, disconnect.
    Calls calls;
    // What reached the Windows library through the Windows desktop driver.
    Calls windowsCalls;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.label;
}

// Each library is reached in one setting: the macOS one in the macOS editor, the Windows one in
// the Windows editor. The macOS player and the Linux editor reach neither.
const LinkCase kLinkCases[] = {
    {"MacEditor",
     RuntimePlatform::OSXEditor,
     true,
     {"OSXBluetoothLEConnectToPeripheral(AA:BB)", "OSXBluetoothLEWriteCharacteristic(AA:BB,S,C,0AFF,1)",
      "OSXBluetoothLEDisconnectPeripheral(AA:BB)"},
     {}},
    // Written without response although asked with one; the disconnect takes the address off the
    // driver's waiting list without a library call.
    {"WindowsEditor", RuntimePlatform::WindowsEditor, true, {}, {"SendData AA:BB {S} {C} size 2: 10 255"}},
    {"MacPlayer", RuntimePlatform::OSXPlayer, false, {}, {}},
    {"LinuxEditor", RuntimePlatform::LinuxEditor, true, {}, {}},
};

class OsxGattLinkTest : public OsxGattTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    // Looks the attach function up in the Windows driver's library by symbol name. The static
    // keeps one library handle for the whole run, so the returned reference stays usable between
    // calls.
    static Kavu::Sim::Winrt::AttachStackFunction& AttachWindowsStack() {
        static const Kavu::Util::NativeLibrary library("BleWinrtDll");
        return *library.Find<Kavu::Sim::Winrt::AttachStackFunction>(Kavu::Sim::Winrt::kAttachStackSymbol);
    }
};

TEST_P(OsxGattLinkTest, ConnectWriteAndDisconnectGoWhereThePlatformSays) {
    // Replaces the setting from SetUp, and must precede Initialized(), which already acts on the
    // platform.
    Application::SetPlatform(GetParam().platform);
    Application::SetIsEditor(GetParam().editor);
    BluetoothDeviceScript& receiver = Initialized();
    TakeCalls();
    const auto windows = std::make_shared<ScriptedWinrtStack>();
    // The attach function takes the address of a shared_ptr to the base type, which a shared_ptr
    // to the derived type cannot supply; windows is kept for reading the calls.
    const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> attached = windows;
    AttachWindowsStack()(&attached);
    gatt.ConnectToPeripheral(
        "AA:BB", [](SV) {}, [](SV, SV) {}, [](SV, SV, SV) {}, [](SV) {});
    gatt.WriteCharacteristic("AA:BB", "S", "C", kBytes, 2, true, [](SV) {});
    gatt.DisconnectPeripheral("AA:BB", [](SV) {});

    EXPECT_EQ(TakeCalls(), GetParam().calls);
    EXPECT_EQ(windows->TakeCalls(), GetParam().windowsCalls);
    // Null takes the stack off again before the test's own one goes out of scope.
    AttachWindowsStack()(nullptr);
    std::lock_guard lock(Gatt::ReceiverMutex());
    // Checked for every row, so the callbacks must be stored even where no library was called.
    EXPECT_TRUE(receiver.ConnectedPeripheralAction && receiver.DiscoveredServiceAction &&
                receiver.DiscoveredCharacteristicAction && receiver.ConnectedDisconnectPeripheralAction);
    EXPECT_TRUE(receiver.DidWriteCharacteristicAction);
    EXPECT_TRUE(receiver.DisconnectedPeripheralAction);
}

INSTANTIATE_TEST_SUITE_P(Settings, OsxGattLinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Connecting from the Windows editor goes to the Windows driver, which the backend initialises.
TEST_F(OsxGattLinkTest, InTheWindowsEditorInitializeStartsTheWindowsDriverThatAnswersAConnection) {
    Application::SetPlatform(RuntimePlatform::WindowsEditor);
    const auto windows = std::make_shared<ScriptedWinrtStack>();
    const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> attached = windows;
    // Attached before Initialized(), unlike in the test above, so that the driver finds this stack
    // when it starts.
    AttachWindowsStack()(&attached);
    Initialized();
    std::vector<std::string> connected;
    gatt.ConnectToPeripheral("AA:BB", [&](SV address) { connected.emplace_back(address); }, {}, {}, {});
    // The answer does not come within the connect call; a second of virtual time lets the engine
    // deliver it.
    engine.RunFor(1.0f);
    AttachWindowsStack()(nullptr);
    EXPECT_EQ(connected, std::vector<std::string>{"AA:BB"});
}

TEST_F(OsxGattTest, RequestMtuInTheEditorAnswersZeroBeforeCallingTheLibrary) {
    Initialized();
    TakeCalls();
    std::vector<std::pair<std::string, int>> answers;
    // Starts out non-empty, so the emptiness check below also fails if the callback never ran.
    Calls callsBeforeAnswer{"not answered"};
    gatt.RequestMtu("AA:BB", 512, [&](SV address, int mtu) {
        answers.emplace_back(address, mtu);
        // Copies the recording at the moment of the answer; empty means that the library had not
        // been called yet.
        callsBeforeAnswer = stack->calls;
    });
    EXPECT_THAT(answers, ElementsAre(Pair("AA:BB", 0)));
    EXPECT_TRUE(callsBeforeAnswer.empty());
    EXPECT_EQ(TakeCalls(), Calls{"OSXBluetoothLERequestMtu(AA:BB,184)"});

    // The library's own answer reaches the same callback.
    Callback()("BluetoothLEReceiver", "OnBluetoothMessage", "MtuChanged~AA:BB~184");
    // The callback is still stored after the immediate zero, so it runs a second time, now with
    // the real value.
    EXPECT_THAT(answers, ElementsAre(Pair("AA:BB", 0), Pair("AA:BB", 184)));
}

TEST_F(OsxGattTest, RequestMtuOutsideTheEditorWaitsForTheLibrarysAnswer) {
    Application::SetPlatform(RuntimePlatform::OSXPlayer);
    Application::SetIsEditor(false);
    Initialized();
    std::vector<int> answers;
    gatt.RequestMtu("AA:BB", 512, [&](SV, int mtu) { answers.push_back(mtu); });
    // No provisional zero here: the callback stays silent until the message arrives.
    EXPECT_TRUE(answers.empty());
    Callback()("BluetoothLEReceiver", "OnBluetoothMessage", "MtuChanged~AA:BB~184");
    EXPECT_EQ(answers, std::vector<int>{184});
}

TEST_F(OsxGattTest, CharacteristicMapsUseTheCallersStringAsTheKey) {
    BluetoothDeviceScript& receiver = Initialized();
    gatt.ReadCharacteristic("AA:BB", "S", "2A37", [](SV, Bytes) {});
    gatt.SubscribeCharacteristic(
        "AA:BB", "S", "F9D6", [](SV) {}, [](SV, Bytes) {});
    gatt.SubscribeCharacteristicWithDeviceAddress(
        "AA:BB", "S", "f9d6", [](SV, SV) {}, [](SV, SV, Bytes) {});
    // A different address, so its entries cannot mix with those of the subscriptions above.
    gatt.UnSubscribeCharacteristic("CC:DD", "S", "f9d6", [](SV) {});

    std::lock_guard lock(Gatt::ReceiverMutex());
    const auto& values = receiver.DidUpdateCharacteristicValueAction.at("AA:BB");
    // The read and the plain subscription share this map; the subscription with the address keeps
    // its value callback in a map of its own.
    EXPECT_EQ(values.size(), 2u);
    EXPECT_TRUE(values.at("2A37") && values.at("F9D6"));
    const auto& states = receiver.DidUpdateNotificationStateForCharacteristicAction.at("AA:BB");
    EXPECT_TRUE(states.at("F9D6"));
    // The subscription with the address leaves an empty entry under its key in the map without address.
    ASSERT_TRUE(states.contains("f9d6"));
    EXPECT_EQ(states.at("f9d6"), nullptr);
    EXPECT_TRUE(
        receiver.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction.at("AA:BB").at("f9d6"));
    EXPECT_TRUE(receiver.DidUpdateCharacteristicValueWithDeviceAddressAction.at("AA:BB").at("f9d6"));
    EXPECT_TRUE(receiver.DidUpdateNotificationStateForCharacteristicAction.at("CC:DD").at("f9d6"));
    // The reverse of the case above: unsubscribing stores its callback in the map without address
    // and leaves an empty entry in the one with it.
    EXPECT_EQ(
        receiver.DidUpdateNotificationStateForCharacteristicWithDeviceAddressAction.at("CC:DD").at("f9d6"),
        nullptr);
}

// The reported name is lowered before the lookup, while the subscription's key is kept as written.
// F9D6 becomes f9d6 and matches; ABCD becomes abcd and misses the key "ABCD", even though the two
// were spelled alike.
TEST_F(OsxGattTest, ValueReachesItsCallbackOnlyWhenTheCallersStringIsTheReportedOneInLowerCase) {
    Initialized();
    std::vector<std::string> values;
    gatt.SubscribeCharacteristicWithDeviceAddress("AA:BB", "S", "f9d6", {},
                                                  [&](SV, SV c, Bytes) { values.emplace_back(c); });
    gatt.SubscribeCharacteristicWithDeviceAddress("AA:BB", "S", "ABCD", {},
                                                  [&](SV, SV c, Bytes) { values.emplace_back(c); });
    Callback()("BluetoothLEReceiver", "OnBluetoothMessage",
               "DidUpdateValueForCharacteristic~AA:BB~F9D6~AAE=");
    Callback()("BluetoothLEReceiver", "OnBluetoothMessage",
               "DidUpdateValueForCharacteristic~AA:BB~ABCD~AAE=");
    EXPECT_EQ(values, std::vector<std::string>{"f9d6"});
}

TEST_F(OsxGattTest, MessageCallbackDeliversByNameAndDropsWhatHasNoObject) {
    Initialized();
    std::vector<std::string> connected;
    gatt.ConnectToPeripheral("AA:BB", [&](SV a) { connected.emplace_back(a); }, {}, {}, {});
    // Created after initialising, so the check for an empty log covers just the messages below.
    const LogCapture log;
    const auto callback = Callback();

    // An unknown object, a null object name and a null message are each dropped without a log
    // line.
    callback("NoSuchObject", "OnBluetoothMessage", "ConnectedPeripheral~AA:BB");
    callback(nullptr, "OnBluetoothMessage", "ConnectedPeripheral~AA:BB");
    callback("BluetoothLEReceiver", "OnBluetoothMessage", nullptr);
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(log.Lines().empty());

    // The same message with the right object name does arrive, which shows that the earlier ones
    // were stopped by their names and not by a missing callback.
    callback("BluetoothLEReceiver", "OnBluetoothMessage", "ConnectedPeripheral~AA:BB");
    EXPECT_EQ(connected, std::vector<std::string>{"AA:BB"});
}

TEST_F(OsxGattTest, DeInitializeStoresTheCallbackForTheLibrarysAnswer) {
    Initialized();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    // The request alone must not run the callback; the library's message does that.
    EXPECT_EQ(deinitialized, 0);
    Callback()("BluetoothLEReceiver", "OnBluetoothMessage", "DeInitialized");
    EXPECT_EQ(deinitialized, 1);
    // The same message also removes the receiver, with no engine step in between.
    EXPECT_EQ(Receiver(), nullptr);
}

}  // namespace
