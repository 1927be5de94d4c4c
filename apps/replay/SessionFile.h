#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A recorded session: one backend text message per line, "<milliseconds> <message>", time stamps never
// decreasing. Blank lines and lines starting with "#" are skipped.
class SessionFile {
public:
    struct Entry {
        std::int64_t milliseconds;
        std::string message;
        int line;
    };

    // Reads the file; on failure returns nothing and says why in error.
    static std::optional<SessionFile> Load(const std::string& path, std::string& error);

    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};
