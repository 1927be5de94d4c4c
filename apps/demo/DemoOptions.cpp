/*
 * Turns the command line into a DemoOptions, or throws std::invalid_argument with a message for
 * the user. Parse registers one handler per option; those that take a number, a size or a scene
 * pass the text through a strict converter, which accepts the whole text or throws. Once every
 * option is read, Parse checks the combinations, so the order in which the user gives them does
 * not matter. File names, the watch's name and the platform are stored as given, with no check
 * here.
 */
#include "apps/demo/DemoOptions.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "apps/options/CommandLine.h"
#include "engine/core/ClockTime.h"

namespace {

// A finite number of seconds that the engine's clock can count, and more than 0 unless zero is allowed.
double Seconds(const std::string& text, bool zeroAllowed = false) {
    double seconds = 0;
    // from_chars skips no leading spaces and stops at the first character that does not fit, so
    // the end is compared too: "5s" parses as 5 but is refused for the "s" left over.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const bool inRange = zeroAllowed ? seconds >= 0 : seconds > 0;
    // from_chars also reads "inf" and "nan" as numbers, which is why isfinite is asked as well.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || !inRange)
        throw std::invalid_argument(std::string(zeroAllowed ? "not a number of seconds from 0 on: "
                                                            : "not a positive number of seconds: ") +
                                    text);
    // A number can be finite and still too large for the engine's clock, which is checked here so
    // that the run does not start with a time it cannot represent.
    if (!ClockTime::FromSeconds(seconds))
        throw std::invalid_argument("more seconds than the clock can count: " + text);
    return seconds;
}

// A time within the run, from its start (0) on.
double Moment(const std::string& text) {
    // 0 is allowed because a picture may be wanted at the very start, whereas a run or an interval
    // of 0 seconds is refused.
    return Seconds(text, true);
}

// "WIDTHxHEIGHT", each 1 to 8192 pixels.
void Size(const std::string& text, int& width, int& height) {
    constexpr int kMax = 8192;
    const char* end = text.data() + text.size();
    // For "1280x720" this reads 1280 and leaves x at the letter; the second call then has to use
    // up all the rest. The numbers go straight into the caller's variables, so they may have
    // changed even when the text is refused.
    const auto [x, widthError] = std::from_chars(text.data(), end, width);
    // "1280" alone leaves x at the end of the text, where there is no character to compare, so
    // that test comes first.
    if (widthError == std::errc() && x != end && *x == 'x') {
        const auto [last, heightError] = std::from_chars(x + 1, end, height);
        // The range is tested only after both numbers are known to be read: "0x720" and "9000x720"
        // parse well and fail here.
        if (heightError == std::errc() && last == end && width > 0 && height > 0 && width <= kMax &&
            height <= kMax)
            return;
    }
    throw std::invalid_argument("not a size such as 1280x720: " + text);
}

// 0 to the largest int.
int Seed(const std::string& text) {
    int seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // A number too large for an int, such as 2147483648, comes back as an error from from_chars;
    // "-5" parses and is caught by the last test.
    if (error != std::errc() || end != text.data() + text.size() || seed < 0)
        throw std::invalid_argument("not a seed (a whole number from 0 to 2147483647): " + text);
    return seed;
}

// The match is exact, case included: "Sensors" throws.
DemoOptions::Scene SceneNamed(const std::string& name) {
    if (name == "launcher") return DemoOptions::Scene::Launcher;
    if (name == "sensors") return DemoOptions::Scene::Sensors;
    throw std::invalid_argument("no scene \"" + name + "\" (launcher or sensors)");
}

}  // namespace

// The handlers hold references to the local options and run inside the Parse call at the end of
// the chain, while it is alive. The checks below run even when --help or --version is given, so a
// bad combination throws before the caller can see those flags.
DemoOptions DemoOptions::Parse(int argc, const char* const* argv) {
    DemoOptions options;
    CommandLine()
        .Flag("--help", [&] { options.help = true; })
        .Flag("-h", [&] { options.help = true; })
        .Flag("--version", [&] { options.version = true; })
        .Flag("--window", [&] { options.window = true; })
        .Flag("--list-widgets", [&] { options.listWidgets = true; })
        .Value("--virtual", [&](const std::string& v) { options.virtualSeconds = Seconds(v); })
        .Value("--watch-name", [&](const std::string& v) { options.watchName = v; })
        .Value("--scene", [&](const std::string& v) { options.scene = SceneNamed(v); })
        .Value("--script", [&](const std::string& v) { options.scriptFile = v; })
        .Value("--scenario", [&](const std::string& v) { options.scenarioFile = v; })
        .Value("--record", [&](const std::string& v) { options.recordFile = v; })
        .Value("--platform", [&](const std::string& v) { options.platform = v; })
        .Value("--link-loss-every", [&](const std::string& v) { options.linkLossEverySeconds = Seconds(v); })
        .Value("--snapshot", [&](const std::string& v) { options.snapshotFile = v; })
        .Value("--at", [&](const std::string& v) { options.snapshotAt = Moment(v); })
        .Value("--seed", [&](const std::string& v) { options.seed = Seed(v); })
        .Value("--size",
               [&](const std::string& v) { Size(v, options.snapshotWidth, options.snapshotHeight); })
        .Parse(argc, argv);
    // The scene must be final before this is asked: "--scenario tour.txt --scene sensors" names
    // the file first and is fine. Without --scene the launcher is assumed, so --scenario alone is
    // refused. An empty file name counts as none.
    if (options.scene == Scene::Launcher && !options.scenarioFile.empty())
        throw std::invalid_argument(
            "--scenario is for the example scene (--scene sensors); the launcher takes --script");
    if (options.scene == Scene::Sensors && !options.scriptFile.empty())
        throw std::invalid_argument("--script is for the launcher; the example scene takes --scenario");
    // The two exclude each other because a window follows real time and a virtual run goes as fast
    // as it can.
    if (options.window && options.virtualSeconds)
        throw std::invalid_argument(
            "--window shows the demo live, in real time; --virtual runs with no display (a picture: "
            "--snapshot)");
    // The order of these three checks matters. This one ties a snapshot to a virtual run and the
    // next ties --at to a snapshot, so whenever snapshotAt is set, virtualSeconds is set too and
    // the third may dereference it.
    if (!options.snapshotFile.empty() && !options.virtualSeconds)
        throw std::invalid_argument("--snapshot needs --virtual");
    if (options.snapshotAt && options.snapshotFile.empty())
        throw std::invalid_argument("--at needs --snapshot");
    // The end itself still counts as within the run: with --virtual 9, --at 8.7 and --at 9 pass
    // and --at 9.5 throws.
    if (options.snapshotAt && *options.snapshotAt > *options.virtualSeconds)
        throw std::invalid_argument("--at is after the end of the run");
    return options;
}

