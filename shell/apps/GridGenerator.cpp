/*
 * Computes each object's local position from its index in the list, with the whole grid centred on
 * the origin.
 */
#include "shell/apps/GridGenerator.h"

#include "engine/core/Transform.h"

void GridGenerator::OnValidate() {
    Generate();
}

void GridGenerator::Generate() {
    if (columns < 1) return;
    const auto count = static_cast<std::int32_t>(gridObjects.size());
    // Rounds up so that a part-filled row counts: 7 objects in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const std::int32_t rows = (count + columns - 1) / columns;
    if (rows < 1) return;
    // Three columns at a gap of 1 span 2, so x runs from -1 to 1.
    const Vector2 half{gap.x * static_cast<float>(columns - 1) * 0.5f,
                       gap.y * static_cast<float>(rows - 1) * 0.5f};
    for (std::int32_t k = 0; k < count; ++k) {
        const Ref<SceneObject>& object = gridObjects[static_cast<std::size_t>(k)];
        // An empty slot still uses up its cell, so the objects after it don't shift.
        if (!object) continue;
        const std::int32_t row = k / columns;
        const std::int32_t col = k % columns;
        object->GetTransform().SetLocalPosition(
            {gap.x * static_cast<float>(col) - half.x, gap.y * static_cast<float>(row) - half.y, 0.0f});
    }
}
