/*
 * Resizes and reads the line's points with checks on count and index, so a bad index never reaches
 * the vector.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

void LineRenderer::SetPositionCount(int count) {
    // Without the clamp, the cast would turn -1 into a huge size.
    _positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return Vector3::zero();
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= PositionCount()) return;
    _positions[static_cast<std::size_t>(index)] = position;
}
