/*
 * Runs the Java Bluetooth plugin in a Java virtual machine and checks what reaches native code
 * over a simulated radio. Most tests call a plugin method by its Java name, let Run pass some
 * seconds and compare the texts that arrived meanwhile. Host, radio and Java singleton are
 * separate objects, so one test can replace the host alone. The last two tests build their own
 * hosts, one for a missing class and one for a whole engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/android/JavaBridge.h"
#include "engine/android/JavaObject.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sdk/components/WatchManager.h"
#include "sim/devices/SimulatedWatch.h"
#include "sim/platform/android/jvm/JvmMachine.h"
#include "sim/platform/android/jvm/JvmPluginHost.h"
#include "sim/radio/Peripheral.h"
#include "sim/radio/Radio.h"
#include "tests/sim/JavaPluginFixture.h"

using namespace Kavu::Sim;

namespace {

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override { JvmMachine::Get(); }
};

// Registered during static initialization, before the tests are run, so the machine is asked for
// ahead of the first test. GoogleTest takes ownership of the environment, so nothing here deletes
// it.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

const std::string kClassName(AndroidGatt::kPluginClassName);

// A device of any name that advertises nothing in particular.
class NamedDevice : public Peripheral {
public:
    NamedDevice(std::string address, std::string name)
        : Peripheral({.address = std::move(address),
                      .name = std::move(name),
                      .advertisedServices = {"110b"},
                      .services = {{"110b", {}}}}) {}
};

// The Java plugin's class in a Java virtual machine, served over the radio by its native host.
class JvmPlugin : public JavaPluginFixture {
protected:
    // The host below is a member and so is built before this body runs: Instance is called with a
    // host already in place.
    JvmPlugin() { java = Instance(); }

    // Optional so that a test can end the host and start another while the fixture, its radio and
    // the Java object live on.
    std::optional<JvmPluginHost> host{std::in_place, JvmMachine::Get(), std::string(kClassName), radio};

    // The names of the devices the scan reported, by address.
    std::vector<std::string> ScannedNames(float seconds) {
        // Repeated reports of one device are not merged, so callers must not count on one entry
        // per device.
        Initialize();
        Call("androidBluetoothScanForPeripheralsWithServices", {std::string(), false, 0});
        std::vector<std::string> names;
        for (const std::string& text : Run(seconds))
            if (text.starts_with("DiscoveredPeripheral~")) names.push_back(Split(text).at(2));
        Call("androidBluetoothStopScan");
        return names;
    }
};

struct DeviceName {
    const char* name;
    std::string text;
};

void PrintTo(const DeviceName& name, std::ostream* os) {
    *os << name.name;
}

class JvmPluginDeviceName : public JvmPlugin, public ::testing::WithParamInterface<DeviceName> {};

// JNI's own string functions use modified UTF-8, which writes NUL as two bytes and a character
// above U+FFFF as a surrogate pair of six. The parameters include both kinds, so mixing up the two
// encodings on the way through Java would change the text.
TEST_P(JvmPluginDeviceName, ReachesTheReceiverAsItWas) {
    radio->Add(std::make_shared<NamedDevice>("5A:01:33:9C:E2:07", GetParam().text));
    const auto names = ScannedNames(0.2f);
    // Calling front on an empty vector is undefined, so the test has to stop here when nothing was
    // found.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), GetParam().text);
}

// The explicit lengths keep the bytes after a NUL: 4 + 1 + 5 = 10 for the second name and 1 + 4 =
// 5 for the last. Without them the strings would end at the NUL, as "Kavu" and as nothing.
INSTANTIATE_TEST_SUITE_P(Names, JvmPluginDeviceName,
                         ::testing::Values(DeviceName{"Plain", "Kavu Watch"},
                                           DeviceName{"Nul", std::string("Kavu\0Watch", 10)},
                                           DeviceName{"Emoji", "Kavu \xF0\x9F\x98\x80"},
                                           DeviceName{"Both", std::string("\0\xF0\x9F\x8E\xA7", 5)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JvmPlugin, ADeviceNameThatIsNotUtf8IsRefusedWithALogLineAndOthersStillCome) {
    // 0xC3 opens a two-byte sequence and needs a byte from 0x80 to 0xBF after it; '(' is 0x28, so
    // the name is malformed.
    radio->Add(std::make_shared<NamedDevice>("5A:01:33:9C:E2:07", "Bad \xC3("));
    radio->Add(std::make_shared<NamedDevice>("5A:01:33:9C:E2:08", "Good"));
    LogCapture log;
    const auto names = ScannedNames(0.2f);
    EXPECT_TRUE(log.Contains("not valid UTF-8"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Bad \xC3("), 0);
    EXPECT_GT(std::count(names.begin(), names.end(), "Good"), 0);
}

TEST_F(JvmPlugin, PausedAnswersAreHeldUntilResumed) {
    Call("androidBluetoothInitialize", {true, false});
    // Nothing has run since Initialize was called, so its answer is still due when the pause takes
    // hold.
    Call("androidBluetoothPause", {true});
    EXPECT_TRUE(Run(0.1f).empty());
    Call("androidBluetoothPause", {false});
    EXPECT_EQ(Run(0.02f), std::vector<std::string>{"Initialized"});
}

TEST_F(JvmPlugin, DisabledBluetoothAnswersInitializeWithAnError) {
    Call("androidBluetoothEnable", {false});
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Error~Bluetooth is turned off"});
}

// The plugin passes its constant names every time; whatever names come are taken as given.
TEST_F(JvmPlugin, SendMessageDeliversToTheObjectAndMethodItNames) {
    const auto pluginClass = JavaBridge::FindClass(kClassName);
    const auto send = [&](const char* object, const char* method, const char* text) {
        pluginClass->CallStatic(
            "sendMessage",
            std::vector<JavaValue>{std::string(object), std::string(method), std::string(text)});
    };
    send("BluetoothLEReceiver", "OnBluetoothMessage", "one");
    send("Elsewhere", "OnBluetoothMessage", "two");
    send("BluetoothLEReceiver", "OnBluetoothData", "three");
    send("BluetoothLEReceiver", "OnBluetoothMessage", "four");
    // "two" misses on the object and "three" on the method, so both are dropped; "four" shows that
    // a miss does not stop later messages.
    EXPECT_EQ(Run(0.02f), (std::vector<std::string>{"one", "four"}));
}

// Neither a crash nor an exception left pending on the calling thread.
TEST_F(JvmPlugin, AnExceptionThrownByAPluginMethodIsLoggedAndTheNextCallWorks) {
    LogCapture log;
    Call("androidBluetoothConnectToPeripheral", {std::string("watch")});
    EXPECT_TRUE(
        log.Contains("com.kavu.ble.KavuBlePlugin.androidBluetoothConnectToPeripheral threw "
                     "java.lang.IllegalArgumentException: watch is not a valid Bluetooth address"));
    // JNI permits few calls while an exception is pending, so a working Initialize shows that it
    // was cleared.
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Initialized"});
}

TEST_F(JvmPlugin, TheSdksLogLinesReachTheHost) {
    Call("androidBluetoothLog", {std::string("[Watch] \xF0\x9F\x98\x80")});
    EXPECT_EQ(host->LogLines(), std::vector<std::string>{"[Watch] \xF0\x9F\x98\x80"});
}

// A backend may keep the singleton past its host, as a device's plugin outlives every scene.
TEST_F(JvmPlugin, TheSingletonDoesNothingWithoutAHostAndServesTheNextOne) {
    host.reset();
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_TRUE(Run(0.1f).empty());

    host.emplace(JvmMachine::Get(), std::string(kClassName), radio);
    // The Java object is still the one fetched in the constructor. One answer is expected, so the
    // request made without a host must not be replayed.
    Call("androidBluetoothInitialize", {true, false});
    EXPECT_EQ(Run(0.1f), std::vector<std::string>{"Initialized"});
}

TEST(JvmPluginHostTest, APluginClassMissingFromTheClassPathIsAClearError) {
    VirtualClock clock;
    try {
        JvmPluginHost host(JvmMachine::Get(), "com.kavu.ble.Missing", Radio::Create(clock));
        FAIL() << "a host without its class";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The Java plugin class com.kavu.ble.Missing is not on the class path");
    }
}

// The machine lasts for the process; engines, radios and hosts come and go on it.
TEST(JvmPluginEngines, ASecondEngineConnectsOverTheSameMachine) {
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetIsEditor(false);
    for (const std::string address : {"D4:6A:91:4C:00:01", "D4:6A:91:4C:00:02"}) {
        // The objects of a pass are destroyed in reverse order, engine first, then host, radio and
        // clock, so none outlives what it was given.
        VirtualClock clock;
        const auto radio = Radio::Create(clock);
        JvmPluginHost host(JvmMachine::Get(), kClassName, radio);
        radio->Add(std::make_shared<SimulatedWatch>(clock, WatchConfig{.address = address}));
        Engine engine(clock);
        auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
        manager.watchName = "Kavu Watch";
        EXPECT_TRUE(engine.RunUntil([&] { return manager.IsConnected(); }, 60.0f)) << address;
    }
}

}  // namespace
