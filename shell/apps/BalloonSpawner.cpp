#include "shell/apps/BalloonSpawner.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

void BalloonSpawner::Start() {
    PreSpawnBubbles();
}

void BalloonSpawner::Update() {
    if (Time::time() > timeOfNextSpawn) SpawnBubble(0.0f);
}

void BalloonSpawner::PreSpawnBubbles() {
    for (int i = 0; i < kPreSpawnCount; ++i) SpawnBubble(Random::Range(0.0f, kPreSpawnMaxHeight));
}

void BalloonSpawner::SpawnBubble(float startingHeight) {
    // The ring's radius is drawn from [2, 3) as integers, which only ever gives 2.
    const auto radius = static_cast<float>(Random::Range(2, 3));
    Vector2 direction = Random::insideUnitCircle();
    direction = direction.Magnitude() > 0.00001f ? direction.Normalized() : Vector2{0.0f, 0.0f};
    // The ring is centred on the world's vertical axis; only the spawner's height enters.
    const Vector3 position{direction.x * radius, GetTransform().Position().y + startingHeight,
                           direction.y * radius};
    if (balloonTemplate)
        SceneObject::Instantiate(*balloonTemplate, position, Quaternion::identity(), &GetTransform());
    timeOfNextSpawn = Time::time() + Random::Range(spawnIntervalMin, spawnIntervalMax);
}
