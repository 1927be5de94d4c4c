/*
 * Takes the toggle key out of the window's input and builds the overlay's lines from the flag it
 * flips. Calling Take before asking for the lines makes a key press show in the same frame.
 */
#include "apps/demo/WindowHelp.h"

#include "shell/apps/MenuState.h"

std::vector<WindowView::Input> WindowHelp::Take(const std::vector<WindowView::Input>& inputs) {
    std::vector<WindowView::Input> others;
    for (const WindowView::Input& input : inputs) {
        // Two presses in one batch cancel out.
        if (input.kind == WindowView::Input::Kind::Key && input.key == kToggleKey)
            _shown = !_shown;
        else
            others.push_back(input);
    }
    return others;
}

std::vector<std::string> WindowHelp::LauncherLines() const {
    if (!_shown) return {};
    std::vector<std::string> lines{"Mouse: aim   Click or Space: tap", "u / d: palm up / down",
                                   "Tab / Backspace: aim the watch", "h: hide this help   Escape: quit"};
    // Read afresh on each call, so the hint goes as soon as the menu is no longer locked.
    if (MenuState::State() == MenuState::Menu::MenuLocked)
        lines.push_back("Locked: turn the palm up with u and tap");
    return lines;
}

std::vector<std::string> WindowHelp::SensorLines() const {
    if (!_shown) return {};
    return {"The watch plays its scenario", "h: hide this help   Escape: quit"};
}
