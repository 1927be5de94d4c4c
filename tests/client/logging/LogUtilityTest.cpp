/*
 * Checks that the component applies its level to the global logger setting when it becomes active,
 * and then reports this through the logger, so the report itself is subject to the new level.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "sdk/client/LogUtility.h"
#include "tests/client/logging/LoggedLines.h"
#include "tests/engine/core/EngineFixture.h"

using Kavu::KavuLogger;
using Kavu::LogLevel;
using Lines = std::vector<std::string>;

TEST_F(EngineFixture, LogUtilitySetsTheGlobalLevelOnCreationAndSaysSo) {
    struct Case {
        LogLevel level;
        Lines expected;
    };
    const Case cases[] = {
        {LogLevel::Debug, {"[LogUtility] Logging level set to Debug"}},
        {LogLevel::Verbose, {"[LogUtility] Logging level set to Verbose"}},
        {LogLevel::Warning, {}},  // its own Info line is below the new level
        {LogLevel::Off, {}},
    };
    LoggedLines lines;
    KavuLogger existing("Existing");
    for (const Case& c : cases) {
        // Returns to the same starting point, so no case passes on a level left by the one before.
        KavuLogger::SetGlobalLevel(LogLevel::Info);
        SceneObject& object = SceneObject::Create("logging");
        // Inactive while the component is added, which delays its start until SetActive(true). On
        // an active object it would apply its default Trace before _level could be set.
        object.SetActive(false);
        object.AddComponent<Kavu::LogUtility>()._level = c.level;
        object.SetActive(true);
        EXPECT_EQ(KavuLogger::GlobalLevel(), c.level);
        EXPECT_EQ(existing.Level(), c.level);
        EXPECT_EQ(lines.Take(), c.expected) << ToString(c.level);
    }
}

TEST_F(EngineFixture, LogUtilityDefaultsToTrace) {
    LoggedLines lines;
    SceneObject::Create("logging").AddComponent<Kavu::LogUtility>();
    EXPECT_EQ(KavuLogger::GlobalLevel(), LogLevel::Trace);
    EXPECT_EQ(lines.Take(), (Lines{"[LogUtility] Logging level set to Trace"}));
}
