/*
 * Checks that OsxGatt keeps working when its native library cannot be loaded: the calls return and
 * the failure is logged once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/VirtualClock.h"
#include "sdk/client/transport/macos/OsxGatt.h"

namespace {

std::size_t CountErrors(const LogCapture& log, std::string_view fragment) {
    std::size_t count = 0;
    for (const auto& line : log.Lines())
        if (line.type == LogType::Error && line.text.find(fragment) != std::string::npos) ++count;
    return count;
}

TEST(OsxGattMissingLibraryTest, LogsOneErrorAndEveryOperationStillReturns) {
    Application::SetPlatform(RuntimePlatform::OSXEditor);
    Application::SetIsEditor(true);
    VirtualClock clock;
    Engine engine{clock};
    const LogCapture log;
    OsxGatt gatt;

    // The receiver is handed out even though the library behind it is absent.
    EXPECT_NE(gatt.Initialize(true, false, {}, {}), nullptr);
    gatt.ConnectToPeripheral("AA:BB", {}, {}, {}, {});
    gatt.ConnectToPeripheral("AA:BB", {}, {}, {}, {});
    gatt.RequestMtu("AA:BB", 512, {});
    engine.Step();

    EXPECT_EQ(CountErrors(log, "Native library BluetoothLEOSX could not be loaded"), 1u);
    // The total is compared too, so neither a repeated error from the later calls nor an unrelated
    // log line goes unnoticed.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
