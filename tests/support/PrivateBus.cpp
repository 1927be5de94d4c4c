/*
 * Runs a dbus-daemon for one test, on a socket inside a fresh temporary folder. The constructor
 * makes the folder, writes a configuration that points the daemon at it, starts the daemon and
 * waits for the address it prints. The destructor stops the daemon first and removes the folder
 * after it.
 */
#include "tests/support/PrivateBus.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace {

// A session-type bus that lets every client own any name and call anything: the tests play the system
// services themselves.
constexpr const char* kConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@FOLDER@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the X's in place, so pattern holds
// the real name afterwards.
std::filesystem::path MakeFolder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        (std::filesystem::path(temporary && *temporary ? temporary : "/tmp") / "kavu-bus-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the private bus");
    return pattern;
}

// Errors are dropped because this runs in a destructor and while another exception is handled.
void RemoveFolder(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

PrivateBus::PrivateBus() : _folder(MakeFolder()) {
    try {
        const std::filesystem::path configuration = _folder / "bus.conf";
        std::string text = kConfiguration;
        // 8 is the length of "@FOLDER@".
        text.replace(text.find("@FOLDER@"), 8, _folder.string());
        // The temporary stream closes with this statement, so the daemon finds a complete file.
        std::ofstream(configuration) << text;
        using Kavu::Util::ChildProcess;
        _daemon = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--nofork", "--nosyslog", "--print-address=1",
                                     "--config-file=" + configuration.string()},
            ChildProcess::Output::Captured);
        // The daemon prints its address once it listens.
        _address = _daemon->ReadLine(std::chrono::seconds(30));
        if (_address.empty()) throw std::runtime_error("the private bus daemon printed no address");
    } catch (...) {
        // A constructor that throws gets no destructor call, so the same cleanup is repeated here.
        _daemon.reset();
        RemoveFolder(_folder);
        throw;
    }
}

PrivateBus::~PrivateBus() {
    _daemon.reset();
    RemoveFolder(_folder);
}
