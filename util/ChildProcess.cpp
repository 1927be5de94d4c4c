/*
 * Starts a program with fork and execve, optionally captures its standard output through a pipe,
 * and later signals and reaps it. The path search and the argument and environment arrays are
 * finished before the fork, so the child allocates nothing. The child reports a failed start
 * through a status pipe that a successful execve closes, and the constructor reads that pipe
 * before it returns. From then on _pid, _status and _output hold the state. Once a waitpid has
 * filled _status, the pid may belong to another process, so each method checks _status before it
 * signals or waits.
 */
#include "util/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace Kavu::Util {

namespace {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        // The '=' stays in the name, so that an override "PATH=/x" replaces "PATH=/bin" but leaves
        // "PATHEXT=a" in place.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const std::string& override : overrides) overridden |= override.starts_with(name);
        if (!overridden) environment.push_back(entry);
    }
    environment.insert(environment.end(), overrides.begin(), overrides.end());
    return environment;
}

// The result borrows the strings' buffers, so they must outlive it unchanged; execve finds the end
// of the array by the final null.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) pointers.push_back(string.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Searched before forking: the child may only make calls that are safe after forking a threaded process.
std::string FindOnPath(const std::string& program) {
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    // The <= admits an empty last entry, which means the current folder: for "/bin:" the second
    // round has start = 5 = size and tries ".".
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::filesystem::path candidate =
            std::filesystem::path(end > start ? folders.substr(start, end - start) : ".") / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// Owns both descriptors. -1 marks an end as closed or handed over, so closing it again does
// nothing.
struct Pipe {
    int read = -1;
    int write = -1;

    Pipe() {
        int ends[2];
        // With O_CLOEXEC the pipe's own descriptors vanish at execve; a copy made by dup2 lacks
        // the flag and stays open in the program.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make a pipe: " + std::string(std::strerror(errno)));
        read = ends[0];
        write = ends[1];
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (read >= 0) ::close(read);
        read = -1;
    }
    void CloseWrite() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

// In the child: reports errno on the status pipe and ends.
[[noreturn]] void Fail(int status) {
    // Saved first, because the write may change errno.
    const int error = errno;
    [[maybe_unused]] const auto written = ::write(status, &error, sizeof error);
    ::_exit(127);
}

void Redirect(int status, const char* file, int flags, int target) {
    const int opened = ::open(file, flags | O_CLOEXEC, 0644);
    if (opened < 0 || ::dup2(opened, target) < 0) Fail(status);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, Output output, Errors errors,
                           const std::vector<std::string>& environment)
    : ChildProcess(arguments, output, errors, {}, environment) {}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& log,
                           const std::vector<std::string>& environment)
    : ChildProcess(arguments, Output::Kept, Errors::Kept, log, environment) {}

// Both public constructors end here. A log that is not empty takes precedence over output and
// errors.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments, Output output, Errors errors,
                           const std::string& log, const std::vector<std::string>& environment) {
    // An empty argument list throws std::out_of_range here, before any pipe or process exists.
    const std::string program = FindOnPath(arguments.at(0));
    if (program.empty()) throw std::runtime_error("cannot start " + arguments.at(0) + ": not on the PATH");
    std::vector<std::string> argumentStrings = arguments;
    std::vector<std::string> environmentStrings = EnvironmentWith(environment);
    const std::vector<char*> argv = Pointers(argumentStrings);
    const std::vector<char*> envp = Pointers(environmentStrings);
    std::optional<Pipe> captured;
    if (output == Output::Captured) captured.emplace();
    // Closed on exec: the parent reads nothing from it when the program started, its errno when not.
    Pipe status;

    _pid = ::fork();
    if (_pid == 0) {
        // It goes with the thread that started it, and stops when told to whatever signals we block.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The signal mask and ignored signals survive execve. Left blocked or ignored, SIGTERM
        // would have no effect and Stop would have to wait out its patience and kill.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        Redirect(status.write, "/dev/null", O_RDONLY, STDIN_FILENO);
        if (!log.empty()) {
            Redirect(status.write, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDOUT_FILENO);
            // Copying the descriptor instead of opening the log twice gives both streams one file
            // offset, so neither overwrites the other.
            if (::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) Fail(status.write);
        } else {
            if (captured && ::dup2(captured->write, STDOUT_FILENO) < 0) Fail(status.write);
            if (output == Output::Discarded) Redirect(status.write, "/dev/null", O_WRONLY, STDOUT_FILENO);
            if (errors == Errors::Discarded) Redirect(status.write, "/dev/null", O_WRONLY, STDERR_FILENO);
        }
        ::execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve failed, since it does not return on success.
        Fail(status.write);
    }
    if (_pid < 0) throw std::runtime_error("cannot start " + arguments.at(0) + ": " + std::strerror(errno));
    // While the parent held its own write end, the read below would never see the end of the pipe
    // and would block after a successful start.
    status.CloseWrite();
    int error = 0;
    ssize_t got;
    do got = ::read(status.read, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    // No bytes mean that execve closed the pipe. Otherwise the child has failed and is reaped
    // here, because a constructor that throws gets no destructor call.
    if (got > 0) {
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
        throw std::runtime_error("cannot start " + arguments.at(0) + ": " + std::strerror(error));
    }
    if (captured) {
        // The read end now belongs to this object, and -1 keeps the Pipe from closing it. The
        // parent's write end closes with the Pipe, so that ReadLine can see the end of the output.
        _output = captured->read;
        captured->read = -1;
    }
}

ChildProcess::~ChildProcess() {
    Stop();
    if (_output >= 0) ::close(_output);
}

void ChildProcess::Stop(std::chrono::milliseconds patience) {
    if (!Running()) return;
    ::kill(_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // waitpid has no timeout, hence the polling; each Running() also reaps the child if it has
    // ended.
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!Running()) return;
    ::kill(_pid, SIGKILL);
    int status = 0;
    if (::waitpid(_pid, &status, 0) == _pid) _status = status;
}

void ChildProcess::Signal(int signal) {
    // A child that has ended but is not yet reaped keeps its pid, so the number cannot pass to
    // another process between the check and the kill.
    if (Running()) ::kill(_pid, signal);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds patience) {
    std::string line;
    // One deadline covers the whole line, however many bytes arrive separately.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (char c = 0; _output >= 0;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{_output, POLLIN, 0};
        // A negative timeout would make poll wait without limit, so an expired deadline returns
        // first.
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) != 1) return {};
        // Single bytes are read so that nothing after the newline is taken from the pipe before
        // the next call. At the end of the output read gives 0.
        if (::read(_output, &c, 1) != 1) return {};
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

bool ChildProcess::Running() {
    return _pid > 0 && !ExitStatus();
}

std::optional<int> ChildProcess::Wait() {
    int status = 0;
    // A child can be reaped only once, so the status is kept for later calls. It is the raw value
    // for WIFEXITED and its kin: on Linux exit code 3 is stored as 768.
    if (!_status && _pid > 0 && ::waitpid(_pid, &status, 0) == _pid) _status = status;
    return _status;
}

std::optional<int> ChildProcess::ExitStatus() {
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, which leaves _status empty.
    if (!_status && _pid > 0 && ::waitpid(_pid, &status, WNOHANG) == _pid) _status = status;
    return _status;
}

}  // namespace Kavu::Util
