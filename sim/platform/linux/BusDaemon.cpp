#include "sim/platform/linux/BusDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace Kavu::Sim {

namespace {

constexpr int kPatienceMs = 10'000;

}  // namespace

BusDaemon::BusDaemon() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot start dbus-daemon: no pipe");
    const char* arguments[] = {"dbus-daemon", "--session",         "--nofork",
                               "--nosyslog",  "--print-address=1", nullptr};
    _pid = ::fork();
    if (_pid == 0) {
        // Only what is safe after forking a threaded process. The daemon goes with the thread that started
        // it however that ends, and stops when told to whatever signals this process blocks.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGTERM, SIG_DFL);
        ::dup2(pipe[1], STDOUT_FILENO);
        // It warns of limits it may not raise without root's capabilities; a failure shows as no address.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execvp(arguments[0], const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    ::close(pipe[1]);
    if (_pid < 0) {
        ::close(pipe[0]);
        throw std::runtime_error("cannot start dbus-daemon: no process");
    }
    _address = ReadAddress(pipe[0]);
    ::close(pipe[0]);
    if (_address.empty()) {
        Stop();
        throw std::runtime_error("dbus-daemon printed no address: install it (scripts/setup)");
    }
}

BusDaemon::~BusDaemon() {
    Stop();
}

void BusDaemon::Stop() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
}

std::string BusDaemon::ReadAddress(int output) {
    std::string line;
    char c;
    pollfd ready{output, POLLIN, 0};
    while (::poll(&ready, 1, kPatienceMs) > 0 && ::read(output, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

}  // namespace Kavu::Sim
