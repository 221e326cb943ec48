/*
 * Keeps the single game manager and passes level events on to the level controller found in the
 * scene. Win and loss state is held as text in GameStatus, which decides whether a loss still
 * counts. An engine reset drops the instance and restores the level totals, so the next Instance
 * call starts from a new object.
 */
#include "core/game_manager.h"

#include <memory>

#include "core/orin_save_load.h"
#include "core/stunt_level_controller.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace orin {

namespace {
// Created on first use, so it is ready even if called during static initialisation.
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}

// The totals are static and outlive the instance, so a reset has to restore them. Keep these
// numbers equal to the definitions below.
void ResetTotals() {
    GameManager::totalCareerLevelsCount = 100;
    GameManager::totalGtStuntLevelsCount = 60;
    GameManager::totalMountainClimbLevelsCount = 20;
    GameManager::totalMutiplayerLevelsCount = 15;
    GameManager::totalRacingLevelsCount = 30;
    GameManager::totalParkingLevelsCount = 30;
    GameManager::totalDrawlineLevelCount = 30;
}

const bool kResetRegistered = [] {
    // Registered once at program start. After the hook has run, a reference obtained earlier from
    // Instance is dangling, so fetch it again.
    Engine::AddResetHook([] {
        Slot().reset();
        ResetTotals();
    });
    return true;
}();

StuntLevelController* ControllerOnGameControllerObject() {
    GameObject* go = GameObject::FindWithTag("GameController");
    return go ? go->GetComponent<StuntLevelController>() : nullptr;
}
}  // namespace

int GameManager::totalCareerLevelsCount = 100;
int GameManager::totalGtStuntLevelsCount = 60;
int GameManager::totalMountainClimbLevelsCount = 20;
int GameManager::totalMutiplayerLevelsCount = 15;
int GameManager::totalRacingLevelsCount = 30;
int GameManager::totalParkingLevelsCount = 30;
int GameManager::totalDrawlineLevelCount = 30;

GameManager& GameManager::Instance() {
    auto& s = Slot();
    if (!s) s.reset(new GameManager());
    (void)kResetRegistered;
    return *s;
}

void GameManager::TaskComplete() {
    // The count stops at 0, but the controller is told in either case.
    if (Objectives >= 1) --Objectives;
    if (auto* controller = GameObject::FindObjectOfType<StuntLevelController>()) controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (GameStatus == "Loose") {
        Log::Warning("Game loose being called multiple times !");
        return;
    }
    // A level already won stays won: a fall after the finish gate must not take the win away.
    if (GameStatus == "Complete") return;
    // Set before the controller is called, so a further GameLoose from within OnLevelCheck ends at
    // the first test. The status changes even when no controller is found.
    GameStatus = "Loose";
    if (auto* controller = ControllerOnGameControllerObject()) controller->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    // Without a tagged object that carries the controller, this does nothing.
    if (auto* controller = ControllerOnGameControllerObject()) controller->TimerPaused = true;
}

void GameManager::ResumeTimer() {
    if (auto* controller = ControllerOnGameControllerObject()) controller->TimerPaused = false;
}

void GameManager::LoadSaveOnce() {
    auto& gm = Instance();
    if (gm.Initialized) return;
    Orin_SaveLoad::LoadProgress();
    // Set only after loading returns, so a load that throws is tried again on the next call.
    gm.Initialized = true;
}

}  // namespace orin
