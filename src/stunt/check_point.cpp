/*
 * Records where the player's car respawns when its root object enters the trigger, and starts the
 * sound and sign that go with it. In the lobby the spot goes to a registered receiver; in other
 * modes it goes into the static Orin_GameController::lastSpawnPoint, so the latest gate passed
 * wins.
 */
#include "stunt/check_point.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "stunt/orin_game_controller.h"
#include "stunt/stunt_sounds.h"

namespace orin {

namespace {
const bool kReset = [] {
    // The receiver is static and would otherwise outlive an engine reset.
    Engine::AddResetHook([] { CheckPoint::LobbySpawnPointReceiver() = nullptr; });
    return true;
}();
}  // namespace

std::function<void(GameObject*)>& CheckPoint::LobbySpawnPointReceiver() {
    (void)kReset;
    static std::function<void(GameObject*)> receiver;
    return receiver;
}

void CheckPoint::Start() {
    if (!playerSpawnPosition) playerSpawnPosition = gameObject();
    if (checkpointIndicator) checkpointIndicator->SetActive(false);
}

void CheckPoint::DisableCheckpointIndicator() {
    if (checkpointIndicator) checkpointIndicator->SetActive(false);
}

void CheckPoint::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag(playerTag)) return;
    if (checkpointIndicator) {
        checkpointIndicator->SetActive(true);
        // Passing again after 1 s restarts the 1.5 s wait, so the sign goes at 2.5 s.
        CancelInvoke("DisableCheckpointIndicator");
        Invoke("DisableCheckpointIndicator", [this] { DisableCheckpointIndicator(); }, 1.5f);
    }
    StuntSounds::PlayAt(catchSoundFx, transform().position());
    if (GameManager::Instance().currentGameMode == GameMode::LobbyMode) {
        if (auto& receiver = LobbySpawnPointReceiver()) receiver(playerSpawnPosition.get());
    } else {
        Orin_GameController::lastSpawnPoint = playerSpawnPosition;
    }
}

}  // namespace orin
