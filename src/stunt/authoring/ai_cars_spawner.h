#pragma once
// Puts copies of templates (computer-driven cars, traffic) at their spawn points once, when
// the scene starts. The copies stand at the scene root.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace orin {

struct SpawnInfo {
    std::string objectToSpawn;  // template name
    Ref<GameObject> spawnPoint;
};

class AiCarsSpawner : public Component {
public:
    std::vector<SpawnInfo> ObjectsSpawnInfo;
    std::vector<Ref<GameObject>> spawned;  // read-out

    void Start() override;
};

}  // namespace orin