// The text repeats defaults that are set elsewhere, such as 1280x720, "Kavu Watch", android and
// seed 1 from DemoOptions, so a change to one of them has to be made here as well. The pointer is
// to a string literal and stays valid for the whole run.
const char* DemoOptions::Usage() {
    return R"(Usage: kavu_demo [options]
The launcher, or the example scene, against a simulated watch, on a simulated headset.

A simulated watch and two decoys (one that serves no protocol, one that never answers a connection)
advertise on a virtual radio. The watch manager finds the watch by name and connects.

The launcher (the default scene): a scripted user wears the watch, aims the watch's ray at the widgets by
turning the wrist, taps, turns the palm up, pinches and presses the tap key. Its built-in tour unlocks the
menu, dials, pops bubbles, changes the settings, fades into VR, puts the settings back, switches the
input method and locks the menu. The view shows the menu, the hovered widget and the clicks, the prompt, the dialed number, the
bubbles, the settings, the VR fade and every vibration the watch received. In real time on a terminal,
keys take over: Tab and Backspace aim the ray at the next or previous widget, Space taps, u turns the
palm up and d down. In the window (--window), the mouse is the headset's gaze: the pointer aims the
gaze ray at what is under it, a left click or the space bar taps, the terminal's keys work there too
and Escape closes it; the watch's own taps and turns go on beside it.

The example scene (--scene sensors) shows what the watch reports: connection, acceleration, angular
velocity, orientation, touch, dial, taps, the haptic pulses chosen by gaze (and received by the watch),
and the wrist tracker's calibration and posed wrist.

Options (each also as --name=value):
  --virtual SECONDS          run SECONDS of virtual time as fast as possible, then print a summary
  --scene launcher|sensors   the launcher (default) or the example scene
  --script FILE              the launcher's user script (default: the built-in tour); one action a
                             line, "<seconds> <command> [args]": aim NAME, slide FRACTION NAME, tap,
                             palmup, palmdown, pinch, key, linkloss ("aim bubble": the nearest bubble)
  --list-widgets             the widget names aim and slide take, one a line
  --watch-name NAME          the name fragment the watch manager looks for (default "Kavu Watch")
  --scenario FILE            the example scene's scenario script for the watch (default: a built-in
                             tour of every input)
  --record FILE              write every message the Android plugin sent to the SDK, with its time, to FILE
  --link-loss-every SECONDS  walk out of the watch's range every SECONDS (the watch reconnects each time)
  --platform NAME            the platform played, each with its own backend and BLE stack stand-in:
                             android (the headset, default), android-jvm (the headset with the plugin
                             as a Java class in a Java virtual machine), windows-editor, macos-editor,
                             uwp, or linux (a Linux desktop: BlueZ's API served by our bluetoothd on a
                             private bus); bluez is a Linux desktop on this machine's BlueZ and adapter
  --snapshot FILE            with --virtual: write the headset's view as a PNG picture, drawn with no display
  --at SECONDS               the virtual time of the picture (default: the end of the run)
  --size WIDTHxHEIGHT        the picture's size in pixels, or the window's at its start (default 1280x720)
  --window                   show the headset's view live in a window (real time; the terminal prints
                             the events)
  --seed N                   start the random numbers (the bubbles) from N (default: 1 in a virtual run,
                             so that its pictures repeat; from the system in real time)
  --version                  the demo's version
  --help                     this text

In real time the view refreshes in place; stop with Ctrl-C (or close the window).

Examples:
  kavu_demo                                        the launcher live on the terminal
  kavu_demo --virtual 120                          the launcher's tour in virtual time, then its steps
  kavu_demo --script my-tour.txt --virtual 60      the launcher played from a user script
  kavu_demo --scene sensors --virtual 60           the example scene for a minute of virtual time
  kavu_demo --virtual 9 --snapshot view.png --at 8.7   the headset's view at 8.7 s as a picture
  kavu_demo --window                               live in a window, the mouse as the gaze
)";
}
