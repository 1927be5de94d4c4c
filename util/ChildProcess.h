#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Kavu::Util {

// A program run beside this one (a bus daemon, a mock service, an X server), ended with it: when this
// object goes, and when the thread that started it ends, however that happens.
class ChildProcess {
public:
    // Where its standard output goes, and its standard error.
    enum class Output { Kept, Captured, Discarded };
    enum class Errors { Kept, Discarded };

    // Runs arguments[0], found on the PATH, with standard input from /dev/null and this process's
    // environment plus the given "NAME=value" entries, which replace those of the same name. Throws
    // std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, Output output, Errors errors = Errors::Kept,
                 const std::vector<std::string>& environment = {});
    // The same with its standard output and error both written to the file log.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& log,
                 const std::vector<std::string>& environment = {});
    // Stop().
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output (Output::Captured), without the newline; empty when it wrote
    // none within patience or has ended.
    std::string ReadLine(std::chrono::milliseconds patience);
    // Whether it has not ended yet.
    bool Running();
    // Its wait status once it has ended.
    std::optional<int> ExitStatus();
    // Waits for its end; its wait status.
    std::optional<int> Wait();
    void Signal(int signal);
    // Asks it to stop (SIGTERM), kills it if it has not within patience, and waits for its end.
    void Stop(std::chrono::milliseconds patience = std::chrono::seconds(5));

private:
    ChildProcess(const std::vector<std::string>& arguments, Output output, Errors errors,
                 const std::string& log, const std::vector<std::string>& environment);

    pid_t _pid = -1;
    int _output = -1;
    std::optional<int> _status;
};

}  // namespace Kavu::Util
