#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

// Lays objects out in a grid around the parent's origin, row by row from the lowest row up. It runs when
// its fields are edited in the editor, never at run time.
class GridGenerator : public Component {
public:
    std::vector<Ref<SceneObject>> gridObjects;  // editor-set
    std::int32_t columns = 1;                   // editor-set
    Vector2 gap{1.0f, 1.0f};                    // editor-set: x and y spacing

protected:
    void OnValidate() override;

private:
    void Generate();
};
