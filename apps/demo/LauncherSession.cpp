/*
 * Ties the launcher, its scripted user and the view that logs it to one engine. Each Step lets the
 * reconnector and the user act first, so that the engine's frame already sees their input, and
 * samples the view once the frame is done.
 */
#include "apps/demo/LauncherSession.h"

#include <utility>

#include "apps/demo/DemoSession.h"
#include "engine/core/LogCapture.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/gl/SpriteFile.h"
#include "shell/apps/MenuState.h"

namespace {

LauncherScene LockedLauncher(Engine& engine, WatchManager& manager) {
    LauncherScene scene =
        BuildLauncherScene(engine, manager, SpriteFile::Folder(KAVU_DATA_DIR, LauncherScene::kPixelsPerUnit));
    MenuState::LockMenu();
    return scene;
}

}  // namespace

// Members are initialized in the order the class declares them: the scene needs the manager, and
// the user and the view need the scene. Reordering the declarations would hand out references to
// members not yet built.
LauncherSession::LauncherSession(Engine& engine, Kavu::Sim::SimulatedWatch& watch, UserWatchSource& wrist,
                                 const std::string& watchName, UserScript script,
                                 std::optional<double> linkLossEverySeconds)
    : _engine(engine),
      _manager(DemoSession::CreateManager(watchName)),
      _scene(LockedLauncher(engine, _manager)),
      _user(engine, _scene, wrist, watch, std::move(script)),
      _view(engine, _scene, _manager, watch),
      _reconnector(_manager, watch, linkLossEverySeconds) {}

std::vector<std::string> LauncherSession::WidgetNames() {
    // What the scene logs as it is built is of no use here.
    const LogCapture quiet(LogType::Error);
    VirtualClock clock;
    Engine engine(clock);
    // The returned scene is dropped, since the names are read from the engine's objects.
    LockedLauncher(engine, DemoSession::CreateManager({}));
    return ScriptedUser::WidgetNames(engine);
}

void LauncherSession::Step() {
    _reconnector.Drive();
    _user.Drive();
    _view.NoteUserActions(_user.TakeDone());
    _engine.Step();
    _view.Sample();
}
