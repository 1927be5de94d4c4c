#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class MiniApp;

// The shell's one menu state machine: locked, open, or one app open. It announces every transition and
// knows nothing of who listens.
class MenuState {
public:
    enum class Menu : std::int32_t { MenuLocked = 0, MenuOpen = 1, AppOpen = 2 };

    static Menu State() { return _state; }
    // Null when no app is open (or the open one was destroyed).
    static MiniApp* OpenedApp() { return _openedApp.Get(); }

    // Ignored unless the menu is open.
    static void OpenApp(MiniApp* app);
    // Callers check that an app is open first.
    static void CloseApp();
    static void OpenMenu();
    static void LockMenu();

    static inline Event<> OnMenuOpened;
    static inline Event<> OnMenuLocked;
    static inline Event<MiniApp*> OnAppOpened;
    static inline Event<MiniApp*> OnAppClosed;
    // Raised once after every transition, after the transition's own event.
    static inline Event<> OnMenuStateChanged;

private:
    static inline Menu _state = Menu::MenuOpen;
    static inline Ref<MiniApp> _openedApp;
};
