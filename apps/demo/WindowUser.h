#pragma once

#include <string>
#include <vector>

#include "apps/demo/ScriptedUser.h"
#include "engine/math/Vector2.h"
#include "engine/render/window/WindowView.h"
#include "shell/scene/LauncherScene.h"

// The person at the window, with no headset and no watch: the mouse is their gaze. The pointer aims the
// gaze ray source at what lies under it, a left click or the space bar presses the launcher's tap key,
// and the other keys act as at the terminal. The first input ends the script and makes the gaze the
// launcher's ray; the launcher's input method buttons can give the ray back to the watch.
class WindowUser {
public:
    WindowUser(const LauncherScene& scene, ScriptedUser& user);

    // Before every frame, with what the person did since the last one; aspect: the view's width over its
    // height.
    void Take(const std::vector<WindowView::Input>& inputs, float aspect);

private:
    void TakeOne(const WindowView::Input& input, float aspect);
    void TakeOver();
    void AimAt(Vector2 point, float aspect);

    const LauncherScene& _scene;
    ScriptedUser& _user;
    bool _tookOver = false;
    // A tap waits a frame, so that the selector has seen the ray where the pointer put it; what made it,
    // for the log.
    std::string _tapDue;
};
