#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "sdk/client/transport/android/AndroidGatt.h"
#include "sim/platform/android/jvm/JvmMachine.h"
#include "sim/platform/android/jvm/JvmPluginHost.h"
#include "sim/platform/linux/BluezDaemon.h"
#include "sim/platform/macos/OsxLibraryHost.h"
#include "sim/platform/uwp/UwpStackRegistration.h"
#include "sim/platform/windows/WindowsBleLibrary.h"
#include "tests/e2e/WatchScene.h"
#include "tests/support/PrivateBus.h"

using namespace Kavu::Sim;

namespace {

// A platform setting in which the SDK connects, with the stand-in for that platform's BLE stack.
struct Backend {
    const char* name;
    WatchScene::Install install;
};

void PrintTo(const Backend& backend, std::ostream* os) {
    *os << backend.name;
}

std::string TestName(const Backend& backend) {
    std::string name = backend.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// A backend with one of the cases that each run on every backend.
template <class Case>
std::string PairName(const ::testing::TestParamInfo<std::tuple<Backend, Case>>& info) {
    return TestName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// The headset through a Java virtual machine: the plugin is our Java class, found and called through JNI,
// and it answers through JNI too. The machine starts with the first test that needs it.
std::shared_ptr<void> InstallAndroidJvm(const std::shared_ptr<Radio>& radio) {
    Application::SetPlatform(RuntimePlatform::Android);
    Application::SetIsEditor(false);
    return std::make_shared<JvmPluginHost>(JvmMachine::Get(), std::string(AndroidGatt::kPluginClassName),
                                           radio);
}

// The editor on Windows: the Windows backend, its driver polling the library loaded by name.
std::shared_ptr<void> InstallWindowsEditor(const std::shared_ptr<Radio>& radio) {
    return WindowsBleLibrary::InstallInWindowsEditor(radio);
}

// The editor on a Mac: the macOS backend and its native library, loaded by name.
std::shared_ptr<void> InstallMacEditor(const std::shared_ptr<Radio>& radio) {
    Application::SetPlatform(RuntimePlatform::OSXEditor);
    Application::SetIsEditor(true);
    return std::make_shared<OsxLibraryHost>(radio);
}

// A UWP build: the UWP backend, its driver and the platform's BLE stack.
std::shared_ptr<void> InstallUwp(const std::shared_ptr<Radio>& radio) {
    Application::SetPlatform(RuntimePlatform::WSAPlayer);
    Application::SetIsEditor(false);
    return std::make_shared<UwpStackRegistration>(radio);
}

// A Linux desktop: the Linux backend on the system bus, which is a private one where our bluetoothd serves
// the radio, its notifications through sockets or, where it offers none, as values.
std::shared_ptr<void> InstallLinux(const std::shared_ptr<Radio>& radio,
                                   BluezDaemon::Notifications notifications) {
    Application::SetPlatform(RuntimePlatform::LinuxPlayer);
    Application::SetIsEditor(false);
    struct Installed {
        Installed(const std::shared_ptr<Radio>& radio, BluezDaemon::Notifications notifications)
            : daemon(BluezDaemon::Start(radio, bus.Address(), notifications)) {
            ::setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().c_str(), 1);
        }
        PrivateBus bus;
        std::shared_ptr<BluezDaemon> daemon;
    };
    return std::make_shared<Installed>(radio, notifications);
}

const std::vector<Backend> kBackends = {
    {"android", WatchScene::InstallAndroid},
    {"android-jvm", InstallAndroidJvm},
    {"windows-editor", InstallWindowsEditor},
    {"macos-editor", InstallMacEditor},
    {"uwp", InstallUwp},
    {"linux",
     [](const auto& radio) { return InstallLinux(radio, BluezDaemon::Notifications::SocketsOrValues); }},
    {"linux-values",
     [](const auto& radio) { return InstallLinux(radio, BluezDaemon::Notifications::ValuesOnly); }},
};

class BackendEndToEnd : public ::testing::TestWithParam<Backend>, public WatchScene {
protected:
    BackendEndToEnd() : WatchScene(GetParam().install) {}
};

TEST_P(BackendEndToEnd, WatchFoundByNameAmongOtherDevicesAndItsStreamDecoded) {
    AddDecoy(
        {.name = "Heart Strap", .address = "D4:6A:91:4C:0D:01", .behaviour = DecoyBehaviour::NoProtocol});
    AddDecoy(
        {.name = "Kitchen Scale", .address = "D4:6A:91:4C:0D:02", .behaviour = DecoyBehaviour::NotUpdates});
    Start("1.0 tap\n1.2 rotary 1\n1.4 touch 225 225 0.5\n");
    ASSERT_TRUE(RunUntilConnected());
    EXPECT_TRUE(watch->IsStreaming());

    engine->RunFor(3.0f);
    EXPECT_GT(manager->Acceleration().Magnitude(), 1.0f);
    const Quaternion q = manager->Orientation();
    EXPECT_GT(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 0.5f);
    EXPECT_EQ(manager->TapCount(), 1);
    EXPECT_NE(manager->RotaryPosition(), 0);
    EXPECT_FALSE(manager->IsTouching());
    EXPECT_EQ(manager->TouchCoordinates(), Vector2(225, 225));
}

TEST_P(BackendEndToEnd, VibrationArrivesAtTheWatchWithTheExactBytes) {
    Start();
    ASSERT_TRUE(RunUntilConnected());
    manager->Vibrate(500, 0.5f);
    engine->RunFor(0.5f);
    const auto inputs = watch->ReceivedInputs();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].bytes, (std::vector<std::uint8_t>{0x0a, 0x0a, 0x08, 0x01, 0x15, 0x00, 0x00, 0x00,
                                                          0x3f, 0x18, 0xf4, 0x03}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendEndToEnd, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return TestName(info.param); });

// One play of the scene on a world of its own, torn down whole (engine, stack, radio, clock) before the next,
// as entering play mode twice in an editor does.
struct Session : WatchScene {
    explicit Session(const Backend& backend, const std::vector<DecoyConfig>& decoys = {})
        : WatchScene(backend.install) {
        for (const DecoyConfig& decoy : decoys) AddDecoy(decoy);
        Start();
    }

