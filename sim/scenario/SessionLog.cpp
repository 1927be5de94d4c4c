/*
 * Converts session entries to lines of text and back. Format and Parse share one layout, a time
 * stamp, one space and the message, and Load and Save add only the file access. Parse stops at the
 * first bad line.
 */
#include "sim/scenario/SessionLog.h"

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/core/ClockTime.h"
#include "sim/scenario/TextFile.h"
#include "util/QuotedText.h"

namespace Kavu::Sim {

std::string SessionLog::FormatLine(const SessionEntry& entry) {
    return std::to_string(entry.milliseconds) + " " + entry.message + "\n";
}

std::string SessionLog::Format(const std::vector<SessionEntry>& entries) {
    std::string text;
    for (const SessionEntry& entry : entries) text += FormatLine(entry);
    return text;
}

std::vector<SessionEntry> SessionLog::Parse(std::string_view text) {
    std::vector<SessionEntry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the carriage return of a CRLF line end, which would otherwise become part
        // of the message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        SessionEntry entry;
        const char* end = line.data() + line.size();
        const auto [stop, error] = std::from_chars(line.data(), end, entry.milliseconds);
        auto fail = [&](const std::string& why) {
            throw std::invalid_argument("session line " + std::to_string(number) + ": " + why);
        };
        // Comes before the format check so that an oversized time gets its own message; a negative
        // one such as -5 goes on to the check below.
        if (error == std::errc::result_out_of_range || (error == std::errc() && entry.milliseconds >= 0 &&
                                                        !ClockTime::FromMilliseconds(entry.milliseconds)))
            fail("time stamp too large to play: " + Util::QuotedText(line.substr(0, line.find(' '))));
        if (error != std::errc() || stop == end || *stop != ' ' || entry.milliseconds < 0)
            fail("not \"<milliseconds> <message>\"");
        // Equal times are allowed; only a step back is refused.
        if (!entries.empty() && entry.milliseconds < entries.back().milliseconds) fail("time goes backwards");
        // Everything after the first space is kept as it stands, further spaces included, and may
        // be empty.
        entry.message.assign(stop + 1, end);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<SessionEntry> SessionLog::Load(const std::filesystem::path& file) {
    return Parse(TextFile::Read(file));
}

void SessionLog::Save(const std::filesystem::path& file, const std::vector<SessionEntry>& entries) {
    TextFile::Write(file, Format(entries));
}

}  // namespace Kavu::Sim
