/*
 * Reads a session line by line and checks the form and order of the time stamps. The first bad
 * line ends the load with its place and the reason in error, and the entries read so far are
 * dropped. A file without messages gives an empty session, not an error.
 */
#include "apps/replay/SessionFile.h"

#include <charconv>
#include <fstream>

std::optional<SessionFile> SessionFile::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open session file '" + path + "'";
        return std::nullopt;
    }
    SessionFile session;
    std::string text;
    // Skipped lines count too, so the number matches the one an editor shows.
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text.front() == '#') continue;
        Entry entry{0, {}, line};
        const auto [end, failure] =
            std::from_chars(text.data(), text.data() + text.size(), entry.milliseconds);
        // The end of the text is tested before *end is read. "12" fails for want of a space, while
        // "12 " passes with an empty message.
        if (failure != std::errc() || end == text.data() + text.size() || *end != ' ' ||
            entry.milliseconds < 0) {
            error = path + ":" + std::to_string(line) + ": expected \"<milliseconds> <message>\"";
            return std::nullopt;
        }
        // Equal time stamps are allowed.
        if (!session._entries.empty() && entry.milliseconds < session._entries.back().milliseconds) {
            error = path + ":" + std::to_string(line) + ": time stamp goes backwards";
            return std::nullopt;
        }
        entry.message = text.substr(static_cast<std::size_t>(end - text.data()) + 1);
        session._entries.push_back(std::move(entry));
    }
    return session;
}
