/*
 * Checks the command line parser through a helper that logs each handler call as text, so one
 * comparison covers both the values and the order of the calls.
 */
#include "apps/options/CommandLine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs a parser that records what it saw as "name=value" or "flag" or "@positional".
std::vector<std::string> Parse(std::vector<const char*> args) {
    std::vector<std::string> seen;
    // Stands in for the program name; no test expects it among the positionals.
    args.insert(args.begin(), "tool");
    CommandLine()
        .Flag("--quiet", [&] { seen.push_back("quiet"); })
        .Value("--level", [&](const std::string& v) { seen.push_back("level=" + v); })
        .Positional([&](const std::string& v) { seen.push_back("@" + v); })
        .Parse(static_cast<int>(args.size()), args.data());
    return seen;
}

// "--level=" must give an empty value, and "--level" followed by "a=b" must keep the equals sign
// in the value.
TEST(CommandLineTest, TakesValuesWithASpaceOrAnEqualsSign) {
    EXPECT_EQ(
        Parse({"--level", "Trace", "file", "--quiet", "--level=Off", "--level=", "--level", "a=b"}),
        (std::vector<std::string>{"level=Trace", "@file", "quiet", "level=Off", "level=", "level=a=b"}));
}

TEST(CommandLineTest, RejectsWhatItCannotRead) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--frobnicate=1"}, "unknown option --frobnicate"},
        {{"--level"}, "--level needs a value"},
        {{"--quiet=yes"}, "--quiet takes no value"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.args);
            // Reached only when Parse did not throw; the message tells which case failed.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // No positional handler is set here, so a stray word must be refused.
    const char* args[] = {"tool", "stray"};
    EXPECT_THROW(CommandLine().Parse(2, args), std::invalid_argument);
}

}  // namespace
