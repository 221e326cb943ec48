#pragma once
// A checkpoint gate: driving through makes it the place the car comes back to after a fall or a
// reset (again each time it is passed), with a chime and a short "checkpoint" sign.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CheckPoint : public Component {
public:
    std::string playerTag = "Player";
    Ref<GameObject> playerSpawnPosition;  // this checkpoint's own object when left empty
    Ref<GameObject> checkpointIndicator;  // shown for 1.5 s (optional)
    std::string catchSoundFx = "checkpoint";

    // The lobby keeps its own respawn point; the free-roam controller takes it through this.
    static std::function<void(GameObject*)>& LobbySpawnPointReceiver();

    void DisableCheckpointIndicator();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
