/*
 * Turns script text into a time-ordered list of actions, and actions back into text for messages.
 * Parse cuts comments and blanks line by line, hands what remains to ParseAction, stamps the
 * result with its line number and sorts at the end. Load and BuiltInTour both go through Parse, so
 * a file and the tour meet the same checks. Errors travel as std::invalid_argument: ParseAction
 * says what is wrong, and Parse adds the source and line.
 */
#include "apps/demo/UserScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "sim/scenario/TextFile.h"
#include "util/QuotedText.h"

namespace {

using Kind = UserScript::Action::Kind;

// Searched both ways: ParseAction looks up the word, Describe the kind. Describe uses its result
// without testing for a miss, so a new Kind needs an entry here and a larger array size.
constexpr std::array<std::pair<const char*, Kind>, 8> kCommands{{{"aim", Kind::Aim},
                                                                 {"slide", Kind::Slide},
                                                                 {"tap", Kind::Tap},
                                                                 {"palmup", Kind::PalmUp},
                                                                 {"palmdown", Kind::PalmDown},
                                                                 {"pinch", Kind::Pinch},
                                                                 {"key", Kind::Key},
                                                                 {"linkloss", Kind::LinkLoss}}};

// Blank text returns early because substr would throw on a start of npos. Dropping \r as well lets
// files with CRLF line ends parse.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

UserScript::Action ParseAction(std::istringstream& line) {
    UserScript::Action action;
    std::string command;
    // The finite test matters to Parse too: a NaN time would pass the test for negatives and break
    // the ordering that its sort depends on.
    if (!(line >> action.at) || !std::isfinite(action.at) || action.at < 0.0f)
        throw std::invalid_argument("expected a time in seconds");
    if (!(line >> command)) throw std::invalid_argument("expected a command");
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const auto& entry) { return command == entry.first; });
    if (found == kCommands.end())
        throw std::invalid_argument("unknown command " + Kavu::Util::QuotedText(command));
    action.kind = found->second;
    // Only slide reads a number here; other kinds keep the default fraction. The range is tested
    // in negated form so that NaN, which fails both comparisons, is refused as well.
    if (action.kind == Kind::Slide &&
        (!(line >> action.fraction) || !(action.fraction >= 0.0f && action.fraction <= 1.0f)))
        throw std::invalid_argument("expected a fraction from 0 to 1");
    // The target is the whole rest of the line, so names may contain spaces: "4.5 aim Dialer Icon"
    // leaves " Dialer Icon", trimmed to "Dialer Icon".
    std::string rest;
    std::getline(line, rest);
    action.target = Trimmed(rest);
    const bool named = action.kind == Kind::Aim || action.kind == Kind::Slide;
    if (named && action.target.empty()) throw std::invalid_argument("expected a widget's name");
    // Stray words after a command without a name are an error, so "3.5 tap Dialer" is refused
    // rather than read as a plain tap.
    if (!named && !action.target.empty())
        throw std::invalid_argument("unexpected " + Kavu::Util::QuotedText(action.target));
    return action;
}

}  // namespace

UserScript UserScript::Parse(std::string_view text, std::string source) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    UserScript script;
    script._source = std::move(source);
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines count too, so the number matches what a text editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // trim, so "3.5 tap   # unlock" becomes "3.5 tap". A widget name therefore cannot contain
        // '#'.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        std::istringstream fields(line);
        try {
            script._actions.push_back(ParseAction(fields));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(script._source + " line " + std::to_string(number) + ": " + e.what());
        }
        script._actions.back().line = number;
    }
    if (script._actions.empty())
        throw std::invalid_argument(script._source +
                                    ": no action in it (one a line: <seconds> <command> [args])");
    // Lines may be written out of time order. Their numbers are already stamped, so messages still
    // point to the right place after the sort.
    std::stable_sort(script._actions.begin(), script._actions.end(),
                     [](const Action& a, const Action& b) { return a.at < b.at; });
    return script;
}

UserScript UserScript::Load(const std::filesystem::path& file) {
    try {
        return Parse(Kavu::Sim::TextFile::Read(file), file.string());
    } catch (const std::runtime_error& e) {
        // Gives callers one exception type for an unreadable file and a bad script. Parse's own
        // std::invalid_argument is not a std::runtime_error and passes through unchanged.
        throw std::invalid_argument(e.what());
    }
}

std::string UserScript::Where(const Action& action) const {
    return _source + " line " + std::to_string(action.line);
}

std::string UserScript::Describe(const Action& action) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                    [&](const auto& entry) { return action.kind == entry.second; });
    std::string text = found->first;
    if (action.kind == Kind::Slide) {
        // A stream prints 0.8 as "0.8", where std::to_string would give "0.800000"; the result
        // reads like the script, "slide 0.8 Haptic Strength Slider".
        std::ostringstream fraction;
        fraction << action.fraction;
        text += " " + fraction.str();
    }
    if (!action.target.empty()) text += " " + action.target;
    return text;
}

UserScript UserScript::BuiltInTour() {
    // Half a second between aiming and tapping, so that the ray has left the previous widget; after a
    // change of input method the selector ignores the ray for a second.
    return Parse(R"(# The launcher's tour.
3.0 palmup
3.5 tap               # unlock
4.0 palmdown
4.5 aim Dialer Icon
5.0 tap
6.0 aim Key 1
6.5 tap
7.0 aim Key 2
7.5 tap
8.0 aim Key 3
8.5 tap
9.0 aim Delete Key
9.5 tap
10.0 palmup
10.5 tap              # return to the menu
11.0 palmdown
11.5 aim Bubbles Icon
12.0 tap
12.5 aim bubble
13.0 tap
13.5 aim bubble
14.0 tap
14.5 aim bubble
15.0 key              # the tap key taps too
15.5 aim Close Button
16.0 tap
16.5 aim Settings Icon
17.0 tap
18.0 slide 0.8 Haptic Strength Slider
18.5 tap
19.0 slide 0.5 Haptic Strength Slider  # a tick of the chosen strength
19.5 slide 0.3 Animation Speed Slider
20.0 tap
20.5 aim VR Toggle
21.0 tap
21.5 aim Close Button
22.0 tap
22.5 aim Dialer Icon
23.0 tap              # the view fades into VR
27.0 palmup
27.5 tap              # back to the menu, out of VR
28.0 palmdown
28.5 aim Settings Icon
29.0 tap
29.5 slide 0.5 Haptic Strength Slider
30.0 tap
30.5 slide 0.1 Animation Speed Slider
31.0 tap
31.5 aim VR Toggle
32.0 tap              # VR off: the settings are back where the tour found them
32.5 aim Close Button
33.0 tap
33.5 aim Gaze Input Button
34.0 tap
35.0 aim Watch Input Button
36.5 pinch            # back to the watch
38.0 palmup
38.5 tap              # lock
39.0 palmdown
)",
                 "the built-in tour");
}
