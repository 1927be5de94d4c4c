#include "apps/demo/DemoOptions.h"

#include <stdexcept>
#include <string_view>

namespace {

std::string ValueOf(int& i, int argc, char** argv) {
    if (i + 1 >= argc) throw std::invalid_argument(std::string(argv[i]) + " needs a value");
    return argv[++i];
}

double Seconds(const std::string& text) {
    std::size_t used = 0;
    double seconds = 0;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !(seconds > 0))
        throw std::invalid_argument("not a positive number of seconds: " + text);
    return seconds;
}

}  // namespace

DemoOptions DemoOptions::Parse(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--virtual")
            options.virtualSeconds = Seconds(ValueOf(i, argc, argv));
        else if (arg == "--watch-name")
            options.watchName = ValueOf(i, argc, argv);
        else if (arg == "--scenario")
            options.scenarioFile = ValueOf(i, argc, argv);
        else if (arg == "--record")
            options.recordFile = ValueOf(i, argc, argv);
        else if (arg == "--platform")
            options.platform = ValueOf(i, argc, argv);
        else
            throw std::invalid_argument("unknown option " + std::string(arg) + " (try --help)");
    }
    return options;
}

const char* DemoOptions::Usage() {
    return R"(kavu_demo: the example scene against a simulated watch, on a simulated headset.

A simulated watch and a decoy device advertise on a virtual radio. The watch manager finds the watch by
name, connects, and the example scene shows what it reports: connection, acceleration, angular velocity,
orientation, touch, dial, taps, the haptic pulses chosen by gaze (and received by the watch), and the wrist
tracker's calibration and posed wrist.

Options:
  --virtual SECONDS    run SECONDS of virtual time as fast as possible, then print a summary
  --watch-name NAME    the name fragment the watch manager looks for (default "Kavu Watch")
  --scenario FILE      a scenario script for the watch (default: a built-in tour of every input)
  --record FILE        write every message the Android plugin sent to the SDK, with its time, to FILE
  --platform NAME      the platform played, each with its own backend and BLE stack stand-in:
                       android (the headset, default), windows-editor, macos-editor or uwp
  --help               this text

In real time the view refreshes in place; stop with Ctrl-C.
)";
}
