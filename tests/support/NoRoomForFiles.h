#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, every write that would grow a file fails (EFBIG), as on a full disk, where the test
// machine's /dev/full may be no device. Process-wide: for tests that run one to a process.
class NoRoomForFiles {
public:
    NoRoomForFiles() {
        _previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_previous);
        rlimit none = _previous;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles() {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousSignal);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit _previous{};
    void (*_previousSignal)(int) = SIG_DFL;
};
