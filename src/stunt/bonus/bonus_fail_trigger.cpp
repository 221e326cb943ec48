/*
 * Catches the tagged player car in a trigger volume and leaves the respawn itself to the bonus
 * manager.
 */
#include "stunt/bonus/bonus_fail_trigger.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void BonusFailTrigger::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player") || playerTriggered) return;
    Vec3 at = root->transform().position();
    Log::Info("Bonus run: fell into " + gameObject()->name + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
              std::to_string(static_cast<int>(at.y)) + ", " + std::to_string(static_cast<int>(at.z)) + ")");
    BonusLevelManager* m = BonusLevelManager::instance;
    if (GameManager::Instance().currentGameMode == GameMode::BONUS && m && m->lastSpawnPoint) m->ResetPlayerCar();
    // Set even when no respawn took place. A car entering with several colliders is therefore
    // logged and put back once, not once for each collider.
    playerTriggered = true;
    Invoke("ResetTrigger", [this] { playerTriggered = false; }, 0.5f);
}

}  // namespace orin
