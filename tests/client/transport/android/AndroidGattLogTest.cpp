/*
 * Checks the log lines that AndroidGatt and other KavuLogger objects write through the plugin's
 * androidBluetoothLog call. A table pairs an operation with the exact calls it must produce, which
 * pins the text of a line and its place before the operation. The same table then runs at the
 * initial level, where no line may appear. The remaining tests cover logging before the plugin is
 * found, a logger other than the backend's own, and an operation that the editor cuts short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/Application.h"
#include "sdk/client/KavuLogger.h"
#include "tests/client/transport/android/AndroidGattFixture.h"

namespace {

using Args = std::vector<JavaValue>;

// Builds the expected call for one line: a single string argument that already carries the
// logger's name in brackets.
PluginCall LogLine(std::string text) {
    return {"androidBluetoothLog", Args{std::move(text)}};
}

struct LogCase {
    const char* label;
    std::function<void(AndroidGatt&)> run;
    // Every call, log lines included, in the order made.
    std::vector<PluginCall> calls;
};

void PrintTo(const LogCase& c, std::ostream* os) {
    *os << c.label;
}

// The whole call list is compared, so a missing line, an extra line or a changed order fails. A
// row without a LogLine, such as StopScanLogsNothing, therefore also proves silence.
const LogCase kLogCases[] = {
    {"Initialize",
     [](AndroidGatt& g) { g.Initialize(true, false, {}, {}); },
     {LogLine("[AndroidGatt] Initialize"), {"androidBluetoothInitialize", Args{true, false}}}},
    {"RequestMtu",
     [](AndroidGatt& g) { g.RequestMtu("AA:BB", 185, {}); },
     {LogLine("[AndroidGatt] Request MTU 185"),
      {"androidBluetoothRequestMtu", Args{std::string("AA:BB"), 185}}}},
    {"ConnectToPeripheral",
     [](AndroidGatt& g) { g.ConnectToPeripheral("AA:BB", {}, {}, {}, {}); },
     {LogLine("[AndroidGatt] ConnectToPeripheral AA:BB"),
      {"androidBluetoothConnectToPeripheral", Args{std::string("AA:BB")}}}},
    // An address with braces is text, not placeholders.
    {"ConnectToPeripheralWithBraces",
     [](AndroidGatt& g) { g.ConnectToPeripheral("{0}{", {}, {}, {}, {}); },
     {LogLine("[AndroidGatt] ConnectToPeripheral {0}{"),
      {"androidBluetoothConnectToPeripheral", Args{std::string("{0}{")}}}},
    {"SubscribeCharacteristic",
     [](AndroidGatt& g) { g.SubscribeCharacteristic("AA:BB", "S", "C", {}, {}); },
     {LogLine("[AndroidGatt] SubscribeCharacteristic"),
      {"androidSubscribeCharacteristic", Args{std::string("AA:BB"), std::string("S"), std::string("C")}}}},
    {"Log", [](AndroidGatt& g) { g.Log("plugin said {1}"); }, {LogLine("[AndroidGatt] plugin said {1}")}},
    {"StopScanLogsNothing", [](AndroidGatt& g) { g.StopScan(); }, {{"androidBluetoothStopScan", Args{}}}},
};

class AndroidGattLogTest : public AndroidGattFixture, public ::testing::WithParamInterface<LogCase> {};

TEST_P(AndroidGattLogTest, AtDebugTheLineReachesThePluginBeforeTheCall) {
    // The plugin is found here, which makes the Initialize row a second Initialize whose line can
    // be written. On a first one the line is lost, as FirstInitializeLogsBeforeThePluginIsFound
    // shows.
    Initialized();
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Debug);
    GetParam().run(gatt);
    EXPECT_EQ(plugin.Calls(), GetParam().calls);
}

TEST_P(AndroidGattLogTest, AtTheInitialInfoLevelNoLineIsWritten) {
    Initialized();
    // No level is set first. Even the Log row must stay silent, so AndroidGatt::Log depends on the
    // level just as the operations do.
    GetParam().run(gatt);
    EXPECT_TRUE(plugin.LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Lines, AndroidGattLogTest, ::testing::ValuesIn(kLogCases),
                         [](const auto& info) { return std::string(info.param.label); });

class AndroidGattLoggerOutputTest : public AndroidGattFixture {};

TEST_F(AndroidGattLoggerOutputTest, FirstInitializeLogsBeforeThePluginIsFound) {
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Debug);
    gatt.Initialize(true, false, {}, {});
    // Initialize logs before it looks up the plugin, so the line has nowhere to go. Moving the log
    // below the lookup would make it appear here.
    EXPECT_TRUE(plugin.LogLines().empty());
}

TEST_F(AndroidGattLoggerOutputTest, EveryLoggerOfTheSdkWritesThroughThePlugin) {
    Kavu::KavuLogger watch("Watch");
    // Raises this logger alone; its own level is enough for the line to pass while the global
    // level stays as it was.
    watch.SetLevel(Kavu::LogLevel::Debug);
    watch.Debug("dropped while the plugin is missing");
    // Ends by clearing the recorded calls, so the list compared below starts after initialisation.
    Initialized();
    watch.Debug("connect action");

    EXPECT_EQ(plugin.Calls(), (std::vector<PluginCall>{LogLine("[Watch] connect action")}));
}

TEST_F(AndroidGattLoggerOutputTest, SubscribeInTheEditorLogsThenReturns) {
    Application::SetIsEditor(true);
    Initialized();
    Kavu::KavuLogger::SetGlobalLevel(Kavu::LogLevel::Debug);
    gatt.SubscribeCharacteristic("AA:BB", "S", "C", {}, {});
    // The plugin can be reached in the editor, so the line arrives, but the
    // androidSubscribeCharacteristic call that follows it on the device must be absent.
    EXPECT_EQ(plugin.Calls(), (std::vector<PluginCall>{LogLine("[AndroidGatt] SubscribeCharacteristic")}));
}

}  // namespace
