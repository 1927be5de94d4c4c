/*
 * Pins down MenuState's transitions, the order of its events and what a handler can read while one
 * is being raised. The constructor subscribes to all five events, and Record appends the event
 * together with the state and opened app at that moment. Tests call a transition and compare the
 * journal from TakeJournal, so a wrong order and a wrong moment both show up as a text difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/MiniApp.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

using Menu = MenuState::Menu;

// Records every MenuState event with the state a handler reads while it runs.
class MenuStateTest : public EngineFixture {
protected:
    MiniApp& appA = engine.CreateObject("A").AddComponent<MiniApp>();
    MiniApp& appB = engine.CreateObject("B").AddComponent<MiniApp>();
    MenuStateTest() {
        MenuState::OnMenuOpened.Add([this] { Record("opened"); });
        MenuState::OnMenuLocked.Add([this] { Record("locked"); });
        MenuState::OnMenuStateChanged.Add([this] { Record("changed"); });
        // The app passed to the handler is recorded beside OpenedApp(), which Record reads on its
        // own, so the two can be told apart.
        MenuState::OnAppOpened.Add([this](MiniApp* app) { Record("appOpened " + Name(app)); });
        MenuState::OnAppClosed.Add([this](MiniApp* app) { Record("appClosed " + Name(app)); });
    }

    // Null is a real case here: a destroyed app is reported as a null pointer.
    static std::string Name(const MiniApp* app) { return app ? app->Object().Name() : "none"; }
    static std::string StateName() {
        switch (MenuState::State()) {
            case Menu::MenuLocked:
                return "MenuLocked";
            case Menu::MenuOpen:
                return "MenuOpen";
            case Menu::AppOpen:
                return "AppOpen";
        }
        return "?";
    }
    void Record(const std::string& event) {
        // An entry reads like "appOpened A [AppOpen A]": event, then state and opened app.
        journal.push_back(event + " [" + StateName() + " " + Name(MenuState::OpenedApp()) + "]");
    }
};

TEST_F(MenuStateTest, StartsOpenWithNoAppAndRaisesNothing) {
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
    // The numeric values are pinned too, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(Menu::MenuLocked), 0);
    EXPECT_EQ(static_cast<int>(Menu::MenuOpen), 1);
    EXPECT_EQ(static_cast<int>(Menu::AppOpen), 2);
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);
    // A frame passes so that an event raised late would also be caught.
    engine.Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(MenuStateTest, OpenAndCloseRaiseTheirEventsInOrderWithTheStateHandlersRead) {
    MenuState::OpenApp(&appA);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"appOpened A [AppOpen A]", "changed [AppOpen A]"}));

    MenuState::CloseApp();
    // The closing event comes while the state is still AppOpen and the app still readable; the
    // switch to MenuOpen happens before the other two events.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"appClosed A [AppOpen A]", "opened [MenuOpen none]",
                                                       "changed [MenuOpen none]"}));
    EXPECT_EQ(MenuState::State(), Menu::MenuOpen);
}

TEST_F(MenuStateTest, LockAndOpenMenuRaiseTheirEventThenChanged) {
    MenuState::LockMenu();
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"locked [MenuLocked none]", "changed [MenuLocked none]"}));
    MenuState::OpenMenu();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"opened [MenuOpen none]", "changed [MenuOpen none]"}));
}

TEST_F(MenuStateTest, OpenAppOutsideTheOpenMenuIsIgnored) {
    MenuState::LockMenu();
    // Drops the entries made by locking, so that what follows can come from OpenApp alone.
    TakeJournal();
    MenuState::OpenApp(&appA);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(MenuState::State(), Menu::MenuLocked);

    MenuState::OpenMenu();
    MenuState::OpenApp(&appA);
    TakeJournal();
    // A second app does not replace the open one; the menu has to be reached first.
    MenuState::OpenApp(&appB);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(MenuState::OpenedApp(), &appA);
}

TEST_F(MenuStateTest, ADestroyedOpenAppReadsAsNone) {
    MenuState::OpenApp(&appA);
    SceneObject::Destroy(appA.Object());
    engine.Step();
    TakeJournal();
    EXPECT_EQ(MenuState::OpenedApp(), nullptr);
    MenuState::CloseApp();
    // Destroying the app leaves the state at AppOpen, so closing still goes through and its
    // handlers must accept a null app.
    EXPECT_EQ(TakeJournal().front(), "appClosed none [AppOpen none]");
}

}  // namespace
