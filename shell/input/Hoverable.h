#pragma once

#include "engine/core/Cloneable.h"
#include "engine/core/Ref.h"
// Complete, because copying a Ref in a template copy needs its target type.
#include "shell/input/Clickable.h"

// Base of the components that react to a widget's hover: StartHover and EndHover follow its OnHover and
// OnUnHover while enabled. Derived classes that override the enable hooks call these.
class Hoverable : public Cloneable<Hoverable> {
public:
    Ref<Clickable> clickable;  // editor-set

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void StartHover() {}
    virtual void EndHover() {}
};
