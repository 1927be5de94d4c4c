#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "util/ChildProcess.h"

// A D-Bus daemon of the test's own: its socket in a folder of its own, no root and no system bus needed.
// Stopped, and its folder removed, when the fixture goes.
class PrivateBus {
public:
    // Throws std::runtime_error when the daemon does not start.
    PrivateBus();
    ~PrivateBus();

    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // The address a client connects to ("unix:path=...,guid=...").
    const std::string& Address() const { return _address; }
    // The folder of its own, where a test may keep other files (a mock's log).
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::unique_ptr<Kavu::Util::ChildProcess> _daemon;
    std::string _address;
};
