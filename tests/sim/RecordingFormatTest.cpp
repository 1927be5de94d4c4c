/*
 * Pins the text forms in which times, watch updates and plugin messages are stored and read back.
 * Each form is checked by a round trip and then with malformed texts, which must be refused as a
 * whole: Millis answers with an empty optional, the recording and the session log throw
 * std::invalid_argument. The last tests let file writes fail and check how the recorder, which
 * keeps the error for a later question, and the log's Save, which throws, report it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/VirtualClock.h"
#include "sim/radio/Millis.h"
#include "sim/scenario/SessionLog.h"
#include "sim/scenario/SessionRecorder.h"
#include "sim/scenario/UpdateRecording.h"
#include "tests/support/NoRoomForFiles.h"

using namespace std::chrono_literals;

using namespace Kavu::Sim;

TEST(MillisTest, WritesAFractionOnlyWhenThereIsOne) {
    const struct {
        std::chrono::microseconds time;
        const char* text;
    } cases[] = {{0us, "0"},       {20'000us, "20"},  {16'667us, "16.667"},
                 {1'500us, "1.5"}, {1'050us, "1.05"}, {7us, "0.007"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Millis::Format(c.time), c.text);
        EXPECT_EQ(Millis::Parse(c.text), c.time) << c.text;
    }
    // The last two are well formed but too large: 9223372036854775807 is the highest signed 64-bit
    // number, so that many milliseconds no longer fit once multiplied by 1000 for microseconds.
    for (const char* bad :
         {"", "x", "1e3", "12ms", "1.5.2", "9223372036854775807", "99999999999999999999999.5"})
        EXPECT_FALSE(Millis::Parse(bad).has_value()) << bad;
}

TEST(UpdateRecordingTest, TextRoundTrip) {
    Kavu::Proto::Update tap;
    tap.add_gestures()->set_type(Kavu::Proto::Gesture::TAP);
    UpdateRecording recording;
    recording.Add(0us, tap)
        .Add(16'667us, std::vector<std::uint8_t>{})
        .Add(40'000us, std::vector<std::uint8_t>{0xff});
    const std::string text = recording.Text();
    // The entry with no bytes is written as its time alone, without a blank after it, and has to
    // come back as an entry with an empty payload rather than be skipped.
    EXPECT_EQ(text, "0 EgIIAQ==\n16.667\n40 /w==\n");
    const auto file = std::filesystem::path(::testing::TempDir()) / "recording.txt";
    recording.Save(file);
    EXPECT_EQ(UpdateRecording::Load(file).Text(), text);
    const UpdateRecording parsed = UpdateRecording::Parse("# header\n" + text);
    ASSERT_EQ(parsed.Entries().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parsed.Entries()[i].at, recording.Entries()[i].at);
        EXPECT_EQ(parsed.Entries()[i].bytes, recording.Entries()[i].bytes);
    }
}

TEST(UpdateRecordingTest, RejectsBadLinesAndTimeGoingBack) {
    // In turn: a time that is no number, Base64 without its padding, a word too many, and a second
    // line earlier than the first.
    for (const char* text : {"x EgIIAQ==", "0 EgIIAQ", "0 EgIIAQ== extra", "20 AA==\n10 AA=="})
        EXPECT_THROW(UpdateRecording::Parse(text), std::invalid_argument) << text;
}

TEST(SessionLogTest, FileRoundTripKeepsMessagesWithTildesAndBlanks) {
    // Two entries share 140 ms, so equal stamps are in order. The message runs from the blank
    // after the stamp to the end of the line, which keeps the double blank and the one at the very
    // end.
    const std::vector<SessionEntry> entries = {
        {0, "Initialized"}, {140, "DiscoveredPeripheral~AA~~-58~"}, {140, "Log~two  spaces "}};
    const auto file = std::filesystem::path(::testing::TempDir()) / "session.txt";
    SessionLog::Save(file, entries);
    EXPECT_EQ(SessionLog::Load(file), entries);
    // Comment lines, empty lines and the carriage return before a line feed are dropped.
    EXPECT_EQ(SessionLog::Parse("# comment\n\n5 A\r\n"), (std::vector<SessionEntry>{{5, "A"}}));
    for (const char* text : {"A", "5A", "-1 A", "5 A\n4 B", "1.5 A", "99999999999999999999 A"})
        EXPECT_THROW(SessionLog::Parse(text), std::invalid_argument) << text;
    // The clock's microseconds could not hold it: refused, where it once wrapped round.
    try {
        SessionLog::Parse("0 A\n9223372036854775000 B");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "session line 2: time stamp too large to play: \"9223372036854775000\"");
    }
}

// A full disk: the failed write is reported with its reason, never taken for a recording.
TEST(SessionRecorderTest, SaysWhichWriteFailedAndWhy) {
    VirtualClock clock;
    const auto file = std::filesystem::path(::testing::TempDir()) / "recorded.txt";
    {
        SessionRecorder recorder(clock, file);
        recorder.Record("Initialized");
        EXPECT_EQ(recorder.WriteError(), std::nullopt);
        EXPECT_EQ(recorder.Count(), 1u);
    }
    // Made after the first recorder has written and gone, because writes are meant to fail from
    // here until this object is destroyed.
    const NoRoomForFiles full;
    SessionRecorder recorder(clock, file);
    recorder.Record("Initialized");
    recorder.Record("Log~more");
    // The tail is the system's own text for EFBIG, so this comparison depends on the C library's
    // wording.
    EXPECT_EQ(recorder.WriteError(), "cannot write " + file.string() + ": File too large");
}

// The file's last bytes are written as it closes: that write is checked too.
TEST(SessionLogTest, SavingToAFullDiskFails) {
    const NoRoomForFiles full;
    const auto file = std::filesystem::path(::testing::TempDir()) / "saved.txt";
    EXPECT_THROW(SessionLog::Save(file, {{0, "Initialized"}}), std::runtime_error);
}
