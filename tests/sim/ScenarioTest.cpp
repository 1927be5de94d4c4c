/*
 * Checks how a script of "<seconds> <command> <arguments>" lines becomes a list of timed events.
 * Parsing keeps the events in time order, adds a lift for each touch, and reports a bad line by
 * its number with std::invalid_argument. Loading does the same from a file and throws
 * std::runtime_error when the path cannot serve as one. Events may also be added one at a time,
 * and the list stays sorted.
 */
#include "sim/scenario/Scenario.h"

#include <gtest/gtest.h>

#include "watch_output.pb.h"

using namespace std::chrono_literals;

using namespace Kavu::Sim;
using Kind = ScenarioEvent::Kind;

TEST(ScenarioTest, ParsesEveryCommand) {
    // The script also covers a comment on its own line, a comment after a command, and a command
    // in capitals, which reads like its lower-case form.
    const Scenario scenario = Scenario::Parse(R"(# a demo
1.5 tap
2.0 clench   # with a comment
2.2 touch 225 230
2.25 touchmove 200.5 210
2.4 touch 10 20 1
3.0 rotary -2
3.5 button 7
4.0 turn 90 1.5
4.5 TURN -45
5 signal connect_approved
5.5 signal 7
6.0 disconnect
7.0 hangup
7.5 linkloss
)");
    // The defaults stand for fields a command does not set, so each row names only what matters
    // and the loop still checks that the rest stay zero.
    struct Expected {
        std::chrono::microseconds at;
        Kind kind;
        float x = 0, y = 0;
        int value = 0;
        float degrees = 0;
        std::chrono::microseconds duration{};
    };
    // Some values are not in the script. A turn without a duration gets 500'000 us, as "TURN -45"
    // shows, and a disconnect becomes a Signal with the DISCONNECT value. A signal may be given by
    // name or by number, and 7 passes through unchanged. The touch at 2.4 s names a hold of 1 s,
    // so its end falls at 3.4 s, after the rotary event at 3.0 s.
    const std::vector<Expected> expected = {
        {1'500'000us, Kind::Tap},
        {2'000'000us, Kind::Clench},
        {2'200'000us, Kind::TouchBegin, 225, 230},
        {2'250'000us, Kind::TouchMove, 200.5f, 210},
        // The first touch's end comes 0.1 s after its begin, between the events that follow, and lifts
        // where the finger moved to.
        {2'300'000us, Kind::TouchEnd, 200.5f, 210},
        {2'400'000us, Kind::TouchBegin, 10, 20},
        {3'000'000us, Kind::Rotary, 0, 0, -2},
        {3'400'000us, Kind::TouchEnd, 10, 20},
        {3'500'000us, Kind::Button, 0, 0, 7},
        {4'000'000us, Kind::Turn, 0, 0, 0, 90, 1'500'000us},
        {4'500'000us, Kind::Turn, 0, 0, 0, -45, 500'000us},
        {5'000'000us, Kind::Signal, 0, 0, Kavu::Proto::Update::CONNECT_APPROVED},
        {5'500'000us, Kind::Signal, 0, 0, 7},
        {6'000'000us, Kind::Signal, 0, 0, Kavu::Proto::Update::DISCONNECT},
        {7'000'000us, Kind::HangUp},
        {7'500'000us, Kind::LinkLoss},
    };
    const auto& events = scenario.Events();
    // Stops the test on a mismatch, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].at, expected[i].at);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y);
        EXPECT_EQ(events[i].value, expected[i].value);
        EXPECT_FLOAT_EQ(events[i].degrees, expected[i].degrees);
        EXPECT_EQ(events[i].duration, expected[i].duration);
    }
}

