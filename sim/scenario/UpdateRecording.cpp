/*
 * Holds timed payloads and converts them to and from text. Parse and both Add overloads end in the
 * same Add, which keeps the entries in time order, a rule that playback with a forward-only cursor
 * relies on. Text writes the lines that Parse reads.
 */
#include "sim/scenario/UpdateRecording.h"

#include <sstream>
#include <stdexcept>

#include "sim/radio/Millis.h"
#include "sim/scenario/TextFile.h"
#include "util/Base64.h"

namespace Kavu::Sim {

UpdateRecording UpdateRecording::Parse(std::string_view text) {
    UpdateRecording recording;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string time, payload, extra;
        // Only a "#" that starts the first word makes a comment.
        if (!(words >> time) || time.starts_with('#')) continue;
        const auto at = Millis::Parse(time);
        // An empty payload is written as a lone time.
        words >> payload;
        std::vector<std::uint8_t> bytes;
        // A third word is an error, so a comment cannot follow a payload on the same line.
        if (!at || !Util::Base64::Decode(payload, bytes) || (words >> extra))
            throw std::invalid_argument("recording line " + std::to_string(number) +
                                        ": not \"<ms> <Base64>\"");
        // Add knows nothing of lines, so its error is caught and thrown again with the line number
        // in front.
        try {
            recording.Add(*at, bytes);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("recording line " + std::to_string(number) + ": " + e.what());
        }
    }
    return recording;
}

UpdateRecording UpdateRecording::Load(const std::filesystem::path& file) {
    return Parse(TextFile::Read(file));
}

UpdateRecording& UpdateRecording::Add(std::chrono::microseconds at, std::vector<std::uint8_t> bytes) {
    // Equal times pass, so several payloads may share one time.
    if (!_entries.empty() && at < _entries.back().at) throw std::invalid_argument("time goes backwards");
    _entries.push_back({at, std::move(bytes)});
    return *this;
}

// Goes through the other overload, so the time check holds here too.
UpdateRecording& UpdateRecording::Add(std::chrono::microseconds at, const Proto::Update& update) {
    const std::string bytes = update.SerializeAsString();
    return Add(at, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string UpdateRecording::Text() const {
    std::string text;
    for (const Entry& entry : _entries) {
        text += Millis::Format(entry.at);
        // No space is written after the time when the payload is empty, which gives the lone time
        // Parse accepts.
        if (!entry.bytes.empty()) text += " " + Util::Base64::Encode(entry.bytes);
        text += "\n";
    }
    return text;
}

void UpdateRecording::Save(const std::filesystem::path& file) const {
    TextFile::Write(file, Text());
}

}  // namespace Kavu::Sim
