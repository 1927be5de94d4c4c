/*
 * Checks that the wrapper around the native Windows BLE library keeps working when the library, or
 * some of its functions, cannot be found. Loading and its error lines happen while a BleApi is
 * constructed, so the tests start capturing logs before that. Both tests then run the same series
 * of calls and expect default results from them. The first uses a library name that does not
 * exist, the second a library that exports only part of the functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/EngineLog.h"
#include "sdk/client/KavuLogger.h"
#include "sdk/client/transport/windows/BleApi.h"
#include "sim/platform/windows/library/BleWinrtTypes.h"
#include "tests/client/logging/LoggedLines.h"
#include "util/Utf16.h"

namespace {

namespace Library = Kavu::Sim::Winrt;

// The SDK calls the library through the records its stand-in is defined with, not copies of them.
static_assert(std::is_same_v<BleApi::DeviceUpdate, Library::DeviceUpdate> &&
              std::is_same_v<BleApi::Service, Library::Service> &&
              std::is_same_v<BleApi::Characteristic, Library::Characteristic> &&
              std::is_same_v<BleApi::BLEData, Library::BLEData> &&
              std::is_same_v<BleApi::ErrorMessage, Library::ErrorMessage>);

// Its name is the prefix in brackets that the expected log lines begin with.
Kavu::KavuLogger& Logger() {
    static Kavu::KavuLogger logger("BluetoothLEW32");
    return logger;
}

// Every call is safe without the function behind it, and finds nothing.
void ExpectNothingFound(const BleApi& api) {
    // The count passed is zero. The array still has one null element, since C++ has no arrays of
    // length zero.
    const char* none[] = {nullptr};
    api.StartDeviceScan(none, 0);
    BleApi::DeviceUpdate device{};
    // The defaults differ: a device poll without a function says that scanning goes on, while the
    // service and characteristic polls below say that they are finished, so a loop waiting for
    // those ends.
    EXPECT_EQ(api.PollDevice(device), BleApi::ScanStatus::PROCESSING);
    api.ScanServices(u"A");
    BleApi::Service service{};
    EXPECT_EQ(api.PollService(service), BleApi::ScanStatus::FINISHED);
    BleApi::Characteristic characteristic{};
    EXPECT_EQ(api.PollCharacteristic(characteristic), BleApi::ScanStatus::FINISHED);
    EXPECT_FALSE(api.SubscribeCharacteristic(u"A", u"{S}", u"{C}"));
    BleApi::BLEData data{};
    EXPECT_FALSE(api.PollData(data));
    EXPECT_FALSE(api.SendData(data));
    EXPECT_FALSE(api.PollDisconnected(device));
    api.Disconnect(u"A");
    api.StopDeviceScan();
    api.RegisterLogCallback(nullptr);
}

// The SDK's log line, and the engine's, which a desktop shows.
TEST(BleApi, AMissingLibraryIsOneErrorLineInEachLogAndEveryCallFindsNothing) {
    LoggedLines log;
    std::vector<std::string> engineErrors;
    // Read before the sink is replaced, so that the level can be put back together with the
    // previous sink.
    const LogType least = EngineLog::Least();
    const EngineLog::Sink previous = EngineLog::SetSink([&](LogType type, std::string_view line) {
        if (type == LogType::Error) engineErrors.emplace_back(line);
    });
    const BleApi api(Logger(), "KavuNoSuchBleLibrary");
    // The temporary sink writes to a local vector and must be gone before the test ends.
    EngineLog::SetSink(previous, least);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[BluetoothLEW32] Cannot load the BLE library KavuNoSuchBleLibrary: "))
        << lines[0];
    ASSERT_EQ(engineErrors.size(), 1u);
    // Both logs carry the same text, and only the SDK's line has the prefix.
    EXPECT_EQ("[BluetoothLEW32] " + engineErrors[0], lines[0]);
    ExpectNothingFound(api);
    api.Quit();
    // Zeroed first, so the message reads as empty when GetError has no function to fill it in.
    BleApi::ErrorMessage error{};
    api.GetError(error);
    EXPECT_EQ(Kavu::Util::Utf16::Read(error.msg), "");
}

TEST(BleApi, EachMissingFunctionIsNamedInAnErrorLineAndThePresentOnesWork) {
    LoggedLines log;
    const BleApi api(Logger(), "KavuPartialBleLibrary");
    std::vector<std::string> lines = log.Take();
    // One line for each function not found, twelve in total; the loop below looks up four of them
    // by name.
    EXPECT_EQ(lines.size(), 12u);
    for (const char* missing : {"StartDeviceScan", "PollDevice", "SendData", "RegisterLogCallback"})
        EXPECT_NE(
            std::find(lines.begin(), lines.end(),
                      std::string("[BluetoothLEW32] The BLE library KavuPartialBleLibrary has no function ") +
                          missing),
            lines.end())
            << missing;
    ExpectNothingFound(api);
    BleApi::ErrorMessage error{};
    api.GetError(error);
    // The partial library does export this function, so its text shows that the missing ones do
    // not disable it.
    EXPECT_EQ(Kavu::Util::Utf16::Read(error.msg), "Partial");
}

}  // namespace
