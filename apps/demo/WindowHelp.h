#pragma once

#include <string>
#include <vector>

#include "engine/render/window/WindowView.h"

// The demo window's small overlay: its controls, and what the launcher's state asks of a person that a
// mouse user could not guess (a locked menu opens with the palm up and a tap). The h key hides and shows it.
class WindowHelp {
public:
    static constexpr char kToggleKey = 'h';

    // The inputs that are not the help's own, in their order; the help's key toggles it.
    std::vector<WindowView::Input> Take(const std::vector<WindowView::Input>& inputs);
    bool Shown() const { return _shown; }
    // What the overlay shows over the launcher now, from the menu's state; nothing while hidden.
    std::vector<std::string> LauncherLines() const;
    // And over the example scene.
    std::vector<std::string> SensorLines() const;

private:
    bool _shown = true;
};
