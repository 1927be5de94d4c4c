#pragma once

#include <memory>

#include "engine/core/EngineObject.h"
#include "engine/core/RefCopyLog.h"

// A reference to a scene object or component that reads as empty once the target is destroyed. A Ref
// copied while a template is copied points into the copy when its target lies in the template.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = static_cast<const EngineObject*>(target)->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : _target(other._target), _life(other._life) {
        if (RefCopyLog* log = RefCopyLog::Active())
            if (const T* target = other.Get())
                log->Note(this, static_cast<const EngineObject*>(target), &Repoint);
    }
    Ref(Ref&&) = default;
    Ref& operator=(const Ref&) = default;
    Ref& operator=(Ref&&) = default;

    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    static void Repoint(void* ref, EngineObject* counterpart) {
        *static_cast<Ref*>(ref) = Ref(counterpart ? dynamic_cast<T*>(counterpart) : nullptr);
    }

    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};
