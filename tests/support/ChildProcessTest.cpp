// The helper that runs a bus daemon or a mock beside a test: its output, its environment, its end.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ChildProcessTest, ReadsItsOutputLineByLine) {
    ChildProcess child({"sh", "-c", "echo first; echo second; exec sleep 30"}, {},
                       ChildProcess::Output::Captured);
    EXPECT_EQ(child.ReadLine(10s), "first");
    EXPECT_EQ(child.ReadLine(10s), "second");
    // Nothing more within patience, and nothing once it is gone.
    EXPECT_EQ(child.ReadLine(50ms), "");
    EXPECT_TRUE(child.Running());
}

TEST(ChildProcessTest, EnvironmentEntriesOverrideThoseOfTheTest) {
    setenv("KAVU_CHILD_KEPT", "kept", 1);
    setenv("KAVU_CHILD_REPLACED", "old", 1);
    ChildProcess child({"sh", "-c", "echo $KAVU_CHILD_KEPT $KAVU_CHILD_REPLACED $KAVU_CHILD_ADDED"},
                       {"KAVU_CHILD_REPLACED=new", "KAVU_CHILD_ADDED=added"}, ChildProcess::Output::Captured);
    EXPECT_EQ(child.ReadLine(10s), "kept new added");
}

TEST(ChildProcessTest, EndsWithTheFixtureEvenWhenItIgnoresTheRequestToStop) {
    {
        ChildProcess stubborn({"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 1; done"}, {},
                              ChildProcess::Output::Captured);
        ASSERT_EQ(stubborn.ReadLine(10s), "ready");
    }
    // Reaching here at all is the check: the destructor killed it rather than waiting forever.
}

TEST(ChildProcessTest, AProgramNotOnThePathIsAClearError) {
    try {
        ChildProcess missing({"kavu-no-such-program"}, {}, ChildProcess::Output::Discarded);
        FAIL() << "started a program that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("kavu-no-such-program"), std::string::npos);
    }
}

TEST(ChildProcessTest, ReportsItsEnd) {
    ChildProcess quick({"true"}, {}, ChildProcess::Output::Discarded);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (quick.Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(quick.Running());
}

}  // namespace
