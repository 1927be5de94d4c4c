/*
 * Checks how the UWP backend divides its work between the UWP stack, the Windows desktop driver
 * and its own immediate answers, depending on the platform and on whether the editor is running. A
 * test picks the platform with Play, calls Initialize, makes a request and compares what the
 * recording stack received. Replies are played through the stack's events and reach the callbacks
 * when the engine steps on virtual time. A table of requests runs once as a UWP build and once as
 * a Mac editor, and single tests cover the order of answers, shutdown and the Windows editor.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/BluetoothDeviceScript.h"
#include "sdk/client/transport/uwp/BluetoothLEUWP.h"
#include "sdk/client/transport/uwp/UwpGatt.h"
#include "tests/client/transport/uwp/RecordingUwpStack.h"
#include "tests/client/transport/windows/ScriptedWinrtStack.h"
#include "util/NativeLibrary.h"

namespace {

using Calls = std::vector<std::string>;
using SV = std::string_view;

const std::string kTwoServices[] = {"U1", "U2"};
const std::uint8_t kBytes[] = {0x0a, 0xff, 0x01};
// The same UUID in two spellings. The notification test subscribes with the upper-case one and
// lets the platform report the lower-case one, so it passes only if the two are matched regardless
// of case.
constexpr SV kOutput = "F9D60371-5325-4C64-B874-A68C7C555BAD";
constexpr SV kOutputKey = "f9d60371-5325-4c64-b874-a68c7c555bad";

// An engine on virtual time and the recording stack registered as the platform's.
class UwpGattTest : public ::testing::Test {
protected:
    // Registration comes before the test body, so the backend finds this stack when Initialize
    // runs.
    void SetUp() override { UwpBluetooth::Register(stack); }
    void TearDown() override { UwpBluetooth::Unregister(*stack); }

    // Called before Initialize in these tests, since the choice of driver depends on both values.
    void Play(RuntimePlatform platform, bool editor) {
        Application::SetPlatform(platform);
        Application::SetIsEditor(editor);
    }

    static BluetoothDeviceScript* Receiver() {
        // The lock covers only the reading of the pointer. A test that looks into the receiver's
        // fields takes the mutex again, after this function has returned.
        std::lock_guard lock(Gatt::ReceiverMutex());
        return Gatt::bluetoothDeviceScript();
    }

    // Initialises as the connector does and delivers the driver's answer; returns the errors reported.
    std::vector<std::string> Initialize() {
        std::vector<std::string> errors;
        gatt.Initialize(
            true, false, [this] { ++initialized; }, [&errors](SV e) { errors.emplace_back(e); });
        // The answer is delivered by the engine, so without this step initialized would still be
        // unchanged on return.
        engine.Step();
        // Drops what the start itself requested, so a test compares only the requests it makes.
        stack->calls.clear();
        return errors;
    }

    // The engine is built on the clock and must be declared after it; members are constructed in
    // this order and destroyed in reverse.
    VirtualClock clock;
    Engine engine{clock};
    std::shared_ptr<RecordingUwpStack> stack = std::make_shared<RecordingUwpStack>();
    UwpGatt gatt;
    int initialized = 0;

    static Kavu::Sim::Winrt::AttachStackFunction& AttachWindowsStack() {
        // One handle serves the whole test process, so attaching and detaching act on the same
        // loaded library.
        static const Kavu::Util::NativeLibrary library("BleWinrtDll");
        return *library.Find<Kavu::Sim::Winrt::AttachStackFunction>(Kavu::Sim::Winrt::kAttachStackSymbol);
    }
};

// One request with the calls expected from it on two platforms. The label becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct RequestCase {
    const char* label;
    std::function<void(UwpGatt&)> run;
    Calls onUwp;     // a UWP build
    Calls inEditor;  // the editor on a Mac: no Windows desktop driver
};

// GoogleTest finds this by argument-dependent lookup and shows the label for a failing row, where
// it would otherwise print the bytes of the struct.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.label;
}

// An empty list means that the UWP stack must receive nothing. Where both lists are equal the
// request does not depend on the platform; where only the first is filled, as for StopScan, the
// editor keeps it from the UWP stack. The MTU row asks for 512, yet only the address is recorded.
// The write row passes three bytes with a length of 2, so "2 bytes" shows that the length argument
// decides.
const RequestCase kRequests[] = {
    {"BluetoothEnable", [](UwpGatt& g) { g.BluetoothEnable(true); }, {}, {}},
    {"BluetoothScanMode", [](UwpGatt& g) { g.BluetoothScanMode(Gatt::ScanMode::LowLatency); }, {}, {}},
    {"BluetoothConnectionPriority",
     [](UwpGatt& g) { g.BluetoothConnectionPriority(Gatt::ConnectionPriority::High); },
     {"SetConnectionPriority(2)"},
     {}},
    {"PauseMessages", [](UwpGatt& g) { g.PauseMessages(true); }, {}, {}},
    {"RequestMtuPassesTheAddressAlone",
     [](UwpGatt& g) { g.RequestMtu("AA:BB", 512, {}); },
     {"RequestMaxPduSize(AA:BB)"},
     {"RequestMaxPduSize(AA:BB)"}},
    {"ScanPassesTheServicesUnjoined",
     [](UwpGatt& g) { g.ScanForPeripheralsWithServices(kTwoServices, {}, {}, false, true, 255); },
     {"StartWatcher(U1,U2)"},
     {"StartWatcher(U1,U2)"}},
    {"Retrieve", [](UwpGatt& g) { g.RetrieveListOfPeripheralsWithServices(kTwoServices, {}); }, {}, {}},
    {"StopScan", [](UwpGatt& g) { g.StopScan(); }, {"StopWatcher()"}, {}},
    {"DisconnectAll", [](UwpGatt& g) { g.DisconnectAll(); }, {}, {}},
    {"ConnectToPeripheral",
     [](UwpGatt& g) { g.ConnectToPeripheral("AA:BB", {}, {}, {}, {}); },
     {"Connect(AA:BB)"},
     {}},
    {"DisconnectPeripheral",
     [](UwpGatt& g) { g.DisconnectPeripheral("AA:BB", {}); },
     {"Disconnect(AA:BB)"},
     {"Disconnect(AA:BB)"}},
    {"Read", [](UwpGatt& g) { g.ReadCharacteristic("AA:BB", "S", "C", {}); }, {}, {}},
    {"WriteKeepsItsResponseSetting",
     [](UwpGatt& g) { g.WriteCharacteristic("AA:BB", "S", "C", kBytes, 2, true, {}); },
     {"Write(AA:BB,S,C,2 bytes,response)"},
     {"Write(AA:BB,S,C,2 bytes,response)"}},
    {"Subscribe", [](UwpGatt& g) { g.SubscribeCharacteristic("AA:BB", "S", "C", {}, {}); }, {}, {}},
    {"SubscribeWithDeviceAddress",
     [](UwpGatt& g) { g.SubscribeCharacteristicWithDeviceAddress("AA:BB", "S", "C", {}, {}); },
     {"SetNotifications(AA:BB,S,C,on)"},
     {"SetNotifications(AA:BB,S,C,on)"}},
    {"UnSubscribe",
     [](UwpGatt& g) { g.UnSubscribeCharacteristic("AA:BB", "S", "C", {}); },
     {"SetNotifications(AA:BB,S,C,off)"},
     {}},
};

class UwpGattRequestTest : public UwpGattTest, public ::testing::WithParamInterface<RequestCase> {};

// Compares whole lists, so an additional request fails a row just as a missing one does.
TEST_P(UwpGattRequestTest, OnUwpTheDriverStartsThisRequest) {
    Play(RuntimePlatform::WSAPlayer, false);
    Initialize();
    GetParam().run(gatt);
    EXPECT_EQ(stack->calls, GetParam().onUwp);
}

TEST_P(UwpGattRequestTest, InTheEditorOffWindowsTheDriverStartsThisRequest) {
    // A Mac editor, so that requests which a Windows editor would pass to the desktop driver have
    // nowhere to go.
    Play(RuntimePlatform::OSXEditor, true);
    Initialize();
    GetParam().run(gatt);
    EXPECT_EQ(stack->calls, GetParam().inEditor);
}

INSTANTIATE_TEST_SUITE_P(Rows, UwpGattRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(UwpGattTest, InitializeAnswersOnceTheStackIsThereAndAnErrorWithout) {
    Play(RuntimePlatform::WSAPlayer, false);
    EXPECT_TRUE(Initialize().empty());
    EXPECT_EQ(initialized, 1);

    // The second half repeats the start without a registered stack. The error callback gets the
    // message, and initialized stays at 1 because success is not reported again.
    UwpBluetooth::Unregister(*stack);
    const auto errors = Initialize();
    EXPECT_EQ(errors, std::vector<std::string>{"No Bluetooth stack on this platform"});
    EXPECT_EQ(initialized, 1);
}

TEST_F(UwpGattTest, RequestMtuInTheEditorAnswersZeroBeforeTheDriverIsAsked) {
    Play(RuntimePlatform::WindowsEditor, true);
    Initialize();
    std::vector<std::pair<std::string, int>> answers;
    // Starts with a text no request produces. An empty list afterwards therefore proves both that
    // the callback ran and that the stack had not yet been asked at that moment.
    Calls callsBeforeAnswer{"not answered"};
    gatt.RequestMtu("AA:BB", 512, [&](SV address, int mtu) {
        answers.emplace_back(address, mtu);
        callsBeforeAnswer = stack->calls;
    });
    // The answer is already there without an engine step: the callback ran inside RequestMtu, with
    // 0 and not the requested 512.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int>>{{"AA:BB", 0}}));
    EXPECT_TRUE(callsBeforeAnswer.empty());
    EXPECT_EQ(stack->calls, Calls{"RequestMaxPduSize(AA:BB)"});
}

TEST_F(UwpGattTest, RequestMtuOnUwpIsAnsweredByThePlatform) {
    Play(RuntimePlatform::WSAPlayer, false);
    Initialize();
    std::vector<int> answers;
    gatt.RequestMtu("AA:BB", 512, [&](SV, int mtu) { answers.push_back(mtu); });
    EXPECT_TRUE(answers.empty());
    // The platform settles on 247 although 512 was asked for. The callback must get the platform's
    // value, and only after the engine has stepped.
    stack->events.lock()->OnMaxPduSizeChanged("AA:BB", 247);
    engine.Step();
    EXPECT_EQ(answers, std::vector<int>{247});
}

TEST_F(UwpGattTest, DeInitializeInTheEditorDestroysTheReceiverAndThenCallsBack) {
    Play(RuntimePlatform::WindowsEditor, true);
    Initialize();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    // No step is needed in the editor: the callback has run and the receiver is gone when
    // DeInitialize returns.
    EXPECT_EQ(deinitialized, 1);
    EXPECT_EQ(Receiver(), nullptr);
    EXPECT_EQ(engine.Find("BluetoothLEReceiver"), nullptr);
    EXPECT_TRUE(stack->calls.empty());
}

TEST_F(UwpGattTest, DeInitializeOnUwpStopsTheStackAndTheAnswerDestroysTheReceiver) {
    Play(RuntimePlatform::WSAPlayer, false);
    Initialize();
    int deinitialized = 0;
    gatt.DeInitialize([&] { ++deinitialized; });
    // On UWP the shutdown has two stages. The watcher is stopped at once, while the callback and
    // the removal of the receiver wait for the next step.
    EXPECT_EQ(stack->calls, Calls{"StopWatcher()"});
    EXPECT_EQ(deinitialized, 0);
    engine.Step();
    EXPECT_EQ(deinitialized, 1);
    EXPECT_EQ(Receiver(), nullptr);
}

TEST_F(UwpGattTest, ConnectOutsideTheWindowsEditorStoresItsCallbacksAndMakesNoRequest) {
    Play(RuntimePlatform::OSXEditor, true);
    Initialize();
    // Non-empty callbacks are needed here, since the check below can only tell a stored function
    // from an empty one.
    gatt.ConnectToPeripheral(
        "AA:BB", [](SV) {}, [](SV, SV) {}, [](SV, SV, SV) {}, [](SV) {});
    EXPECT_TRUE(stack->calls.empty());
    // The pointer is fetched before the mutex is taken, because Receiver() locks the same mutex
    // itself.
    const BluetoothDeviceScript& receiver = *Receiver();
    std::lock_guard lock(Gatt::ReceiverMutex());
    EXPECT_TRUE(receiver.ConnectedPeripheralAction && receiver.DiscoveredServiceAction &&
                receiver.DiscoveredCharacteristicAction && receiver.ConnectedDisconnectPeripheralAction);
}

TEST_F(UwpGattTest, InTheWindowsEditorStopScanAndConnectGoToTheWindowsDriver) {
    Play(RuntimePlatform::WindowsEditor, true);
    Initialize();
    const auto windows = std::make_shared<ScriptedWinrtStack>();
    // The attach function expects the address of a shared_ptr to the interface, so the scripted
    // stack is first held as one.
    const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> attached = windows;
    AttachWindowsStack()(&attached);
    std::vector<std::string> lines;
    // The connection makes no library call within this test, so its log line is the evidence that
    // the Windows driver received it. The level is lowered to Debug before the request.
    Kavu::KavuLogger::SetPluginOutput([&](SV line) { lines.emplace_back(line); });
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Debug);

    gatt.StopScan();
    gatt.ConnectToPeripheral("AA:BB", {}, {}, {}, {});
    // The output function refers to the local list of lines, so it is removed before that list
    // goes out of scope.
    Kavu::KavuLogger::SetPluginOutput(nullptr);
    AttachWindowsStack()(nullptr);

    EXPECT_TRUE(stack->calls.empty());
    EXPECT_EQ(windows->TakeCalls(), Calls{"StopDeviceScan"});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[BluetoothLEW32] BleW32: ConnectToPeripheral AA:BB"),
              lines.end());
}

// The editor has no UWP stack; connecting goes to the Windows driver, which the backend initialises.
TEST_F(UwpGattTest, InTheWindowsEditorInitializeStartsTheWindowsDriverThatAnswersAConnection) {
    // With no UWP stack registered, a start that still depended on one would report an error, and
    // the check on errors below would fail.
    UwpBluetooth::Unregister(*stack);
    Play(RuntimePlatform::WindowsEditor, true);
    const auto windows = std::make_shared<ScriptedWinrtStack>();
    const std::shared_ptr<Kavu::Sim::Winrt::WinrtStack> attached = windows;
    AttachWindowsStack()(&attached);
    const auto errors = Initialize();
    // Gives the Windows driver some frames to start before the connection is requested.
    engine.RunFor(0.1f);
    std::vector<std::string> connected;
    gatt.ConnectToPeripheral("AA:BB", [&](SV address) { connected.emplace_back(address); }, {}, {}, {});
    // One second leaves room for the half-second wait that the driver makes before it announces a
    // connection.
    engine.RunFor(1.0f);
    AttachWindowsStack()(nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(connected, std::vector<std::string>{"AA:BB"});
}

TEST_F(UwpGattTest, ReadForANewAddressLeavesAnEmptyInnerMap) {
    Play(RuntimePlatform::WSAPlayer, false);
    Initialize();
    // The callback passed here is not stored: a read on UWP only creates the entry for the
    // address, and the inner map for characteristics stays empty.
    gatt.ReadCharacteristic("AA:BB", "S", "C", [](SV, Bytes) {});
    BluetoothDeviceScript* receiver = Receiver();
    std::lock_guard lock(Gatt::ReceiverMutex());
    const auto& values = receiver->DidUpdateCharacteristicValueAction;
    ASSERT_TRUE(values.contains("AA:BB"));
    EXPECT_TRUE(values.at("AA:BB").empty());
}

TEST_F(UwpGattTest, ANotificationReachesTheSubscriptionsValueCallback) {
    Play(RuntimePlatform::WSAPlayer, false);
    Initialize();
    std::vector<std::string> states, values;
    gatt.SubscribeCharacteristicWithDeviceAddress(
        "AA:BB", "S", std::string(kOutput),
        [&](SV a, SV c) { states.push_back(std::string(a) + " " + std::string(c)); },
        [&](SV a, SV c, Bytes b) {
            values.push_back(std::string(a) + " " + std::string(c) + " " + std::to_string(b.size()));
        });
    const auto events = stack->events.lock();
    // The notification state comes first and the value second, as the platform would report them.
    // One step then delivers both to their callbacks.
    events->OnNotificationsChanged("AA:BB", std::string(kOutputKey), true);
    events->OnValueChanged("AA:BB", std::string(kOutputKey), {1, 2, 3});
    engine.Step();
    EXPECT_EQ(states, std::vector<std::string>{"AA:BB " + std::string(kOutputKey)});
    // The trailing 3 is the number of bytes, and the characteristic arrives in the lower-case
    // spelling, not as it was subscribed.
    EXPECT_EQ(values, std::vector<std::string>{"AA:BB " + std::string(kOutputKey) + " 3"});
}

}  // namespace
