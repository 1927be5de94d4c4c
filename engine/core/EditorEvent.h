#pragma once

#include "engine/core/Event.h"

// An event owned by a component whose listeners a scene builder sets like editor fields, raised with zero
// or one argument.
template <class... Args>
class EditorEvent : public Event<Args...> {
    static_assert(sizeof...(Args) <= 1, "editor-bound events carry at most one argument");

public:
    void Invoke(Args... args) const { this->Raise(args...); }
};
