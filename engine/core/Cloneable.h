#pragma once

#include <memory>

#include "engine/core/Component.h"

// Makes a component class copyable by template copies (SceneObject::Instantiate): the copy is the class's
// own copy constructor, so every field, editor-set values included, is copied, and the copy's references
// into the template are re-pointed afterwards. Derive as `class Bubble : public Cloneable<Bubble>`, or
// `public Cloneable<ClickableSlider, Clickable>` below a cloneable base.
template <class Self, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;

protected:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};
