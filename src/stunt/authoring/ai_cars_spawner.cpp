/*
 * Walks the spawn list once, skipping entries without a name or spawn point; failed copies are not
 * recorded, so indexes in spawned need not match the list.
 */
#include "stunt/authoring/ai_cars_spawner.h"

#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"

namespace orin {

void AiCarsSpawner::Start() {
    for (const SpawnInfo& info : ObjectsSpawnInfo) {
        if (info.objectToSpawn.empty() || !info.spawnPoint) continue;
        const Transform& at = info.spawnPoint->transform();
        if (GameObject* copy = Templates::Instantiate(info.objectToSpawn, at.position(), at.rotation()))
            spawned.emplace_back(copy);
    }
}

}  // namespace orin
