#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program run beside a test (a bus daemon, a mock service), ended with it. Its standard error stays the
// test's, so what it complains of shows in the test's output.
class ChildProcess {
public:
    enum class Output { Captured, Discarded };

    // Runs arguments[0], found on the PATH, with the test's environment plus the given "NAME=value" entries,
    // which override those of the same name. Throws std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 Output output);
    // Asks it to stop (SIGTERM), then kills it if it has not stopped within a few seconds.
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output (Output::Captured), without the newline; empty when it wrote
    // none within patience or has ended.
    std::string ReadLine(std::chrono::milliseconds patience);
    // Whether it has not ended yet.
    bool Running();

private:
    pid_t _pid = -1;
    int _output = -1;
    bool _ended = false;
};
