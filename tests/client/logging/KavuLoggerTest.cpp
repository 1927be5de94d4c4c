/*
 * Checks the logger in three parts: filling placeholders in a format, filtering by level, and
 * choosing where a line goes. The level tests rely on one global level that is copied into live
 * loggers when set, while a logger's own level can still be changed separately. Most output is
 * observed through LoggedLines, which takes the plugin's place for as long as it exists.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sdk/client/KavuLogger.h"
#include "tests/client/logging/LoggedLines.h"

using Kavu::KavuLogger;
using Kavu::LogLevel;
using Lines = std::vector<std::string>;

namespace {

// The arguments are views, so they must refer to text that outlives the table, as the string
// literals below do.
struct FormatCase {
    const char* format;
    std::vector<std::string_view> args;
    const char* expected;
};

// A placeholder is an opening brace, decimal digits and a closing brace, with an index that has an
// argument. Anything else stays as written, including an index too large for any integer type.
// Doubled braces are no escape: in "{{0}}" the inner placeholder is filled and the outer braces
// remain, giving "{a}". Inserted text is not scanned again, so an argument "{1}" comes out as
// "{1}".
const FormatCase kFormatCases[] = {
    {"no placeholders", {"a"}, "no placeholders"},
    {"{0}", {"a"}, "a"},
    {"{1} before {0}", {"a", "b"}, "b before a"},
    {"{0}{0}", {"x"}, "xx"},
    {"{00}", {"x"}, "x"},
    {"out of range {7}", {"a"}, "out of range {7}"},
    {"no arguments {0}", {}, "no arguments {0}"},
    {"lone { brace", {"a"}, "lone { brace"},
    {"lone } brace", {"a"}, "lone } brace"},
    {"ends with {", {"a"}, "ends with {"},
    {"unclosed {0", {"a"}, "unclosed {0"},
    {"{}", {"a"}, "{}"},
    {"{x}", {"a"}, "{x}"},
    {"{-1}", {"a"}, "{-1}"},
    {"{ 0}", {"a"}, "{ 0}"},
    {"{0:X2}", {"a"}, "{0:X2}"},
    {"{{0}}", {"a"}, "{a}"},
    {"{99999999999999999999999}", {"a"}, "{99999999999999999999999}"},
    {"{0} {1}", {"{1}", "b"}, "{1} b"},
};

// Calls the method belonging to a level, so the level table can be run in a loop. It returns void
// because FAIL() returns from the function without a value.
void LogAt(KavuLogger& logger, LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Verbose:
            return logger.Verbose(message);
        case LogLevel::Trace:
            return logger.Trace(message);
        case LogLevel::Debug:
            return logger.Debug(message);
        case LogLevel::Info:
            return logger.Info(message);
        case LogLevel::Warning:
            return logger.Warning(message);
        case LogLevel::Error:
            return logger.Error(message);
        case LogLevel::Off:
            break;
    }
    FAIL() << "no method logs at Off";
}

struct LevelCase {
    LogLevel global;
    LogLevel message;
    bool written;
};

// A message is written when its level is equal to or above the global one. Verbose lies below
// Trace, and Off lies above Error, so Off silences even errors.
const LevelCase kLevelCases[] = {
    {LogLevel::Info, LogLevel::Debug, false},     {LogLevel::Info, LogLevel::Info, true},
    {LogLevel::Info, LogLevel::Error, true},      {LogLevel::Off, LogLevel::Error, false},
    {LogLevel::Verbose, LogLevel::Verbose, true}, {LogLevel::Trace, LogLevel::Verbose, false},
    {LogLevel::Trace, LogLevel::Trace, true},     {LogLevel::Warning, LogLevel::Info, false},
    {LogLevel::Warning, LogLevel::Warning, true},
};

}  // namespace

TEST(KavuLoggerFormat, FillsValidPlaceholdersAndWritesEverythingElseAsItStands) {
    for (const FormatCase& c : kFormatCases) {
        std::string text;
        // Format is given a braced list, whose length is fixed in the source, so each argument
        // count needs its own call. The default branch passes exactly two; a case with three
        // arguments would need another branch.
        switch (c.args.size()) {
            case 0:
                text = KavuLogger::Format(c.format, {});
                break;
            case 1:
                text = KavuLogger::Format(c.format, {c.args[0]});
                break;
            default:
                text = KavuLogger::Format(c.format, {c.args[0], c.args[1]});
                break;
        }
        EXPECT_EQ(text, c.expected) << "format: " << c.format;
    }
}

TEST(KavuLogger, WritesPrefixedLinesWithArgumentsAsText) {
    LoggedLines lines;
    KavuLogger::SetGlobalLevel(LogLevel::Debug);
    KavuLogger watch("Watch");
    watch.Debug("connect action");
    // Booleans are written as True and False with a capital, and a level by its name.
    watch.Info("{0} {1} {2} {3} {4} {5}", 5, true, false, LogLevel::Warning, "text", std::string("owned"));
    EXPECT_EQ(lines.Take(), (Lines{"[Watch] connect action", "[Watch] 5 True False Warning text owned"}));
}

TEST(KavuLogger, GlobalLevelAdmitsOnlyMessagesAtOrAboveIt) {
    LoggedLines lines;
    for (const LevelCase& c : kLevelCases) {
        KavuLogger::SetGlobalLevel(c.global);
        KavuLogger logger("L");
        LogAt(logger, c.message, "m");
        // Take also empties the collector, so each count covers this case alone.
        EXPECT_EQ(lines.Take().size(), c.written ? 1u : 0u)
            << "global " << ToString(c.global) << ", message " << ToString(c.message);
    }
}

TEST(KavuLogger, StartsAtInfoDroppingDebugAndWritingError) {
    LoggedLines lines;
    // Expects the level a process starts with; neither this test nor LoggedLines sets it.
    EXPECT_EQ(KavuLogger::GlobalLevel(), LogLevel::Info);
    KavuLogger logger("L");
    logger.Debug("dropped");
    logger.Error("written");
    EXPECT_EQ(lines.Take(), (Lines{"[L] written"}));
}

TEST(KavuLogger, SettingTheGlobalLevelResetsEveryLiveLoggerAndLaterOnes) {
    KavuLogger first("First");
    KavuLogger second("Second");
    second.SetLevel(LogLevel::Verbose);
    { KavuLogger gone("Gone"); }
    // By now one logger has raised its own detail to Verbose and another has been destroyed. The
    // reset must overwrite the former and must not reach for the latter.
    KavuLogger::SetGlobalLevel(LogLevel::Warning);
    EXPECT_EQ(first.Level(), LogLevel::Warning);
    EXPECT_EQ(second.Level(), LogLevel::Warning);
    KavuLogger later("Later");
    EXPECT_EQ(later.Level(), LogLevel::Warning);
}

TEST(KavuLogger, SettingOneLoggersLevelChangesNothingElse) {
    KavuLogger first("First");
    KavuLogger second("Second");
    // Error differs from the starting Info, so a change leaking to the global level or to the
    // second logger would show.
    first.SetLevel(LogLevel::Error);
    EXPECT_EQ(KavuLogger::GlobalLevel(), LogLevel::Info);
    EXPECT_EQ(second.Level(), LogLevel::Info);
}

TEST(KavuLogger, IsEnabledForLevelsAtOrAboveItsOwn) {
    KavuLogger logger("L");
    logger.SetLevel(LogLevel::Warning);
    EXPECT_TRUE(logger.IsEnabledFor(LogLevel::Warning));
    EXPECT_TRUE(logger.IsEnabledFor(LogLevel::Error));
    EXPECT_FALSE(logger.IsEnabledFor(LogLevel::Info));
}

TEST(KavuLogger, WritesToThePluginWhenThereIsOneElseToStandardErrorOnlyWhenAsked) {
    struct Case {
        bool plugin;
        bool standardError;
        std::size_t pluginLines;
        const char* standardErrorText;
    };
    // With a plugin present, standard error stays empty even when it was asked for; without one, a
    // line goes there only on request and is otherwise dropped.
    const Case cases[] = {
        {false, false, 0, ""},
        {false, true, 0, "[L] line\n"},
        {true, false, 1, ""},
        {true, true, 1, ""},
    };
    KavuLogger logger("L");
    for (const Case& c : cases) {
        std::optional<LoggedLines> lines;
        // The collector lives for one pass. Its destructor removes the plugin output, so a
        // following case without a plugin really starts without one.
        if (c.plugin) lines.emplace();
        KavuLogger::SetStandardErrorOutput(c.standardError);
        // Must begin before the logging call, as only output written between here and
        // GetCapturedStderr is returned.
        testing::internal::CaptureStderr();
        logger.Error("line");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.standardErrorText);
        EXPECT_EQ(lines ? lines->Take().size() : 0u, c.pluginLines);
    }
}

TEST(LogLevel, ToStringGivesTheMemberNameOrTheNumber) {
    EXPECT_EQ(ToString(LogLevel::Verbose), "Verbose");
    EXPECT_EQ(ToString(LogLevel::Off), "Off");
    // No member has the value 9, so the number itself is written.
    EXPECT_EQ(ToString(static_cast<LogLevel>(9)), "9");
}
