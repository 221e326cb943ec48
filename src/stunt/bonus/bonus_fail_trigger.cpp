#include "stunt/bonus/bonus_fail_trigger.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void BonusFailTrigger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player") || playerTriggered) return;
    BonusLevelManager* m = BonusLevelManager::instance;
    if (GameManager::Instance().currentGameMode == GameMode::BONUS && m && m->lastSpawnPoint) m->ResetPlayerCar();
    playerTriggered = true;
    Invoke("ResetTrigger", [this] { playerTriggered = false; }, 0.5f);
}

}  // namespace orin
