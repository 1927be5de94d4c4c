/*
 * Puts a terminal on standard input into unbuffered, silent mode for the object's lifetime; if
 * that fails, _active stays false, Next yields nothing and the destructor changes nothing.
 */
#include "apps/demo/TerminalKeys.h"

#include <unistd.h>

TerminalKeys::TerminalKeys() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &_saved) != 0) return;
    termios raw = _saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // With both at zero, read returns at once with 0 bytes when no key is waiting.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    _active = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
}

TerminalKeys::~TerminalKeys() {
    if (_active) tcsetattr(STDIN_FILENO, TCSANOW, &_saved);
}

std::optional<char> TerminalKeys::Next() const {
    char key = 0;
    if (!_active || read(STDIN_FILENO, &key, 1) != 1) return std::nullopt;
    return key;
}