TEST(ScenarioTest, NamesTheLineOfAnError) {
    const struct {
        const char* text;
        // A command is put into lower case before it is looked up, and the message quotes that
        // form: "[2J" comes back as "[2j", while "PNG" in the place of the time keeps its
        // capitals. Bytes that cannot be printed appear as \x and two capital hex digits, and a
        // long word is cut and ends in three dots.
        const char* message;
    } cases[] = {
        {"1 tap\nx tap", "scenario line 2: not a time in seconds: \"x\""},
        {"-1 tap", "scenario line 1: not a time in seconds: \"-1\""},
        {"1", "scenario line 1: missing command"},
        {"\n\n1 jump", "scenario line 3: unknown command: \"jump\""},
        {"1 tap now", "scenario line 1: wrong number of arguments"},
        {"1 touch 3", "scenario line 1: wrong number of arguments"},
        {"1 touch a 3", "scenario line 1: not a number: \"a\""},
        {"1 rotary 1.5", "scenario line 1: not a whole number: \"1.5\""},
        {"1 signal maybe", "scenario line 1: unknown signal: \"maybe\""},
        {"1 turn 90 -1", "scenario line 1: negative duration"},
        // Beyond what the clock counts, or what a float holds.
        {"1 touch 1 2 9e12", "scenario line 1: hold too long: \"9e12\""},
        {"1 turn 90 1e300", "scenario line 1: duration too long: \"1e300\""},
        {"1e300 tap", "scenario line 1: time too late: \"1e300\""},
        {"1 touch 1e39 2", "scenario line 1: number out of range: \"1e39\""},
        {"1 turn -1e39", "scenario line 1: number out of range: \"-1e39\""},
        // What a binary file holds reaches the terminal escaped, and cut short.
        {"\x89PNG\r\n\x1a\n tap", "scenario line 1: not a time in seconds: \"\\x89PNG\""},
        {"1 \x1b[2J\x07", "scenario line 1: unknown command: \"\\x1B[2j\\x07\""},
        {"1 tap\n2 \xff\xfe\xfd", "scenario line 2: unknown command: \"\\xFF\\xFE\\xFD\""},
        {"1 button 0123456789012345678901234567890123456789012345678901234567890123456789",
         "scenario line 1: not a whole number: \"012345678901234567890123456789012345678901234567...\""},
    };
    for (const auto& c : cases) {
        try {
            Scenario::Parse(c.text);
            // Reached only if the text was accepted, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ScenarioTest, EventsAddedLaterKeepTimeOrder) {
    Scenario scenario;
    // The tap and the button share 200 us. The tap was added first and must stay first, so a new
    // event goes behind those of the same time.
    scenario.Add({.at = 200us, .kind = Kind::Tap})
        .Add({.at = 100us, .kind = Kind::Clench})
        .Add({.at = 200us, .kind = Kind::Button});
    const auto& events = scenario.Events();
    EXPECT_EQ(events[0].kind, Kind::Clench);
    EXPECT_EQ(events[1].kind, Kind::Tap);
    EXPECT_EQ(events[2].kind, Kind::Button);
}

TEST(ScenarioTest, TheShippedDemoScenarioLoads) {
    const Scenario demo = Scenario::Load(std::string(KAVU_SCENARIO_DIR) + "/demo.txt");
    ASSERT_FALSE(demo.Events().empty());
    // The demo script may change freely as long as its latest event is the link loss.
    EXPECT_EQ(demo.Events().back().kind, Kind::LinkLoss);
    EXPECT_THROW(Scenario::Load(std::string(KAVU_SCENARIO_DIR) + "/missing.txt"), std::runtime_error);
}

TEST(ScenarioTest, ASwipeLiftsWhereItMovedTo) {
    // The first touch begins at 1 s and holds for 1 s, so its lift at 2 s comes after both moves
    // and takes the last position, 60/25. The touch at 3 s has no move of its own and must lift at
    // 5/5, not where the earlier finger ended.
    const Scenario scenario =
        Scenario::Parse("1 touch 10 20 1\n1.2 touchmove 30 20\n1.5 touchmove 60 25\n3 touch 5 5");
    std::vector<std::pair<float, float>> ends;
    for (const ScenarioEvent& e : scenario.Events())
        if (e.kind == Kind::TouchEnd) ends.emplace_back(e.x, e.y);
    EXPECT_EQ(ends, (std::vector<std::pair<float, float>>{{60, 25}, {5, 5}}));
}

// Neither reads as an empty scenario.
TEST(ScenarioTest, ADirectoryOrADeviceIsNotAScenarioFile) {
    // The device can be opened and yields no bytes, so a check of the content alone could not tell
    // it from an empty script.
    for (const std::string& path : {std::string(KAVU_SCENARIO_DIR), std::string("/dev/null")}) {
        try {
            Scenario::Load(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "not a regular file: " + path);
        }
    }
}
