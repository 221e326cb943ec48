// GCC 12 reports a false -Wrestrict on short string assignments inlined into coroutine frames.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include "stunt/bonus/bonus_level_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/customization/vehicle_customizer.h"
#include "platform/animation/timeline.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/firebase_analytics.h"
#include "stunt/autopilot.h"
#include "stunt/race_start_count_down.h"
#include "stunt/tricks/barrel_roller.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/vehicle_list.h"
#include "stunt/vehicle_nitro.h"
#include "stunt/vehicle_stats.h"

namespace orin {

// Set by the first manager to wake and cleared when that same object is destroyed.
BonusLevelManager* BonusLevelManager::instance = nullptr;

namespace {
// This initialiser registers the hook at program start, so an engine reset leaves no pointer to an
// old manager.
const bool kReset = [] {
    Engine::AddResetHook([] { BonusLevelManager::instance = nullptr; });
    return true;
}();

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

std::string Hex2(int v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", std::clamp(v, 0, 255));
    return b;
}

// "#RRGGBBAA", as the garage stores a car's paint.
std::string HtmlColor(const Color& c) {
    // Each channel is clamped before scaling and then rounded: 0.5 gives 127.5, which rounds to
    // 128 and prints as 80, while 1.3 is held at FF.
    auto ch = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return "#" + Hex2(ch(c.r)) + Hex2(ch(c.g)) + Hex2(ch(c.b)) + Hex2(ch(c.a));
}
}  // namespace

// The prize is the next vehicle in the list: with ten vehicles, 8 has a prize (9) but 9 has none,
// and a negative index has none either.
bool BonusLevelManager::HasPrizeAfter(int vehicle) { return vehicle >= 0 && vehicle + 1 < VehicleList::Count(); }

void BonusLevelManager::Awake() {
    (void)kReset;
    if (!instance) instance = this;
}

void BonusLevelManager::OnDestroy() {
    // A second manager that never became the instance must not cut the countdown off from the live
    // one.
    if (instance != this) return;
    instance = nullptr;
    RaceStartCountDown::BonusPlayerProvider() = nullptr;
    RaceStartCountDown::BonusManagerProvider() = nullptr;
}

void BonusLevelManager::OnEnable() {
    // Enabling the object again must not run the opening twice, which would spawn a second car.
    if (!opened_) Opening();
}

void BonusLevelManager::Opening() {
    opened_ = true;
    // This scale lasts through the opening until GetPlayerOutFromSpawnPoint sets it back to 1.
    Time::SetTimeScale(openingTimeScale);
    Show(HUD.get(), false);
    AudioListener::pause = false;
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::BONUS;
    if (gm.sessionStatus == 0 && isdebug) gm.CurrentPlayer = playerToSpawn;
    currentPlayerIndex = gm.CurrentPlayer;
    FirebaseAnalytics::Event("bonus_level_started", "bonus_level_started", "started");
    Show(CarsOnFinishPlatforms.get(), true);
    if (vehicles && currentPlayerIndex >= 0 && currentPlayerIndex < vehicles->transform().childCount()) {
        dummyPlayerFromCutScene = vehicles->transform().GetChild(currentPlayerIndex)->gameObject();
        dummyPlayerFromCutScene->SetActive(true);
    }
    if (spawanPoint) {
        spawnPos = spawanPoint->transform().position();
        spawnRot = spawanPoint->transform().rotation();
    }

    // The countdown asks the manager for the car it hands over.
    Ref<BonusLevelManager> self(this);
    // The player is looked up at each call, so the provider can be installed before the car
    // exists, and it answers null if spawning fails.
    RaceStartCountDown::BonusPlayerProvider() = [self]() -> GameObject* { return self ? self->player.get() : nullptr; };
    RaceStartCountDown::BonusManagerProvider() = [self]() -> GameObject* { return self ? self->gameObject() : nullptr; };

    if (currentPlayerIndex >= 0 && currentPlayerIndex < static_cast<int>(allPlayers.size())) {
        GameObject* car = Templates::Instantiate(allPlayers[static_cast<size_t>(currentPlayerIndex)], spawnPos, spawnRot);
        player = car;
    } else {
        Log::Error("No vehicle template " + std::to_string(currentPlayerIndex) + " for the bonus level");
    }
    if (GameObject* car = player.get()) {
        car->tag = "Player";
        if (auto* cc = car->GetComponent<CarController>()) {
            // Pressed harder onto the road and a little faster than in the other modes.
            cc->downForce = 150;
            // Scales the car just instantiated: a top speed of 200 becomes 240.
            cc->maxspeed *= 1.2f;
            if (!cc->engineRunning) cc->StartEngine();
            VehicleKit::RegisterPlayerVehicle(cc, false, true);
        }
        // Kinematic, so that gravity and collisions don't move the car while it waits through the
        // opening.
        if (auto* rb = car->GetComponent<Rigidbody>()) rb->isKinematic = true;
        if (playerCam) {
            VehicleKit::RegisterPlayerCamera(playerCam.get());
            playerCam->SetTarget(car->GetComponent<CarController>());
        }
        if (spawanPoint) {
            // The car stays under the inactive spawn point until GetPlayerOutFromSpawnPoint clears
            // its parent, which brings it back into view.
            car->transform().SetParent(&spawanPoint->transform(), true);
            spawanPoint->SetActive(false);  // the parked car is hidden with it
        }
    }
    Invoke("StartBonusLevel", [this] { StartBonusLevel(); }, cutSceneDelay);
}

void BonusLevelManager::StartBonusLevel() {
    Show(bonusIndicationPanel.get(), false);
    Show(cutScene.get(), true);
    Show(cutSceneAssets.get(), true);
    // Seen before: the cut scene goes straight to its end (the car in place, the countdown on).
    if (Prefs::GetInt(kCutScenePref, 0) >= kBonusCutSceneSeen)
        if (auto* tl = cutScene ? cutScene->GetComponent<Timeline>() : nullptr) tl->JumpToEnd();
}

void BonusLevelManager::GetPlayerOutFromSpawnPoint() {
    GameObject* dummy = dummyPlayerFromCutScene.get();
    GameObject* car = player.get();
    if (dummy) {
        dummy->SetActive(false);
        if (spawanPoint) dummy->transform().SetParent(&spawanPoint->transform(), true);
    }
    if (car) {
        if (dummy) car->transform().SetPositionAndRotation(dummy->transform().position(), dummy->transform().rotation());
        car->transform().SetParent(nullptr, true);
        // Snapping comes after the move, so the camera starts at the car instead of travelling
        // from its old place.
        if (playerCam) playerCam->Snap();
    }
    Time::SetTimeScale(1);
}

void BonusLevelManager::DisableTimeline() {
    Show(cutScene.get(), false);
    // Watched once: later runs open without it.
    if (Prefs::GetInt(kCutScenePref, 0) < kBonusCutSceneSeen) Prefs::SetInt(kCutScenePref, kBonusCutSceneSeen);
}

void BonusLevelManager::ResetPlayerCar() {
    if (lastSpawnPoint) RepositionPlayer();
}

void BonusLevelManager::RepositionPlayer() {
    GameObject* car = player.get();
    if (!car || !lastSpawnPoint) return;
    auto* rb = car->GetComponent<Rigidbody>();
    // Without this the car would carry its falling speed into the respawn.
    if (rb) rb->SetVelocity(Vec3::Zero());
    car->transform().SetPositionAndRotation(lastSpawnPoint->transform().position(), lastSpawnPoint->transform().rotation());
    if (rb) {
        // The body gets the same pose as the transform, so physics doesn't go on from the place
        // the car fell to.
        rb->SetPosition(lastSpawnPoint->transform().position());
        rb->SetRotation(lastSpawnPoint->transform().rotation());
    }
    if (playerCam) {
        playerCam->ResumeFollowing();
        playerCam->Snap();
    }
    // The autopilot keeps its place on the course, which no longer fits once the car has been
    // moved.
    if (auto* pilot = car->GetComponent<Autopilot>()) pilot->Restart();
}

// Only switches components off, whatever the argument says, and skips those the car doesn't have.
// The landing trigger calls it before carrying the car, so neither the controls nor the autopilot
// work against the flight.
void BonusLevelManager::SettingPlayerComponenets(bool /*flag*/) {
    GameObject* car = player.get();
    if (!car) return;
    auto off = [](Component* c) {
        if (c) c->SetEnabled(false);
    };
    off(car->GetComponent<CarController>());
    off(car->GetComponent<VehicleNitro>());
    off(car->GetComponent<VehicleCustomizer>());
    off(car->GetComponent<EnforcedAntiRoll>());
    off(car->GetComponent<BarrelRoller>());
    off(car->GetComponent<VehicleStats>());
    // The autopilot's driver too, when it drives.
    off(car->GetComponent<Autopilot>());
    off(car->GetComponent<AICarController>());
}

// The landing trigger sets vehicleCollectedIndex before starting this, because the unlock at the
// end reads it.
Routine BonusLevelManager::CompleteBonusLevel() {
    co_await Wait::Seconds(2.0);
    if (GameObject* sounds = GameObject::Find("All Audio Sources")) sounds->SetActive(false);
    if (GameObject* car = player.get())
        if (auto* rb = car->GetComponent<Rigidbody>()) rb->isKinematic = true;
    // From here BonusKeys no longer counts the run as driving, so its keys can't open the pause
    // menu or reset the car.
    completed_ = true;
    Show(CompletePanel.get(), true);
    UnlockBonusCarOnCompletion();
}

void BonusLevelManager::UnlockBonusCarOnCompletion() {
    if (!GameManager::Instance().Initialized) {
        Log::Warning("Bonus level: no save record, nothing unlocked");
        return;
    }
    int won = vehicleCollectedIndex;
    // Covers both endings without a prize: -1 when there was no platform to land on, and an index
    // past the list after the last car. With ten vehicles, finishing in vehicle 9 hands over 10,
    // which is rejected here.
    if (won < 0 || won >= VehicleList::Count()) {
        Log::Info("Bonus level: no car to win after vehicle " + std::to_string(currentPlayerIndex));
        return;
    }
    auto& save = SaveData::Instance();
    // A player who never opened the garage has no car records yet: make them as the garage
    // would, so the car won is not lost.
    for (int v = static_cast<int>(save.players.size()); v < VehicleList::Count(); ++v) {
        // Existing records are kept and only the missing tail is added: with three records and ten
        // vehicles, this fills 3 to 9.
        const VehicleInfo& info = VehicleList::At(v);
        PlayerSaveableAttributes rec;
        rec.Name = info.Name;
        rec.BodyColor = HtmlColor(info.looks.bodyColor);
        rec.Locked = info.Locked && !save.unlockPlayersOnInit;
        save.players.push_back(rec);
    }
    // The list now holds at least one record per vehicle, so this index is in range even on a new
    // save.
    save.players[static_cast<size_t>(won)].Locked = false;
    Orin_SaveLoad::SaveProgress();
    Log::Info("Bonus level: " + VehicleList::At(won).Name + " unlocked");
}

void BonusLevelManager::Leave(const std::string& scene) {
    if (async) return;  // one scene change at a time
    // Leaving from the pause menu would otherwise carry the stopped clock and muted sound into the
    // next scene.
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    paused_ = false;
    Show(LoadingScreen.get(), true);
    // The pending load is also a flag: it blocks a second Leave, ends driving for BonusKeys and
    // starts the progress display in Update.
    async = SceneManager::LoadSceneAsync(scene);
}

void BonusLevelManager::NextLevel() {
    auto& gm = GameManager::Instance();
    gm.currentGameMode = GameMode::CAREER;
    // The garage opens on the car just won.
    if (completed_ && vehicleCollectedIndex >= 0 && vehicleCollectedIndex < VehicleList::Count())
        gm.CurrentPlayer = vehicleCollectedIndex;
    Leave(SceneName(NextScene));
}

void BonusLevelManager::MainMenu() {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Leave(SceneName(PreviousScene));
}

// The game mode and current vehicle stay as they are, so a retry runs with the same car even after
// a new one was won.
void BonusLevelManager::RetryLevel() { Leave(SceneManager::ActiveSceneName()); }

void BonusLevelManager::PauseGame() {
    paused_ = true;
    Time::SetTimeScale(0);
    AudioListener::pause = true;
}

void BonusLevelManager::ResumeGame() {
    paused_ = false;
    // Goes back to 1, not to a remembered scale. BonusKeys pauses only while the HUD is up, and
    // Opening hides the HUD during its own time scale.
    Time::SetTimeScale(1);
    AudioListener::pause = false;
}

void BonusLevelManager::ShowLoadingTip() {
    // Update calls this every frame of a load, so the flag keeps one tip typing instead of
    // restarting it. The empty check must come before the random pick, which would have no valid
    // index.
    if (isLoadingTipShown || !tipTextOnLoading || tips.empty()) return;
    isLoadingTipShown = true;
    const std::string& tip = tips[static_cast<size_t>(Random::Range(0, static_cast<int>(tips.size())))];
    Tweens::TypeText(tipTextOnLoading.get(), "Tip: " + tip, 3.0f, true);
}

void BonusLevelManager::Update() {
    // Nothing to show until Leave has started a load.
    if (!async) return;
    float p = std::clamp(async->progress, 0.0f, 1.0f);
    if (FillBar) FillBar->SetFillAmount(p);
    // Truncated, not rounded: 0.999 shows 99%, and 100% appears only at full progress.
    if (pecentageText) pecentageText->text = std::to_string(static_cast<int>(std::trunc(p * 100.0f))) + "%";
    ShowLoadingTip();
}

}  // namespace orin
