/*
 * Covers the process-wide log sink and the least type it asks for. A capture installs its own sink
 * and puts the previous one back when its scope ends, so captures must nest.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/core/LogCapture.h"

TEST(EngineLogTest, LinesBelowTheSinksLeastTypeAreNeitherKeptNorAskedFor) {
    LogCapture all;
    {
        // Replaces the outer capture for this block, which is why "kept" never reaches the outer
        // one.
        LogCapture warnings(LogType::Warning);
        EXPECT_FALSE(EngineLog::Enabled(LogType::Info));
        EXPECT_TRUE(EngineLog::Enabled(LogType::Warning));
        EngineLog::Info("dropped");
        EngineLog::Error("kept");
        ASSERT_EQ(warnings.Lines().size(), 1u);
        EXPECT_EQ(warnings.Lines()[0].text, "kept");
    }
    EXPECT_TRUE(EngineLog::Enabled(LogType::Info)) << "the previous sink's type is back";
    EngineLog::Info("after");
    EXPECT_EQ(all.InfoLines(), std::vector<std::string>{"after"});
}

TEST(EngineLogTest, AnEmptySinkAsksForNothing) {
    const EngineLog::Sink previous = EngineLog::SetSink(nullptr);
    EXPECT_FALSE(EngineLog::Enabled(LogType::Exception));
    // The sink is shared by the whole process, so later tests would log nothing without this.
    EngineLog::SetSink(previous);
    EXPECT_TRUE(EngineLog::Enabled(LogType::Info));
}
