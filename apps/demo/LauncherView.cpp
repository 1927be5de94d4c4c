/*
 * Turns the launcher's state into a running log, a panel and a closing summary. Sample reads the
 * whole state, notes the fields that differ from the previous reading and then stores the new one,
 * while clicks arrive in between through callbacks the constructor registers. Events pass through
 * Note, which adds them to the text that TakeNewEvents empties and, if they are steps, also to the
 * list that Summary prints.
 */
#include "apps/demo/LauncherView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/demo/CountText.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "shell/apps/MenuState.h"
#include "shell/apps/Phone.h"
#include "shell/input/Clickable.h"
#include "shell/input/RaycastManager.h"
#include "shell/input/VibrationManager.h"
#include "shell/input/ZentSettings.h"

namespace {

std::string Format(const char* format, auto... values) {
    char text[160];
    // The result is cut at 159 characters plus the terminator. Callers append names and other text
    // of unknown length outside this function, so that they stay whole.
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

std::string MenuText() {
    switch (MenuState::State()) {
        case MenuState::Menu::MenuLocked:
            return "locked";
        case MenuState::Menu::MenuOpen:
            return "open";
        case MenuState::Menu::AppOpen:
            break;
    }
    // No opened app to name gives "app ?" instead of a null dereference.
    const MiniApp* app = MenuState::OpenedApp();
    return "app " + (app ? app->Object().Name() : std::string("?"));
}

// The fade's value runs a little past 0 and 1 at the ends of a fade.
std::string FadePhase(float value, float previous) {
    // The ends are tested first, so the direction matters only in between: after 0.40, a value of
    // 0.55 reads as fading into VR and 0.25 as fading back.
    if (value >= 1.0f) return "in VR";
    if (value <= 0.0f) return "clear";
    return value > previous ? "fading into VR" : "fading back";
}

}  // namespace

LauncherView::LauncherView(Engine& engine, const LauncherScene& scene, const WatchManager& manager,
                           const Kavu::Sim::SimulatedWatch& watch)
    : _engine(engine), _scene(scene), _manager(manager), _watch(watch) {
    // The scene's widgets; bubbles come and go, and are counted instead.
    for (SceneObject* object : engine.Objects()) {
        Clickable* widget = object->GetComponent<Clickable>();
        if (!widget || object->GetComponent<Bubble>()) continue;
        // The callback holds this view's address, so the view must neither move nor be destroyed
        // while a widget can still be clicked.
        widget->OnClick.Add([this, object] {
            ++_clicks;
            _lastClick = object->Name();
            // A step: the summary counts it.
            Note("click " + object->Name(), true);
        });
    }
    // The first reading is the baseline. A menu that is already locked here gives no event, as
    // Sample reports only differences from it.
    _state = Read();
}

LauncherView::State LauncherView::Read() const {
    State state;
    state.connected = _manager.IsConnected();
    state.menu = MenuText();
    if (const RaySelector* selector = _scene.raySelector.Get())
        if (const Clickable* hovered = selector->SelectedClickable())
            state.hovered = hovered->Object().Name();
    // An empty string stands for a hidden prompt, so an active prompt without text is reported as
    // hidden too.
    if (_scene.prompt && _scene.prompt->ActiveInHierarchy() && _scene.promptText)
        state.prompt = _scene.promptText->Content();
    state.dialed = Phone::DialNumber();
    // Rounding makes 0.501 and 0.504 both 50, so moving between them is no change, while 0.506
    // becomes 51 and is logged.
    const auto hundredths = [](float value) { return std::lround(value * 100.0f); };
    state.settings = {hundredths(ZentSettings::AnimationDuration()),
                      hundredths(VibrationManager::VibrationStrength()), hundredths(AudioListener::Volume()),
                      ZentSettings::AllowVR()};
    state.input = RaycastManager::Provider() == _scene.gazeRay.Get() ? "gaze" : "watch";
    // _fade still holds the value of the previous Sample here, which gives the fade its direction.
    // A scene without a fade object reads as 0, hence "clear".
    state.fade = FadePhase(_scene.vrFade ? _scene.vrFade->vrTransitionValue : 0.0f, _fade);
    return state;
}

std::string LauncherView::SettingsText(const Settings& settings) {
    return Format("animation %.2f s, haptic strength %.2f, volume %.2f, VR %s", settings.animation / 100.0,
                  settings.hapticStrength / 100.0, settings.volume / 100.0, settings.vr ? "allowed" : "off");
}

void LauncherView::NoteUserActions(const std::vector<std::string>& userActions) {
    for (const std::string& action : userActions) Note("user: " + action, true);
}

void LauncherView::Sample() {
    const State now = Read();
    if (now.connected != _state.connected) Note(now.connected ? "watch connected" : "watch lost", true);
    if (now.menu != _state.menu) Note("menu " + now.menu, true);
    // Leaving a widget for empty space is not logged, but the empty name is still stored, so
    // coming back to the same widget counts as a new hover.
    if (now.hovered != _state.hovered && !now.hovered.empty()) Note("hover " + now.hovered, false);
    if (now.prompt != _state.prompt)
        Note(now.prompt.empty() ? "prompt hidden" : "prompt \"" + now.prompt + "\"", false);
    if (now.dialed != _state.dialed) Note("dialed \"" + now.dialed + "\"", true);
    if (now.settings != _state.settings) Note("settings: " + SettingsText(now.settings), true);
    if (now.input != _state.input) Note("input method " + now.input, true);
    if (now.fade != _state.fade) Note("view " + now.fade, true);
    _state = now;
    // Updated only after Read has compared against the old value. Doing it earlier would make
    // value and previous equal, and no fade would ever read as going into VR.
    if (_scene.vrFade) _fade = _scene.vrFade->vrTransitionValue;
    CountBubbles();
    NoteVibrations();
}

void LauncherView::CountBubbles() {
    // Forgets bubbles that no longer exist, so the list does not grow with every bubble ever
    // popped.
    std::erase_if(_poppedBubbles, [](const Ref<Bubble>& bubble) { return !bubble; });
    int alive = 0;
    // Bubbles are the spawner's children, so only those are asked, not every object of the scene.
    if (!_spawner) _spawner = _engine.FindFirstObjectByType<BalloonSpawner>();
    // Without a spawner the alive count keeps its last value.
    if (!_spawner) return;
    for (Transform* child : _spawner->GetTransform().Children()) {
        SceneObject& object = child->Object();
        if (!object.ActiveInHierarchy()) continue;
        Bubble* bubble = object.GetComponent<Bubble>();
        if (!bubble) continue;
        if (!bubble->hasPopped) {
            ++alive;
            continue;
        }
        // A popped bubble can stay among the spawner's children for several frames. Remembering it
        // keeps the count right: seen popped in three samples, it is counted in the first and
        // skipped in the other two.
        const bool counted = std::any_of(_poppedBubbles.begin(), _poppedBubbles.end(),
                                         [&](const Ref<Bubble>& known) { return known.Get() == bubble; });
        if (counted) continue;
        _poppedBubbles.emplace_back(bubble);
        ++_popped;
        Note(Format("bubble popped at height %.2f m (%d popped)", bubble->GetTransform().Position().y,
                    _popped),
             true);
    }
    _alive = alive;
}

void LauncherView::NoteVibrations() {
    const std::size_t received = _watch.InputsReceived();
    if (received == _vibrations) return;
    // Commands that came since the last sample share one event, which describes the newest: going
    // from 4 to 7 received gives an added of 3 and the suffix "(3 commands)".
    const std::size_t added = received - _vibrations;
    // Stored before the early return below, so an input without a message still counts as
    // received, though no event describes it.
    _vibrations = received;
    const auto inputs = _watch.ReceivedInputs();
    if (inputs.empty() || !inputs.back().message) return;
    const Kavu::Proto::HapticEvent& haptic = inputs.back().message->hapticevent();
    // Any type other than ONESHOT is shown as a cancel.
    _lastVibration = Format("%s, intensity %.2f, %d ms",
                            haptic.type() == Kavu::Proto::HapticEvent::ONESHOT ? "pulse" : "cancel",
                            haptic.intensity(), haptic.length());
    Note("watch vibrated: " + _lastVibration + (added > 1 ? Format(" (%zu commands)", added) : std::string()),
         false);
}

void LauncherView::Note(const std::string& text, bool step) {
    // The time is padded to seven characters to keep the columns aligned: 12.5 gives two spaces
    // and then "12.50 s". The line ends in its own newline, which Summary relies on.
    const std::string line = Format("%7.2f s  ", Time::time()) + text + "\n";
    _events += line;
    if (step) _steps.push_back(line);
}

std::string LauncherView::TakeNewEvents() {
    return std::exchange(_events, {});
}

// Shows the values stored by the last Sample rather than reading the scene again. The click count
// and the last click are the exception, as the callbacks update them during the frame.
std::string LauncherView::Panel() const {
    std::string panel;
    panel += "Watch:        " + std::string(_state.connected ? "connected" : "not connected") + "\n";
    panel += "Menu:         " + _state.menu + "\n";
    panel += "Input method: " + _state.input + "\n";
    panel += "Hovered:      " + (_state.hovered.empty() ? std::string("nothing") : _state.hovered) + "\n";
    panel += "Last click:   " + (_lastClick.empty() ? std::string("none") : _lastClick) + " (" +
             CountText(_clicks, "click", "clicks") + ")\n";
    panel +=
        "Prompt:       " + (_state.prompt.empty() ? std::string("hidden") : "\"" + _state.prompt + "\"") +
        "\n";
    panel += "Dialed:       \"" + _state.dialed + "\"\n";
    panel += Format("Bubbles:      %d alive, %d popped\n", _alive, _popped);
    panel += "Settings:     " + SettingsText(_state.settings) + "\n";
    // The fade runs a little past its ends; what it shows is the value within them.
    panel += Format("VR fade:      %.2f\n", std::clamp(_fade, 0.0f, 1.0f));
    panel += "Vibrations:   " + std::to_string(_vibrations) + " received" +
             (_lastVibration.empty() ? std::string() : ", last " + _lastVibration) + "\n";
    return panel;
}

std::string LauncherView::Summary() const {
    std::string summary = "Steps:\n";
    for (const std::string& step : _steps) summary += "  " + step;
    summary += CountText(_clicks, "click", "clicks") + ", " + CountText(_popped, "bubble", "bubbles") +
               " popped, " + CountText(static_cast<long long>(_vibrations), "vibration", "vibrations") +
               " received by the watch\n";
    return summary;
}
