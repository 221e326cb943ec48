/*
 * Answers a body entering the volume according to its tag and the current game mode. A walking
 * character is handled first and apart from the car, whose root object must carry the player tag.
 * The outcome for the car goes to the game controller, the free-roam receiver, the revive wall or
 * the game manager, and a half-second latch then keeps the same fall from being handled again.
 */
#include "stunt/level_fail_trigger.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_kit.h"
#include "stunt/career_choice.h"
#include "stunt/orin_game_controller.h"
#include "stunt/revive_offer_wall.h"

namespace orin {

namespace {
// Registered once at program start; an engine reset then drops the receiver, so no callback into a
// finished run is left behind.
const bool kReset = [] {
    Engine::AddResetHook([] { LevelFailTrigger::LobbyFailedReceiver() = nullptr; });
    return true;
}();
}  // namespace

std::function<void()>& LevelFailTrigger::LobbyFailedReceiver() {
    (void)kReset;
    static std::function<void()> receiver;
    return receiver;
}

void LevelFailTrigger::OnEnable() { FindSceneParts(); }

// Fills only the references that are still empty, so parts assigned beforehand are kept and
// repeated calls cost little.
void LevelFailTrigger::FindSceneParts() {
    if (!gameController) gameController = GameObject::FindObjectOfType<Orin_GameController>(true);
    if (!reviveOfferWall) reviveOfferWall = GameObject::FindObjectOfType<ReviveOfferWall>(true);
}

void LevelFailTrigger::OnTriggerEnter(Collider& other) {
    // A volume made before the screens finds them on its first catch.
    FindSceneParts();
    Rigidbody* rb = other.attachedRigidbody();
    if (rb && rb->CompareTag("Character") && gameController && gameController->characterSelection)
        gameController->characterSelection->ResetPlayerPostion();

    GameObject* root = other.rootObject();
    // One car can enter with several colliders; the latch lets just the first of them count.
    if (!root || !root->CompareTag("Player") || playerTriggered) return;
    auto& gm = GameManager::Instance();
    Vec3 at = root->transform().position();
    Log::Info("Fell into " + gameObject()->name + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
              std::to_string(static_cast<int>(at.y)) + ", " + std::to_string(static_cast<int>(at.z)) + ")");
    switch (gm.currentGameMode) {
        case GameMode::FREE:
            if (gameController) gameController->ResetPlayerCar();
            break;
        case GameMode::LobbyMode:
            if (auto& receiver = LobbyFailedReceiver()) receiver();
            break;
        default: {
            auto* choice = gameController ? gameController->characterSelection.get() : nullptr;
            if (gm.currentGameMode == GameMode::CAREER && choice && choice->HasCharactersLeft()) {
                // The order matters: a remaining character is used up before a revive is offered,
                // and ShowOfferWall, which opens the wall, is called only when the earlier
                // conditions hold. If it returns false the level is lost.
                gameController->ChooseNextCharacter();
            } else if (gm.GameStatus.empty() && offerRevive && reviveOfferWall && reviveOfferWall->ShowOfferWall()) {
                // The level waits, all but frozen, for the player to take or let go the revive.
            } else {
                gm.GameLoose(1);
            }
            if (CarCamera* cam = VehicleKit::activePlayerCamera()) cam->StopFollowing();
            break;
        }
    }
    playerTriggered = true;
    Invoke("ResetTrigger", [this] { ResetTrigger(); }, 0.5f);
}

}  // namespace orin
