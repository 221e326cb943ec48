/*
 * Ends the run when a car enters the trigger. The player's entry sets the shared game status,
 * reports the task and stores the car; Update then brakes that car on every later frame. An
 * enemy's entry switches off its driver and leaves the game status alone. Both stop the rank
 * updates and mark the car's stats as completed.
 */
#include "stunt/target.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/rank_manager.h"
#include "stunt/stunt_sounds.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {
// The receiver is static and outlives a scene, so a reset drops it before it can call into a
// controller that is gone.
const bool kReset = [] {
    Engine::AddResetHook([] { Target::LobbyCompleteReceiver() = nullptr; });
    return true;
}();
}  // namespace

std::function<void()>& Target::LobbyCompleteReceiver() {
    (void)kReset;
    static std::function<void()> receiver;
    return receiver;
}

void Target::Start() {
    if (GameManager::Instance().currentGameMode == GameMode::LobbyMode && LobbyModePortal) LobbyModePortal->SetActive(true);
}

void Target::PlayParticles() {
    if (!Sparkls) return;
    Sparkls->SetActive(true);
    for (auto* ps : Sparkls->GetComponentsInChildren<ParticleSystem>(true)) ps->Play();
}

void Target::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root) return;
    auto& gm = GameManager::Instance();
    if (root->CompareTag("Player")) {
        if (gm.currentGameMode == GameMode::LobbyMode) {
            // The lobby returns before any finish handling: no status change, no braking, and each
            // entry calls the receiver again.
            if (auto& receiver = LobbyCompleteReceiver()) receiver();
            return;
        }
        // A won level stays won, and a lost one stays lost: a car still rolling after the
        // clock ran out does not turn the failure into a win.
        if (gm.GameStatus == "Complete" || gm.GameStatus == "Loose") return;
        // Set before the rest, so a second collider of the same car entering later stops at the
        // check above.
        gm.GameStatus = "Complete";
        PlayParticles();
        StuntSounds::PlayAt("finish", transform().position());
        CarController* car = other.GetComponentInParent<CarController>(true);
        if (car) car->canControl = false;
        // A bonus run is marked complete but reports no task, and Update leaves its drag unchanged
        // too.
        if (gm.currentGameMode != GameMode::BONUS) gm.TaskComplete();
        if (RankManager* rm = RankManager::Instance()) rm->StopUpdatingRanks();
        if (auto* stats = root->GetComponent<VehicleStats>()) stats->isRaceCompleted = true;
        applyBraking = true;
        // Null when no controller sits above the collider; Update then has nothing to brake.
        playerCar = car;
    } else if (root->CompareTag("Enemy")) {
        if (auto* ai = other.GetComponentInParent<AICarController>(true)) ai->SetEnabled(false);
        if (RankManager* rm = RankManager::Instance()) rm->StopUpdatingRanks();
        if (auto* stats = root->GetComponent<VehicleStats>()) stats->isRaceCompleted = true;
    }
}

void Target::Update() {
    if (!applyBraking || !playerCar) return;
    playerCar->externalController = true;
    // Written again every frame, so the brakes stay on until the car reference is gone.
    playerCar->brakeInput = 1;
    playerCar->handbrakeInput = 1;
    if (GameManager::Instance().currentGameMode != GameMode::BONUS)
        if (Rigidbody* rb = playerCar->rigid()) rb->drag = 1;
}

}  // namespace orin
