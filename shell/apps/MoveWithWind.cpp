/*
 * Adds a small noise-driven step to the world position each frame, scaled by the frame time.
 */
#include "shell/apps/MoveWithWind.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void MoveWithWind::Update() {
    const float dt = Time::deltaTime();
    // Age shifts the sample point, so the push keeps varying even where the position hardly
    // changes.
    age += dt;
    Transform& transform = GetTransform();
    const Vector3 p = transform.Position();
    const float push = turbulence * dt;
    // Noise averages about 0.5, so y gains about 0.25 * 0.6 = 0.15 metres per second at the
    // default turbulence.
    const Vector3 moved{p.x + (Mathf::PerlinNoise(p.y + age, 0.0f) - 0.5f) * push,
                        p.y + (Mathf::PerlinNoise(p.z + age, 0.0f) - 0.25f) * push,
                        p.z + (Mathf::PerlinNoise(p.x + age, 0.0f) - 0.5f) * push};
    transform.SetPosition(moved);
}
