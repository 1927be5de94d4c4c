#pragma once

#include "engine/core/Cloneable.h"
#include "engine/core/Event.h"

// A widget the ray selector hovers and clicks. A click is accepted only when more than
// secondsBetweenClicks passed since the previous dispatched tap, of any source on any widget.
class Clickable : public Cloneable<Clickable> {
public:
    float secondsBetweenClicks = 0.0f;  // editor-set

    Clickable() = default;
    // A copy of a hovered widget starts unhovered, as a new one does: only the ray selector hovers it.
    Clickable(const Clickable& original)
        : Cloneable(original), secondsBetweenClicks(original.secondsBetweenClicks) {}

    Event<> OnClick;
    Event<> OnHover;
    Event<> OnUnHover;

    bool IsHovering() const { return _isHovering; }

    virtual void Click();
    virtual void Hover();
    virtual void UnHover();

private:
    bool _isHovering = false;
};
