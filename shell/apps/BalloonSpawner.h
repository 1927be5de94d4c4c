#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Fills the bubble ring at start, then adds one bubble at the spawner's height after each random pause.
class BalloonSpawner : public Component {
public:
    static constexpr int kPreSpawnCount = 30;
    static constexpr float kPreSpawnMaxHeight = 2.0f;

    Ref<SceneObject> balloonTemplate;  // editor-set
    float spawnIntervalMin = 1.0f;     // editor-set, seconds
    float spawnIntervalMax = 3.0f;     // editor-set, seconds
    float timeOfNextSpawn = 0.0f;      // engine time

protected:
    void Start() override;
    void Update() override;

private:
    void PreSpawnBubbles();
    void SpawnBubble(float startingHeight);
};
