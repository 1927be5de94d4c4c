#pragma once

#include <termios.h>

#include <optional>

// The terminal's keys, one at a time as they are pressed, without waiting for a line or echoing them.
// The terminal gets its settings back when this goes away.
class TerminalKeys {
public:
    // Does nothing unless standard input is a terminal.
    TerminalKeys();
    ~TerminalKeys();
    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

    // The next key pressed, if any; never waits.
    std::optional<char> Next() const;

private:
    bool _active = false;
    termios _saved{};
};