    // Seconds from the start to the first connection, and from a second Connect to the next.
    std::pair<double, double> ConnectTwice() {
        if (!RunUntilConnected()) return {kFindWithin, kFindWithin};
        const double first = Seconds();
        manager->Disconnect();
        RunUntilDisconnected();
        const double reconnecting = Seconds();
        manager->Connect();
        if (!RunUntilConnected()) return {first, kFindWithin};
        return {first, Seconds() - reconnecting};
    }
    double Seconds() const { return std::chrono::duration<double>(clock.Now()).count(); }
};

class BackendSessions : public ::testing::TestWithParam<Backend> {};

TEST_P(BackendSessions, EnginesInTurnInOneProcessEachConnectAndVibrate) {
    for (int session = 1; session <= 2; ++session) {
        Session play(GetParam());
        ASSERT_TRUE(play.RunUntilConnected()) << "session " << session;
        play.manager->Vibrate(500, 0.5f);
        play.engine->RunFor(0.5f);
        EXPECT_EQ(play.watch->ReceivedInputs().size(), 1u) << "session " << session;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendSessions, ::testing::ValuesIn(kBackends),
                         [](const auto& info) { return TestName(info.param); });

// Devices that take the watch's name and are not the watch, louder or quieter than the watch (-58 dBm).
struct SameNamed {
    const char* name;
    std::vector<DecoyBehaviour> behaviours;
    int rssi;
    // What each connection may take beyond the same connection with the watch alone: connection
    // time-outs, devices judged (each at most 2 s, or one connection where that takes longer, as on the
    // Windows driver) and seconds on top.
    int timeouts;
    int judged;
    double allowance;
};

void PrintTo(const SameNamed& same, std::ostream* os) {
    *os << same.name;
}

constexpr double kConnectionTimeout = 25.0;
constexpr double kJudgement = 2.0;
constexpr double kRescan = 0.2;

class BackendSameNamed : public ::testing::TestWithParam<std::tuple<Backend, SameNamed>> {};

TEST_P(BackendSameNamed, CostsNoMoreThanJudgingIt) {
    const auto& [backend, same] = GetParam();
    const auto clean = Session(backend).ConnectTwice();
    std::vector<DecoyConfig> decoys;
    for (const DecoyBehaviour behaviour : same.behaviours)
        decoys.push_back({.name = "Kavu Watch",
                          .address = "D4:6A:91:4C:0D:0" + std::to_string(decoys.size() + 1),
                          .behaviour = behaviour,
                          .rssi = same.rssi});
    Session play(backend, decoys);
    const auto [first, again] = play.ConnectTwice();
    // A device judged costs one connection and the scan that finds the next device.
    const double judgement = std::max(kJudgement, std::max(clean.first, clean.second) + kRescan);
    const double most = same.timeouts * kConnectionTimeout + same.judged * judgement + same.allowance;
    EXPECT_LE(first - clean.first, most);
    EXPECT_LE(again - clean.second, most);
    EXPECT_TRUE(play.watch->IsStreaming());
}

const std::vector<DecoyBehaviour> kAllThree = {DecoyBehaviour::Declines, DecoyBehaviour::NeverAnswers,
                                               DecoyBehaviour::NotUpdates};

INSTANTIATE_TEST_SUITE_P(
    Devices, BackendSameNamed,
    ::testing::Combine(
        ::testing::ValuesIn(kBackends),
        ::testing::Values(SameNamed{"LouderDeclines", {DecoyBehaviour::Declines}, -40, 0, 1, 0.0},
                          SameNamed{"LouderSendsNoUpdates", {DecoyBehaviour::NotUpdates}, -40, 0, 1, 0.0},
                          SameNamed{
                              "LouderNeverAnswers", {DecoyBehaviour::NeverAnswers}, -40, 1, 0, kJudgement},
                          SameNamed{"AllThreeLouder", kAllThree, -40, 1, 2, kJudgement},
                          SameNamed{"AllThreeQuieter", kAllThree, -80, 0, 0, 1.0})),
    PairName<SameNamed>);

struct Ending {
    const char* name;
    const char* scenario;  // the end comes from the watch's stream...
    bool loseLink;         // ...or from the radio
};

void PrintTo(const Ending& ending, std::ostream* os) {
    *os << ending.name;
}

class BackendEnding : public ::testing::TestWithParam<std::tuple<Backend, Ending>>, public WatchScene {
protected:
    BackendEnding() : WatchScene(std::get<0>(GetParam()).install) {}
};

TEST_P(BackendEnding, EndsDisconnectedAndASecondConnectSucceeds) {
    const auto& [backend, ending] = GetParam();
    Start(ending.scenario);
    ASSERT_TRUE(RunUntilConnected());
    engine->RunFor(0.5f);
    if (ending.loseLink) watch->LoseLink();
    ASSERT_TRUE(RunUntilDisconnected());
    EXPECT_EQ(manager->Acceleration(), Vector3::zero());

    manager->Connect();
    EXPECT_TRUE(RunUntilConnected());
}

INSTANTIATE_TEST_SUITE_P(Endings, BackendEnding,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::Values(Ending{"DisconnectSignal", "3.0 disconnect\n",
                                                                     false},
                                                              Ending{"LinkLoss", "", true})),
                         PairName<Ending>);

struct Decoy {
    const char* name;
    DecoyBehaviour behaviour;
};

void PrintTo(const Decoy& decoy, std::ostream* os) {
    *os << decoy.name;
}

class BackendDecoy : public ::testing::TestWithParam<std::tuple<Backend, Decoy>>, public WatchScene {
protected:
    BackendDecoy() : WatchScene(std::get<0>(GetParam()).install) {}
};

TEST_P(BackendDecoy, DecoyWithTheWatchsNameIsPassedOver) {
    const auto& [backend, decoy] = GetParam();
    AddDecoy({.name = "Kavu Watch (impostor)", .address = "D4:6A:91:4C:0D:03", .behaviour = decoy.behaviour});
    Start();
    ASSERT_TRUE(RunUntilConnected());
    EXPECT_TRUE(watch->IsStreaming());
}

INSTANTIATE_TEST_SUITE_P(
    Decoys, BackendDecoy,
    ::testing::Combine(::testing::ValuesIn(kBackends),
                       ::testing::Values(Decoy{"Declines", DecoyBehaviour::Declines},
                                         Decoy{"NeverAnswers", DecoyBehaviour::NeverAnswers},
                                         Decoy{"SendsNoUpdates", DecoyBehaviour::NotUpdates})),
    PairName<Decoy>);

}  // namespace
