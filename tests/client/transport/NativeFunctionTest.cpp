/*
 * Checks a NativeFunction in three cases: the library is missing, the library lacks the function,
 * or both are present. A failure shows as a single error line, later calls add no further line,
 * and a function with a result returns zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/LogCapture.h"
#include "sdk/client/transport/NativeFunction.h"

namespace {

// Matches part of a line, so extra text around the expected message does not matter.
std::size_t Errors(const LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.Lines())
        if (line.type == LogType::Error && line.text.find(text) != std::string::npos) ++count;
    return count;
}

const Kavu::Util::NativeLibrary& Missing() {
    // The function-local static makes the load run once, at the first call, and later calls return
    // the same reference.
    static const Kavu::Util::NativeLibrary& library = LoadNativeLibrary("KavuNoSuchLibrary");
    return library;
}

const Kavu::Util::NativeLibrary& Present() {
    static const Kavu::Util::NativeLibrary& library = LoadNativeLibrary("BluetoothLEOSX");
    return library;
}

TEST(NativeFunctionTest, AMissingLibraryIsLoggedOnceAndItsFunctionsDoNothing) {
    const LogCapture log;
    NativeFunction<int(int)> function(&Missing, "KavuNoSuchLibrary", "Anything");
    EXPECT_EQ(function(1), 0);
    EXPECT_EQ(function(2), 0);
    EXPECT_EQ(Errors(log, "Native library KavuNoSuchLibrary could not be loaded"), 1u);
    // Counting the lines of every type as well catches an extra message that the text search would
    // miss.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(NativeFunctionTest, AMissingFunctionIsLoggedOnceAndDoesNothing) {
    const LogCapture log;
    NativeFunction<void()> function(&Present, "BluetoothLEOSX", "OSXBluetoothLENoSuchFunction");
    function();
    function();
    EXPECT_EQ(Errors(log, "Native library BluetoothLEOSX has no function OSXBluetoothLENoSuchFunction"), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(NativeFunctionTest, AFunctionThatIsThereIsCalled) {
    NativeFunction<void()> function(&Present, "BluetoothLEOSX", "OSXBluetoothLEStopScan");
    const LogCapture log;
    function();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
