/*
 * Runs logging on one thread against repeated changes of level and output on another, and checks
 * that the lines which arrive are whole.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/client/KavuLogger.h"
#include "tests/client/logging/LoggedLines.h"

using Kavu::KavuLogger;
using Kavu::LogLevel;

// A timer thread logs while the main thread changes levels and outputs.
TEST(KavuLoggerThreads, LoggingFromAnotherThreadWhileLevelsAndOutputsChange) {
    KavuLogger logger("Timer");
    std::atomic<bool> stop{false};
    std::thread timer([&] {
        while (!stop.load()) logger.Error("tick {0}", 1);
    });
    for (int i = 0; i < 200; ++i) {
        LoggedLines lines;
        // Alternates between everything and nothing. How many lines arrive depends on timing, so
        // only their text is checked.
        KavuLogger::SetGlobalLevel(i % 2 ? LogLevel::Off : LogLevel::Verbose);
        KavuLogger local("Local");
        local.Info("local");
        for (const std::string& line : lines.Take())
            EXPECT_TRUE(line == "[Timer] tick 1" || line == "[Local] local") << line;
    }
    stop.store(true);
    timer.join();
}
