/*
 * Starts a program with posix_spawn, optionally captures its standard output through a pipe, and
 * ends it on destruction. ReadLine takes lines from that pipe within a time limit. Running also
 * collects the exit status, and the flag it sets keeps the destructor from signalling a process
 * that is gone.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        // The '=' is kept in the name, so an override of PATHS does not remove PATH.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& override : overrides) overridden |= override.starts_with(name);
        if (!overridden) environment.push_back(entry);
    }
    environment.insert(environment.end(), overrides.begin(), overrides.end());
    return environment;
}

// The pointers borrow the strings' buffers, so the strings must outlive them unchanged. The null
// ends the list, as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, Output output) {
    int pipe[2] = {-1, -1};
    // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copy that dup2 makes as
    // descriptor 1 stays open there.
    if (output == Output::Captured && pipe2(pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output == Output::Captured)
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> argumentStrings = arguments;
    std::vector<std::string> environmentStrings = EnvironmentWith(environment);
    const int failed = posix_spawnp(&_pid, argumentStrings.at(0).c_str(), &actions, nullptr,
                                    Pointers(argumentStrings).data(), Pointers(environmentStrings).data());
    posix_spawn_file_actions_destroy(&actions);
    if (output == Output::Captured) {
        // While this write end stayed open, reading would not reach the end of the output after
        // the child exits.
        close(pipe[1]);
        _output = pipe[0];
    }
    if (failed != 0) {
        // The destructor does not run for a constructor that throws, so the pipe is closed here.
        if (_output >= 0) close(_output);
        throw std::runtime_error("cannot start " + arguments.at(0) + ": " + std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    if (!_ended) {
        // SIGTERM gives the child five seconds to finish before SIGKILL; the waitpid after it
        // leaves no zombie.
        kill(_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (Running()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    if (_output >= 0) close(_output);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds patience) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (char c = 0; _output >= 0;) {
        // The limit is for the whole line, so the time left is worked out again for each byte.
        // Reading byte by byte leaves what follows the newline for the next call. A timeout or the
        // end of output drops a partial line and returns an empty string.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{_output, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) != 1) return {};
        if (read(_output, &c, 1) != 1) return {};
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

bool ChildProcess::Running() {
    // waitpid reports an ended child once and frees its pid, so the result is remembered and not
    // asked for again.
    if (!_ended && waitpid(_pid, nullptr, WNOHANG) == _pid) _ended = true;
    return !_ended;
}
