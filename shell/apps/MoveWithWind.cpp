#include "shell/apps/MoveWithWind.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

void MoveWithWind::Update() {
    const float dt = Time::deltaTime();
    age += dt;
    Transform& transform = GetTransform();
    const Vector3 p = transform.Position();
    const float push = turbulence * dt;
    const Vector3 noise = Mathf::PerlinNoiseRow({p.y + age, p.z + age, p.x + age});
    const Vector3 moved{p.x + (noise.x - 0.5f) * push, p.y + (noise.y - 0.25f) * push,
                        p.z + (noise.z - 0.5f) * push};
    transform.SetPosition(moved);
}
