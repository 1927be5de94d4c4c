#pragma once

#include <memory>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// Draws one 2D picture; with no picture set it shows nothing.
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    // Null when no picture is set.
    const std::shared_ptr<const Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

private:
    std::shared_ptr<const Sprite> _sprite;
};
