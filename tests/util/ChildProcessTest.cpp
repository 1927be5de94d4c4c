// The helper that runs a program beside ours (a bus daemon, a mock, an X server): its output, its
// environment, its end.
#include "util/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kavu::Util::ChildProcess;
using Output = ChildProcess::Output;

// Waits for its end within a generous patience; its wait status, if it ended.
std::optional<int> WaitForEnd(ChildProcess& child) {
    // The deadline turns a program that hangs into a failed check instead of a test that never
    // returns.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (child.Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    return child.ExitStatus();
}

// A file that cannot be opened reads as empty text, which then fails the comparison in the test.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

TEST(ChildProcessTest, ReadsItsOutputLineByLine) {
    // The exec turns the shell into the sleep, so the child stays one process that lives on
    // without writing.
    ChildProcess child({"sh", "-c", "echo first; echo second; exec sleep 30"}, Output::Captured);
    EXPECT_EQ(child.ReadLine(10s), "first");
    EXPECT_EQ(child.ReadLine(10s), "second");
    // Nothing more within patience.
    EXPECT_EQ(child.ReadLine(50ms), "");
    EXPECT_TRUE(child.Running());
}

TEST(ChildProcessTest, EnvironmentEntriesOverrideThoseOfThisProcess) {
    // One variable is set only here, one both here and in the entries, and one only in the
    // entries, so the printed line shows inheritance, override and addition at once.
    setenv("KAVU_CHILD_KEPT", "kept", 1);
    setenv("KAVU_CHILD_REPLACED", "old", 1);
    ChildProcess child({"sh", "-c", "echo $KAVU_CHILD_KEPT $KAVU_CHILD_REPLACED $KAVU_CHILD_ADDED"},
                       Output::Captured, ChildProcess::Errors::Kept,
                       {"KAVU_CHILD_REPLACED=new", "KAVU_CHILD_ADDED=added"});
    EXPECT_EQ(child.ReadLine(10s), "kept new added");
}

TEST(ChildProcessTest, ALogFileTakesBothStreamsAndDiscardedOnesGoNowhere) {
    // The process id keeps test programs that run at the same time from sharing a log.
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("kavu-child-" + std::to_string(::getpid()) + ".log");
    {
        ChildProcess child({"sh", "-c", "echo out; echo err >&2"}, log.string());
        // The log is read only after the program has ended, when both lines have been written.
        ASSERT_TRUE(WaitForEnd(child));
    }
    // Both lines in the order they were written show that neither stream overwrote the other.
    EXPECT_EQ(Contents(log), "out\nerr\n");
    std::filesystem::remove(log);
    // Discarded streams: nothing reaches a captured pipe, and the program is not disturbed by writing.
    ChildProcess quiet({"sh", "-c", "echo err >&2; echo out"}, Output::Discarded,
                       ChildProcess::Errors::Discarded);
    const auto status = WaitForEnd(quiet);
    ASSERT_TRUE(status);
    // The shell's exit code is that of its last command, the echo to standard output, so 0 means
    // that write succeeded.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // With no captured output there is nothing to read, and the answer is the empty line.
    EXPECT_EQ(quiet.ReadLine(50ms), "");
}

// Runs scripts that end by themselves or by a signal, and checks that the wait status tells the
// two apart.
TEST(ChildProcessTest, ReportsHowItEnded) {
    struct Case {
        const char* script;
        int signal;  // sent once it is ready; 0 for none
        bool exited;
        int code;  // exit code or signal number
    };
    // In the third case the signal itself ends the sleep. In the last the shell catches SIGTERM
    // and exits with 5, so it counts as exited although a signal was sent.
    const Case cases[] = {
        {"echo ready", 0, true, 0},
        {"echo ready; exit 3", 0, true, 3},
        {"echo ready; exec sleep 30", SIGINT, false, SIGINT},
        {"trap 'exit 5' TERM; echo ready; while :; do sleep 0.01; done", SIGTERM, true, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.script);
        ChildProcess child({"sh", "-c", test.script}, Output::Captured);
        // Waiting for "ready" matters for the last case: its trap is set before the echo, and a
        // SIGTERM sent earlier would end the shell without running it.
        ASSERT_EQ(child.ReadLine(10s), "ready");
        if (test.signal) child.Signal(test.signal);
        const auto status = child.Wait();
        ASSERT_TRUE(status);
        EXPECT_EQ(WIFEXITED(*status), test.exited);
        // WEXITSTATUS has a meaning only after a normal exit and WTERMSIG only after death by a
        // signal, so the expected kind picks the macro.
        EXPECT_EQ(test.exited ? WEXITSTATUS(*status) : WTERMSIG(*status), test.code);
        EXPECT_FALSE(child.Running());
    }
}

TEST(ChildProcessTest, StopKillsWhatIgnoresTheRequestToStop) {
    ChildProcess stubborn({"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 0.01; done"},
                          Output::Captured);
    ASSERT_EQ(stubborn.ReadLine(10s), "ready");
    // The script ignores SIGTERM and loops forever, so once the 100 ms are over only SIGKILL can
    // end it.
    stubborn.Stop(100ms);
    ASSERT_TRUE(stubborn.ExitStatus());
    EXPECT_TRUE(WIFSIGNALED(*stubborn.ExitStatus()) && WTERMSIG(*stubborn.ExitStatus()) == SIGKILL);
}

TEST(ChildProcessTest, SignalsWeBlockStillStopIt) {
    // A program started from a thread that blocks SIGTERM (as threads waiting on signals do) still stops.
    sigset_t terminate, previous;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    // A child inherits the signal mask of the thread that starts it, through exec as well, so the
    // block has to be in place while the constructor runs.
    pthread_sigmask(SIG_BLOCK, &terminate, &previous);
    ChildProcess child({"sh", "-c", "echo ready; exec sleep 30"}, Output::Captured);
    // Restored at once, so the block covers the start and nothing else in this test.
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ASSERT_EQ(child.ReadLine(10s), "ready");
    child.Stop(10s);
    ASSERT_TRUE(child.ExitStatus());
    // Checks for SIGTERM and not just for an end: with the signal still blocked, the child would
    // have lasted until it was killed with SIGKILL.
    EXPECT_TRUE(WIFSIGNALED(*child.ExitStatus()) && WTERMSIG(*child.ExitStatus()) == SIGTERM);
}

TEST(ChildProcessTest, WhatCannotBeStartedIsAClearError) {
    // A bare name has to be looked up on the PATH, while one with slashes is a path already; both
    // must fail in the constructor.
    for (const char* program : {"kavu-no-such-program", "/kavu/no/such/program"}) {
        SCOPED_TRACE(program);
        try {
            ChildProcess missing({program}, Output::Discarded);
            FAIL() << "started a program that does not exist";
        } catch (const std::runtime_error& error) {
            // The message has to name the program, so that a failed start can be understood from
            // the text alone.
            EXPECT_NE(std::string(error.what()).find(program), std::string::npos);
        }
    }
}

}  // namespace
