/*
 * Turns the text form of a scenario into a list of events sorted by time. Parse cuts each line
 * into a time, a command and its arguments; Arguments carries the line number, so a failed check
 * can name the line. ParseLine maps the command to one or two events and Add sorts them in, so
 * lines may stand in any time order. A last pass over the sorted list then corrects where touches
 * end.
 */
#include "sim/scenario/Scenario.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/ClockTime.h"
#include "sim/scenario/TextFile.h"
#include "util/AsciiCase.h"
#include "util/QuotedText.h"
#include "watch_output.pb.h"

namespace Kavu::Sim {

namespace {

using Kind = ScenarioEvent::Kind;
using Util::QuotedText;

// The whole text must be a number: "1.5x" stops before the x and is refused, as is an empty text.
// The finite check is needed because from_chars also reads "inf" and "nan".
std::optional<double> ToNumber(const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes whole numbers only: "1.5" stops at the point and gives nullopt, and so does a value that
// does not fit an int.
std::optional<int> ToInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Names match in lower case only, as the caller lowers the command but not its arguments. A text
// that is no name must be a number, which passes unchecked, so signals without a name here can be
// sent too.
std::optional<int> SignalNumber(const std::string& name) {
    static const std::map<std::string, int> names = {
        {"none", Proto::Update::NONE},
        {"disconnect", Proto::Update::DISCONNECT},
        {"connect_approved", Proto::Update::CONNECT_APPROVED},
        {"description_update", Proto::Update::DESCRIPTION_UPDATE},
    };
    if (auto found = names.find(name); found != names.end()) return found->second;
    return ToInt(name);
}

// The arguments of one line after its time and command.
class Arguments {
public:
    Arguments(std::vector<std::string> words, int line) : _words(std::move(words)), _line(line) {}

    // Called before the arguments are read, so a missing one is reported with its line number
    // rather than as std::out_of_range from at().
    void Expect(std::size_t least, std::size_t most) const {
        if (_words.size() < least || _words.size() > most) Fail("wrong number of arguments");
    }
    float Number(std::size_t index) const {
        auto value = ToNumber(_words.at(index));
        if (!value) Fail("not a number: " + QuotedText(_words[index]));
        // Checked again after narrowing: 1e39 is finite as a double but too large for a float.
        const auto single = static_cast<float>(*value);
        if (!std::isfinite(single)) Fail("number out of range: " + QuotedText(_words[index]));
        return single;
    }
    // A span in seconds, index-th or the fallback, that must not be negative.
    std::chrono::microseconds Span(std::size_t index, double fallback, const std::string& what) const {
        // The fallback holds only when the argument is absent; one that is present but unreadable
        // is an error.
        double seconds = fallback;
        if (index < _words.size()) {
            auto value = ToNumber(_words[index]);
            if (!value) Fail("not a number: " + QuotedText(_words[index]));
            seconds = *value;
        }
        if (seconds < 0) Fail("negative " + what);
        const auto span = ClockTime::FromSeconds(seconds);
        if (!span) Fail(what + " too long: " + QuotedText(_words[index]));
        return *span;
    }
    int Int(std::size_t index) const {
        auto value = ToInt(_words.at(index));
        if (!value) Fail("not a whole number: " + QuotedText(_words[index]));
        return *value;
    }
    int Signal(std::size_t index) const {
        auto value = SignalNumber(_words.at(index));
        if (!value) Fail("unknown signal: " + QuotedText(_words[index]));
        return *value;
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw std::invalid_argument("scenario line " + std::to_string(_line) + ": " + why);
    }

private:
    std::vector<std::string> _words;
    int _line;
};

std::vector<ScenarioEvent> ParseLine(std::chrono::microseconds at, const std::string& command,
                                     const Arguments& args) {
    auto simple = [&](Kind kind) {
        args.Expect(0, 0);
        return std::vector<ScenarioEvent>{{.at = at, .kind = kind}};
    };
    if (command == "tap") return simple(Kind::Tap);
    if (command == "clench") return simple(Kind::Clench);
    if (command == "linkloss") return simple(Kind::LinkLoss);
    if (command == "hangup") return simple(Kind::HangUp);
    if (command == "disconnect") {
        args.Expect(0, 0);
        return {{.at = at, .kind = Kind::Signal, .value = Proto::Update::DISCONNECT}};
    }
    if (command == "signal") {
        args.Expect(1, 1);
        return {{.at = at, .kind = Kind::Signal, .value = args.Signal(0)}};
    }
    if (command == "touch") {
        args.Expect(2, 3);
        const float x = args.Number(0), y = args.Number(1);
        const std::chrono::microseconds hold = args.Span(2, 0.1, "hold");
        // One line gives two events: "1 touch 10 20 0.5" begins at 1 s and ends at 1.5 s. The end
        // gets the starting position here, which LiftWhereMoved replaces if the finger moves in
        // between.
        return {{.at = at, .kind = Kind::TouchBegin, .x = x, .y = y},
                {.at = at + hold, .kind = Kind::TouchEnd, .x = x, .y = y}};
    }
    if (command == "touchmove") {
        args.Expect(2, 2);
        return {{.at = at, .kind = Kind::TouchMove, .x = args.Number(0), .y = args.Number(1)}};
    }
    if (command == "rotary" || command == "button") {
        args.Expect(1, 1);
        return {{.at = at, .kind = command == "rotary" ? Kind::Rotary : Kind::Button, .value = args.Int(0)}};
    }
    if (command == "turn") {
        args.Expect(1, 2);
        const std::chrono::microseconds duration = args.Span(1, 0.5, "duration");
        return {{.at = at, .kind = Kind::Turn, .degrees = args.Number(0), .duration = duration}};
    }
    // Fail never returns, so no return statement is needed here.
    args.Fail("unknown command: " + QuotedText(command));
}

}  // namespace

Scenario Scenario::Parse(std::string_view text) {
    Scenario scenario;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string time, command, word;
        // Blank and comment-only lines are skipped but still counted, so the numbers in errors
        // match the text.
        if (!(words >> time)) continue;
        std::vector<std::string> rest;
        words >> command;
        while (words >> word) rest.push_back(word);
        // Built before the time is checked, because its Fail supplies the line number for those
        // errors too.
        const Arguments args(std::move(rest), number);
        const auto seconds = ToNumber(time);
        if (!seconds || *seconds < 0.0) args.Fail("not a time in seconds: " + QuotedText(time));
        const auto at = ClockTime::FromSeconds(*seconds);
        if (!at) args.Fail("time too late: " + QuotedText(time));
        if (command.empty()) args.Fail("missing command");
        Util::LowerAsciiInPlace(command);
        for (ScenarioEvent& event : ParseLine(*at, command, args)) scenario.Add(event);
    }
    // Must wait until all lines are in: a touchmove may be written further down than a later
    // event, and only the sorted list shows which move came last before an end.
    scenario.LiftWhereMoved();
    return scenario;
}

// Remembers the latest begin or move while walking the events in time order. With a touch at 10,20
// from 1 s to 1.5 s and a touchmove to 30,40 at 1.2 s, the end becomes 30,40. The pointer stays
// valid because nothing is inserted during the walk. An end with no begin or move since the
// previous end keeps its own position.
void Scenario::LiftWhereMoved() {
    const ScenarioEvent* finger = nullptr;
    for (ScenarioEvent& event : _events) {
        if (event.kind == Kind::TouchBegin || event.kind == Kind::TouchMove) {
            finger = &event;
        } else if (event.kind == Kind::TouchEnd && finger) {
            event.x = finger->x;
            event.y = finger->y;
            finger = nullptr;
        }
    }
}

Scenario Scenario::Load(const std::filesystem::path& file) {
    return Parse(TextFile::Read(file));
}

Scenario& Scenario::Add(ScenarioEvent event) {
    // upper_bound finds the first event later than the new one, so an event with an equal time
    // goes in behind those already there.
    auto after =
        std::upper_bound(_events.begin(), _events.end(), event.at,
                         [](std::chrono::microseconds at, const ScenarioEvent& e) { return at < e.at; });
    _events.insert(after, event);
    return *this;
}

}  // namespace Kavu::Sim
