#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

// Where a scene finds its picture assets by name ("icons/dialer"): the application decides where they
// come from. Null for a name it does not know, or when the scene is built without pictures.
using SpriteSource = std::function<std::shared_ptr<const Sprite>(const std::string& name)>;
