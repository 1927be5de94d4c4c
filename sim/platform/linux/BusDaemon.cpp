#include "sim/platform/linux/BusDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace Kavu::Sim {

namespace {

constexpr int kPatienceMs = 10'000;

}  // namespace

BusDaemon::BusDaemon() {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot start dbus-daemon: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    // It warns of limits it may not raise without root's capabilities; a failure shows as no address.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* arguments[] = {"dbus-daemon", "--session",         "--nofork",
                               "--nosyslog",  "--print-address=1", nullptr};
    // Whatever signals this process blocks or ignores, the daemon must stop when told to.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stopping);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int failed = posix_spawnp(&_pid, arguments[0], &actions, &attributes,
                                    const_cast<char* const*>(arguments), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failed != 0) {
        ::close(pipe[0]);
        throw std::runtime_error("cannot start dbus-daemon: install it (scripts/setup)");
    }
    _address = ReadAddress(pipe[0]);
    ::close(pipe[0]);
    if (_address.empty()) {
        Stop();
        throw std::runtime_error("dbus-daemon printed no address");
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
