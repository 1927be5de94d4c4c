/*
 * Builds the demo's scene on an engine and runs it a frame at a time. The manager comes first,
 * since the scenes, the view and the driver all take it. Step moves the person before the engine's
 * frame and samples the view after it, so what is sampled includes that frame's effects.
 */
#include "apps/demo/DemoSession.h"

#include "engine/core/SceneObject.h"

WatchManager& DemoSession::CreateManager(const std::string& watchName) {
    auto& manager = SceneObject::Create("Watch Manager").AddComponent<WatchManager>();
    manager.watchName = watchName;
    return manager;
}

DemoSession::DemoSession(Engine& engine, DemoWorld& world, const std::string& watchName,
                         std::optional<double> linkLossEverySeconds)
    : _engine(engine),
      _manager(CreateManager(watchName)),
      _sensors(Kavu::Examples::BuildSensorScene(engine, _manager)),
      _haptics(Kavu::Examples::BuildHapticsScene(engine, _manager)),
      _wrist(Kavu::Examples::BuildWristScene(engine, _manager)),
      _view(_manager, _sensors, _haptics, _wrist, world),
      _driver(_manager, _haptics, _wrist, world.Watch(), linkLossEverySeconds) {}

void DemoSession::Step() {
    _driver.Drive();
    _engine.Step();
    _view.Sample();
}
