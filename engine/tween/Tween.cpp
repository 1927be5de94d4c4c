/*
 * Keeps the tweens in one registry and moves them on once per frame. A Tween call describes
 * object, property and target in a TweenState; Add numbers it and stamps it with the frame time,
 * and the handle finds it again by that number. Advance steps the live tweens: Step reads the
 * start value once the delay is over, Progress turns elapsed time into a position along the way,
 * and Write applies the eased value. A tween that ends is only flagged, and leaves the list after
 * the loop.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/EngineLog.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

enum class Property { LocalPosition, LocalX, LocalScale, LocalEulerAngles, Value };

struct TweenState {
    std::uint64_t id = 0;
    Ref<SceneObject> object;
    Property property = Property::Value;
    Vector3 from;
    Vector3 to;
    std::function<float()> get;
    std::function<void(float)> set;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    int loops = 0;
    double createdAt = 0.0;
    bool started = false;
    bool ended = false;
};

// Tweens made while the live ones advance wait in `incoming` until the step is over, so that the live
// list never moves under a running setter.
struct Registry {
    std::vector<TweenState> live;
    std::vector<TweenState> incoming;
    // Counts up and is not reset, so a handle to a tween long gone cannot reach a newer one.
    std::uint64_t lastId = 0;
    bool advancing = false;
};

Registry& Tweens() {
    static Registry registry;
    return registry;
}

Vector3 Read(const TweenState& tween, const Transform& transform) {
    switch (tween.property) {
        case Property::LocalPosition:
            return transform.LocalPosition();
        case Property::LocalX:
            // With y and z 0 at both ends of the way, only x carries a value.
            return {transform.LocalPosition().x, 0.0f, 0.0f};
        case Property::LocalScale:
            return transform.LocalScale();
        case Property::LocalEulerAngles:
            return transform.LocalEulerAngles();
        case Property::Value:
            return {tween.get ? tween.get() : 0.0f, 0.0f, 0.0f};
    }
    return {};
}

void Write(const TweenState& tween, Transform& transform, Vector3 value) {
    switch (tween.property) {
        case Property::LocalPosition:
            transform.SetLocalPosition(value);
            return;
        case Property::LocalX: {
            // The position is read anew at each step, so y and z may be moved by something else
            // meanwhile.
            Vector3 position = transform.LocalPosition();
            position.x = value.x;
            transform.SetLocalPosition(position);
            return;
        }
        case Property::LocalScale:
            transform.SetLocalScale(value);
            return;
        case Property::LocalEulerAngles:
            transform.SetLocalEulerAngles(value);
            return;
        case Property::Value:
            if (tween.set) tween.set(value.x);
            return;
    }
}

// Frame times are whole microseconds: times closer than half of one are the same instant.
constexpr double kSameInstant = 0.5e-6;

// The progress 0..1 along the way to the target after `elapsed` seconds, and whether the tween is done.
std::pair<float, bool> Progress(const TweenState& tween, double elapsed) {
    const bool pingPong = tween.loops != 0;
    // A ping-pong ends after an even number of legs, back at its start value.
    const float end = pingPong ? 0.0f : 1.0f;
    const double duration = tween.duration;
    // A loop is two legs: 3 loops of 0.5 s last 3 s.
    const double total = pingPong ? 2.0 * tween.loops * duration : duration;
    // Negative loops have no end time, so only a duration of zero or less finishes them. That test
    // also keeps the divisions below from dividing by zero.
    if (duration <= 0.0 || ((!pingPong || tween.loops > 0) && elapsed + kSameInstant >= total))
        return {end, true};
    const double legs = elapsed / duration;
    // With a duration of 0.5 s, 0.7 s elapsed is 1.4 legs: leg 1, 0.4 into it, and being odd it
    // runs back, giving 0.6. The tolerance counts a time just short of a turn as the next leg, and
    // the max below then lifts the slightly negative remainder to 0.
    const double leg = std::floor(legs + kSameInstant / duration);
    const float within = static_cast<float>(std::max(legs - leg, 0.0));
    return {std::fmod(leg, 2.0) == 0.0 ? within : 1.0f - within, false};
}

void Step(TweenState& tween, double now) {
    SceneObject* object = tween.object.Get();
    // Checked before the delay and the write, so a tween whose object is gone or going ends
    // without calling its getter or setter again.
    if (!object || object->IsDestroyRequested()) {
        tween.ended = true;
        return;
    }
    const double startsAt = tween.createdAt + tween.delay;
    if (now + kSameInstant < startsAt) return;
    Transform& transform = object->GetTransform();
    if (!tween.started) {
        // Read after the delay, so changes made to the property while waiting count towards the
        // start.
        tween.from = Read(tween, transform);
        tween.started = true;
    }
    const auto [progress, done] = Progress(tween, std::max(now - startsAt, 0.0));
    // Set before Write: if the setter cancels this tween, nothing afterwards overwrites the flag.
    tween.ended = done;
    Write(tween, transform, tween.from + (tween.to - tween.from) * Easing::Evaluate(tween.ease, progress));
}

// Searches from the newest, since handles are mostly used right after they are made. The pointer
// holds only until a list changes, so callers use it at once and do not keep it.
TweenState* Find(std::uint64_t id) {
    Registry& registry = Tweens();
    for (std::vector<TweenState>* list : {&registry.incoming, &registry.live})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->id == id) return it->ended ? nullptr : &*it;
    return nullptr;
}

TweenHandle Add(TweenState tween) {
    Registry& registry = Tweens();
    tween.id = ++registry.lastId;
    tween.createdAt = Time::timeAsDouble();
    (registry.advancing ? registry.incoming : registry.live).push_back(std::move(tween));
    return TweenHandle(registry.lastId);
}

TweenState Of(SceneObject& object, Property property, Vector3 to, float duration) {
    TweenState tween;
    tween.object = &object;
    tween.property = property;
    tween.to = to;
    tween.duration = duration;
    return tween;
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenState* tween = Find(_id)) tween->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The timeline is worked out from creation time plus delay at every step, so a new delay on a
    // tween already running shifts its progress too.
    if (TweenState* tween = Find(_id)) tween->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong(int loops) {
    // Zero turns the ping-pong off, leaving a single way to the target.
    if (TweenState* tween = Find(_id)) tween->loops = loops;
    return *this;
}

bool TweenHandle::IsActive() const {
    return Find(_id) != nullptr;
}

TweenHandle Tween::MoveLocal(SceneObject& object, Vector3 to, float duration) {
    return Add(Of(object, Property::LocalPosition, to, duration));
}

TweenHandle Tween::MoveLocalX(SceneObject& object, float to, float duration) {
    return Add(Of(object, Property::LocalX, {to, 0.0f, 0.0f}, duration));
}

TweenHandle Tween::ScaleLocal(SceneObject& object, Vector3 to, float duration) {
    return Add(Of(object, Property::LocalScale, to, duration));
}

TweenHandle Tween::RotateLocal(SceneObject& object, Vector3 eulerAnglesTo, float duration) {
    return Add(Of(object, Property::LocalEulerAngles, eulerAnglesTo, duration));
}

TweenHandle Tween::Value(SceneObject& owner, std::function<float()> get, std::function<void(float)> set,
                         float to, float duration) {
    TweenState tween = Of(owner, Property::Value, {to, 0.0f, 0.0f}, duration);
    tween.get = std::move(get);
    tween.set = std::move(set);
    return Add(std::move(tween));
}

TweenHandle Tween::Value(SceneObject& owner, float from, float to, float duration,
                         std::function<void(float)> set) {
    // The fixed start value is wrapped in a getter, so both forms share one path.
    return Value(
        owner, [from] { return from; }, std::move(set), to, duration);
}

void Tween::Cancel(SceneObject& object) {
    Registry& registry = Tweens();
    for (std::vector<TweenState>* list : {&registry.live, &registry.incoming})
        for (TweenState& tween : *list)
            if (tween.object == &object) tween.ended = true;
}

bool Tween::IsTweening(const SceneObject& object) {
    Registry& registry = Tweens();
    for (const std::vector<TweenState>* list : {&registry.live, &registry.incoming})
        for (const TweenState& tween : *list)
            if (!tween.ended && tween.object.Get() == &object) return true;
    return false;
}

int Tween::ActiveCount() {
    Registry& registry = Tweens();
    int count = 0;
    for (const std::vector<TweenState>* list : {&registry.live, &registry.incoming})
        count += static_cast<int>(
            std::count_if(list->begin(), list->end(), [](const TweenState& t) { return !t.ended; }));
    return count;
}

void Tween::Advance() {
    Registry& registry = Tweens();
    // Taken once, so that all tweens of a step see the same instant.
    const double now = Time::timeAsDouble();
    registry.advancing = true;
    for (TweenState& tween : registry.live) {
        // The setter of an earlier tween in this loop may have cancelled this one.
        if (tween.ended) continue;
        EngineLog::Guard([&] {
            try {
                Step(tween, now);
            } catch (...) {
                tween.ended = true;  // a failing setter fails once
                throw;
            }
        });
    }
    registry.advancing = false;
    std::erase_if(registry.live, [](const TweenState& tween) { return tween.ended; });
    // Tweens made by setters during the loop join here and take their first step in the next
    // Advance. One cancelled before it joined comes along flagged, is skipped there and then
    // erased.
    registry.live.insert(registry.live.end(), std::make_move_iterator(registry.incoming.begin()),
                         std::make_move_iterator(registry.incoming.end()));
    registry.incoming.clear();
}
