#include "apps/demo/DemoOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "apps/options/CommandLine.h"
#include "engine/core/ClockTime.h"

namespace {

// A positive, finite number of seconds that the engine's clock can count.
double Seconds(const std::string& text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || !(seconds > 0))
        throw std::invalid_argument("not a positive number of seconds: " + text);
    if (!ClockTime::FromSeconds(seconds))
        throw std::invalid_argument("more seconds than the clock can count: " + text);
    return seconds;
}

}  // namespace

DemoOptions DemoOptions::Parse(int argc, const char* const* argv) {
    DemoOptions options;
    CommandLine()
        .Flag("--help", [&] { options.help = true; })
        .Flag("-h", [&] { options.help = true; })
        .Value("--virtual", [&](const std::string& v) { options.virtualSeconds = Seconds(v); })
        .Value("--watch-name", [&](const std::string& v) { options.watchName = v; })
        .Value("--scenario", [&](const std::string& v) { options.scenarioFile = v; })
        .Value("--record", [&](const std::string& v) { options.recordFile = v; })
        .Value("--platform", [&](const std::string& v) { options.platform = v; })
        .Value("--link-loss-every", [&](const std::string& v) { options.linkLossEverySeconds = Seconds(v); })
        .Parse(argc, argv);
    return options;
}

const char* DemoOptions::Usage() {
    return R"(kavu_demo: the example scene against a simulated watch, on a simulated headset.

A simulated watch and two decoys (one that serves no protocol, one that never answers a connection)
advertise on a virtual radio. The watch manager finds the watch by name, connects, and the example scene
shows what it reports: connection, acceleration, angular velocity, orientation, touch, dial, taps, the
haptic pulses chosen by gaze (and received by the watch), and the wrist tracker's calibration and posed
wrist.

Options (each also as --name=value):
  --virtual SECONDS          run SECONDS of virtual time as fast as possible, then print a summary
  --watch-name NAME          the name fragment the watch manager looks for (default "Kavu Watch")
  --scenario FILE            a scenario script for the watch (default: a built-in tour of every input)
  --record FILE              write every message the Android plugin sent to the SDK, with its time, to FILE
  --link-loss-every SECONDS  walk out of the watch's range every SECONDS (the watch reconnects each time)
  --platform NAME            the platform played, each with its own backend and BLE stack stand-in:
                             android (the headset, default), windows-editor, macos-editor or uwp
  --help                     this text

In real time the view refreshes in place; stop with Ctrl-C.
)";
}
