/*
 * Runs one timed drive from spawning the car to paying the reward. Start fills the clock, spawns
 * the car and the first checkpoint and sets RefreshUi repeating; Update then drains the clock and
 * the power-up timers, while pickups and hits come in through the public methods. A hit too many
 * or an empty clock both lead to EndRun, which starts the end sequence once: state END, a short
 * wait, the end screen, the reward, and a delayed save. Nearly every scene reference is checked
 * before use, so a scene may leave out parts of the HUD.
 */
#include "endless/gameplay_controller.h"

#include <cmath>
#include <cstdio>

#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "endless/checkpoint.h"
#include "endless/lanes/endless_helper.h"
#include "endless/lanes/player_control.h"
#include "endless/lanes/player_follow_camera.h"
#include "endless/lanes/player_fx.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "stunt/loading_screen.h"
#include "stunt/vehicle_stats.h"

namespace orin {

namespace {
Ref<GameplayController>& InstanceRef() {
    static Ref<GameplayController> r;
    return r;
}
const bool kReset = [] {
    Engine::AddResetHook([] { InstanceRef().reset(); });
    return true;
}();

// One decimal, halves to even (the way the HUD rounds its figures).
std::string OneDecimal(float v) {
    // With the default rounding mode 0.25 becomes 2.5 tenths, rounds to 2 and prints "0.2", while
    // 0.75 becomes 7.5, rounds to 8 and prints "0.8".
    double tenths = std::nearbyint(static_cast<double>(v) * 10.0);
    if (tenths == 0) tenths = 0;  // no "-0.0" for a car rolling back a hair
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
    return buf;
}

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

GameplayController* GameplayController::Instance() { return InstanceRef().get(); }

void GameplayController::Awake() {
    (void)kReset;
    // The first controller to wake holds the instance; a later one does not replace it while it
    // lives.
    if (!InstanceRef()) InstanceRef() = this;
    Time::SetTimeScale(1);
}

void GameplayController::OnEnable() {
    // The listener captures a checked reference instead of a bare this, so a checkpoint event that
    // comes after the controller is gone does nothing.
    Ref<GameplayController> self(this);
    checkpointListener_ = Checkpoint::Subscribe([self] {
        if (self) self->OnCheckpointPicked();
    });
}

void GameplayController::OnDisable() { Checkpoint::Unsubscribe(checkpointListener_); }

void GameplayController::OnDestroy() {
    // Only the registered controller clears the instance, so destroying a second one leaves the
    // first in place.
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void GameplayController::Start() {
    Orin_AdsManager::CheckNetworkConnection();
    GameManager::LoadSaveOnce();
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    // Remaining time and full time start equal, so the timer bar begins full (15 / 15 with the
    // default).
    gameplayTimeInSeconds = totalGameplayTime = startGameplayTime;
    SpawnPlayer();
    PlaceCheckpoint();
    UpdateCoins(0);
    // When SpawnPlayer made no car, one already placed in the scene and tagged "Player" is used.
    if (!player)
        if (GameObject* p = GameObject::FindWithTag("Player")) player = p;
    if (player && !playerControl) playerControl = player->GetComponent<PlayerControl>();
    UpdateAllowedHitsUI();
    // The HUD is refreshed 20 times a second and not per frame. RefreshUi also measures the
    // distance that the reward is paid on, so it is more than display code.
    InvokeRepeating("RefreshUi", [this] { RefreshUi(); }, 0.1f, 0.05f);
    FirebaseAnalytics::Event("endless_mode_started", "endless_mode_started", "");
    if (powerUpObj && !powerUpObjAnimator) powerUpObjAnimator = powerUpObj->GetComponent<TweenAnimation>();
    currentEventSystem = EventSystem::current();
}

void GameplayController::SpawnPlayer() {
    if (players.empty() || !spawnPoint) return;
    int index = GameManager::Instance().CurrentPlayer;
    // A saved car number outside the list falls back to the first car.
    if (index < 0 || index >= static_cast<int>(players.size())) index = 0;
    const Transform& at = spawnPoint->transform();
    GameObject* car = Templates::Instantiate(players[static_cast<size_t>(index)], at.position(), at.rotation());
    if (!car) return;
    player = car;
    playerRb = car->GetComponent<Rigidbody>();
    playerControl = car->GetComponent<PlayerControl>();
    if (auto* fx = car->GetComponent<PlayerFx>()) fx->playerCam = playerCam;
    // The race statistics of the racing kit have no use on the endless road.
    for (auto* stats : car->GetComponentsInChildren<VehicleStats>(true)) stats->SetEnabled(false);
}

void GameplayController::PlaceCheckpoint() {
    // Each checkpoint is measured from the one before, not from the car: with no z offset and the
    // default spacing they stand at z 1000, 2000, 3000.
    float d = nextCheckpointDistance + lastCheckpontPositionZ;
    Vec3 at = checkpointSpawnOffset + Vec3::Forward() * d;
    GameObject* cp = Templates::Has(checkpointTemplate) ? Templates::Instantiate(checkpointTemplate, at, Quat::Identity())
                                                        : nullptr;
    // If nothing was spawned, the planned position is stored all the same, so the next distance
    // still moves on.
    lastCheckpontPositionZ = cp ? cp->transform().position().z : at.z;
}

void GameplayController::OnCheckpointPicked() {
    // Once the run has ended, a checkpoint neither counts towards the reward nor places another.
    if (currentGameState == GameState::END) return;
    PlaceCheckpoint();
    checkPointpassed += 1;
}

void GameplayController::UpdateCoins(int coins) {
    collectedCoins += coins;
    SetText(collectedCoinsText, std::to_string(collectedCoins));
}

void GameplayController::AddBoosterLifeTime(float t) {
    // The maximum becomes what is left plus what is added, so the bar jumps back to full: 2 s left
    // plus 10 s gives 12 / 12. It must be set before boosterLifeTime grows, or t would count
    // twice.
    maxBoosterLifeTime = boosterLifeTime + t;
    boosterLifeTime += t;
}

void GameplayController::AddMagnetLifeTime(float t) {
    maxMagnetLifeTime = magnetLifeTime + t;
    magnetLifeTime += t;
}

void GameplayController::AddGameplayTime(float t) {
    gameplayTimeInSeconds += t;
    // Picking up time also refills the timer bar: 4 s left plus 15 s shows as 19 / 19.
    totalGameplayTime = gameplayTimeInSeconds;
}

void GameplayController::AddHealthCount(float n) {
    if (allowedHits >= 3) return;
    // The fraction is dropped towards zero, so 1.9 adds one hit and 0.9 adds none.
    allowedHits += static_cast<int>(std::trunc(n));
    UpdateAllowedHitsUI();
}

void GameplayController::UpdateAllowedHitsUI() { SetText(allowedHitsText, std::to_string(allowedHits)); }

void GameplayController::ConsumeHit() {
    // From 3 allowed hits, three contacts bring the count to 0 and the fourth to -1, which ends
    // the run. The count is then put back to 0 so the HUD never shows a negative number.
    allowedHits -= 1;
    if (allowedHits < 0) {
        MuteScene();
        if (player)
            if (auto* pc = player->GetComponent<PlayerControl>()) pc->PlaySound(levelFailedSfx);
        if (playerCam) playerCam->SetEnabled(false);
        allowedHits = 0;
        EndRun(RunEndCause::Crashed);
    }
    UpdateAllowedHitsUI();
}

void GameplayController::MuteScene() {
    // The run's own sounds; the menu music and other objects kept across scenes keep theirs,
    // or they would stay silent after the run.
    for (auto* s : GameObject::FindObjectsOfType<AudioSource>(true))
        if (!s->gameObject()->keptAcrossLoads()) s->mute = true;
}

void GameplayController::EndRun(RunEndCause cause) {
    // A crash and the clock can both ask for the end; the first one sets the cause, and the reward
    // is paid once.
    if (ending_) return;
    ending_ = true;
    endCause = cause;
    StartCoroutine(EndRoutine(), "EndRoutine");
}

Routine GameplayController::EndRoutine() {
    FirebaseAnalytics::Event("endless_mode_failed", "endless_mode_failed",
                             "staytime " + std::to_string(static_cast<int>(GameStayTime)) + " seconds");
    currentGameState = GameState::END;
    // Only a crash shows the broken glass and removes the car; when time runs out the car stays in
    // the scene.
    if (endCause == RunEndCause::Crashed) {
        if (glassbreak) glassbreak->SetActive(true);
        if (player) player->SetActive(false);
    }
    co_await Wait::Seconds(1.5f);
    SetText(endTitleText, endCause == RunEndCause::TimeUp ? "TIME UP!" : "WRECKED!");
    if (gameEndScreen) gameEndScreen->SetActive(true);
    if (GamePlaySfx) GamePlaySfx->mute = true;
    GiveReward();
    co_await Wait::Seconds(3.0f);
}

void GameplayController::GiveReward() {
    // For example 3 checkpoints (15), 40 coins, 4 bolts (12), 2 cars (10), 1 stunt (5) and 1234 m
    // (123) make 205.
    checkpointReward = checkPointpassed * 5;
    CoinsReward = collectedCoins;
    BoostersReward = boosterCollected * 3;
    DestoryReward = desotyCars * 5;
    StuntsReward = stunts * 5;
    distanceReward = static_cast<int>(std::trunc(totalDistanceCovered / 10.0f));
    totalReward = checkpointReward + CoinsReward + BoostersReward + DestoryReward + StuntsReward + distanceReward;
    GameObject* screen = gameEndScreen.get();
    // Fills one figure on the end screen by child name; a missing child or text is skipped without
    // affecting the payment.
    auto put = [screen](const char* child, int value) {
        if (GameObject* go = Helper::FindChildByName(screen, child))
            if (auto* t = go->GetComponent<Text>()) t->text = std::to_string(value);
    };
    put("DistanceReward", distanceReward);
    put("CheckPointReward", checkpointReward);
    put("BooterReward", BoostersReward);
    put("DestoryCarReward", DestoryReward);
    put("StuntReward", StuntsReward);
    put("CollectedReward", CoinsReward);
    put("TotalReward", totalReward);
    if (GameObject* go = Helper::FindChildByName(screen, "TotalReward"))
        if (auto* counter = go->GetComponent<DelayedCounter>()) counter->StartCounting(0, totalReward);
    // The coins are credited in memory at once; SaveLater writes them out shortly after.
    SaveData::Instance().Coins += totalReward;
    rewardPaid_ = true;
    StartCoroutine(SaveLater());
}

Routine GameplayController::SaveLater() {
    co_await Wait::RealSeconds(0.2f);
    Orin_SaveLoad::SaveProgress();
    // Called after each save, so a doubled reward calls it a second time.
    if (onRewardPaid) onRewardPaid();
}

void GameplayController::doubleReward() {
    if (!rewardPaid_ || doubled_) return;  // one doubling per run, and only of a paid reward
    doubled_ = true;
    totalReward *= 2;
    if (DoubleRewardPanel) DoubleRewardPanel->SetActive(true);
    SaveData::Instance().Coins += totalReward;
    StartCoroutine(SaveLater());
}

void GameplayController::OfferDoubleReward() {
    if (!rewardPaid_ || doubled_) return;
    // Without a video the offer stays open: doubled_ is not set, so the player can press again
    // later.
    if (!Orin_AdsManager::IsRewardedVideoAvailable()) {
        if (GameObject* msg = Helper::FindChildByName(gameEndScreen.get(), "OfferMessage"))
            if (auto* t = msg->GetComponent<Text>())
                Helper::ShowMessage(t, "No video available right now", Helper::MessageColor(), 1.5f);
        return;
    }
    // The video may finish after the scene has gone, so the callback checks that the controller
    // still exists.
    Ref<GameplayController> self(this);
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self] {
        if (self) self->doubleReward();
    });
}

void GameplayController::RewardOk() {
    GameObject* screen = gameEndScreen.get();
    if (GameObject* go = Helper::FindChildByName(screen, "TotalReward")) {
        // The total is written directly first, so it is right even where no counter is there to
        // animate it.
        if (auto* t = go->GetComponent<Text>()) t->text = std::to_string(totalReward);
        if (auto* counter = go->GetComponent<DelayedCounter>()) counter->StartCounting(0, totalReward);
    }
    if (DoubleRewardPanel) DoubleRewardPanel->SetActive(false);
}

void GameplayController::Update() {
    if (currentGameState == GameState::END) return;
    float dt = Time::deltaTime();
    // The clock can dip below 0 for one frame, say from 0.01 to -0.01; the next Update finds it
    // spent and ends the run. Time added in between still saves it.
    if (gameplayTimeInSeconds > 0) {
        gameplayTimeInSeconds -= dt;
        GameStayTime += dt;
        PowerupTime += dt;
    } else {
        gameplayTimeInSeconds = 0;
        currentGameState = GameState::END;
        // The run is over with the clock: the car coasts to rest and the end screen pays out.
        EndRun(RunEndCause::TimeUp);
        return;
    }
    // Counts seconds of play since the last speed rise and starts again from 0, so any overshoot
    // past 60 is dropped.
    if (PowerupTime > 60) {
        if (playerControl) {
            playerControl->topSpeedDuringBoost += 20;
            playerControl->initialTopSpeed += 20;
        }
        if (powerUpObj) {
            powerUpObj->SetActive(true);
            if (powerUpObjAnimator) powerUpObjAnimator->Restart();
        }
        PowerupTime = 0;
    }
    if (magnetLifeTime > 0) magnetLifeTime = std::max(0.0f, magnetLifeTime - dt);
    if (boosterLifeTime > 0) boosterLifeTime = std::max(0.0f, boosterLifeTime - dt);
}

float GameplayController::RoadHeight() const { return spawnPoint ? spawnPoint->transform().position().y : 0.0f; }

float GameplayController::PlayerSpeedKmh() const {
    if (!playerRb) return 0;
    // Projecting the velocity on the car's nose leaves out sideways motion: 20 m/s forward reads
    // 72 km/h, and rolling back reads negative.
    return Vec3::Dot(playerRb->velocity(), playerRb->transform().forward()) * VehicleUtils::ToKmh;
}

void GameplayController::RefreshUi() {
    // Hides the moment when the clock is slightly below 0 before Update ends the run.
    float shown = std::max(0.0f, gameplayTimeInSeconds);
    if (gameplayTimerFillbar) gameplayTimerFillbar->fillAmount = totalGameplayTime > 0 ? shown / totalGameplayTime : 0;
    SetText(gameplayTimerText, OneDecimal(shown));
    if (magnetLifeFillbar) magnetLifeFillbar->fillAmount = maxMagnetLifeTime > 0 ? magnetLifeTime / maxMagnetLifeTime : 0;
    if (boosterLifeFillbar)
        boosterLifeFillbar->fillAmount = maxBoosterLifeTime > 0 ? boosterLifeTime / maxBoosterLifeTime : 0;
    // All indicators go off first, then the first boltsCollected go on; bolts beyond the number of
    // indicators are not shown.
    for (auto& b : boltsCollectedIndicators)
        if (b) b->SetActive(false);
    for (int i = 0; i < boltsCollected && i < static_cast<int>(boltsCollectedIndicators.size()); ++i)
        if (auto& b = boltsCollectedIndicators[static_cast<size_t>(i)]) b->SetActive(true);
    // This is the straight line from the spawn point. After a crash the car is inactive, so the
    // last measured distance stands for the reward.
    if (player && spawnPoint && player->activeInHierarchy())
        totalDistanceCovered = Vec3::Distance(spawnPoint->transform().position(), player->transform().position());
    SetText(totalDistanceCoveredText, OneDecimal(totalDistanceCovered) + " m");
    SetText(playerSpeedText, OneDecimal(PlayerSpeedKmh()) + " KMPH");
}

void GameplayController::PauseGame() {
    // Refused after the end, since PAUSED would overwrite END and a later resume would set the run
    // going again.
    if (currentGameState == GameState::END) return;
    Time::SetTimeScale(0);
    AudioListener::pause = true;
    currentGameState = GameState::PAUSED;
    if (gamePauseScreen) gamePauseScreen->SetActive(true);
}

void GameplayController::ResumeGame() {
    if (currentGameState == GameState::END) return;
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    currentGameState = GameState::PLAYING;
    if (gamePauseScreen) gamePauseScreen->SetActive(false);
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResumeBtn, "ShowInterstitial", nullptr, true);
}

namespace {
void LoadWithCover(GameObject* cover, const std::string& scene) {
    // The search includes inactive children because the cover is switched on only afterwards.
    // Without a LoadingScreen the scene is loaded directly.
    LoadingScreen* ls = cover ? cover->GetComponentInChildren<LoadingScreen>(true) : nullptr;
    if (cover) cover->SetActive(true);
    if (ls) ls->LoadScene(scene);
    else SceneManager::LoadSceneAsync(scene);
}
}  // namespace

void GameplayController::RestartGame() {
    Orin_AdsManager::HideBanner();
    // Time scale and audio pause are global, so a restart from the pause screen must undo both, or
    // the new run could begin frozen and silent.
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    currentGameState = GameState::END;
    if (gamePauseScreen) gamePauseScreen->SetActive(false);
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ReplayBtn, "RestartGame", nullptr, true);
    LoadWithCover(loadingScreen.get(), SceneManager::ActiveSceneName());
}

void GameplayController::ExitGame() {
    Orin_AdsManager::HideBanner();
    AudioListener::pause = false;
    Time::SetTimeScale(1);
    if (gamePauseScreen) gamePauseScreen->SetActive(false);
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::HomeBtn, "ExitGame", nullptr, true);
    // END stops the clock in Update while the menu is loading.
    currentGameState = GameState::END;
    LoadWithCover(loadingScreen.get(), "MainMenu");
}

void GameplayController::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(true);
}

// Pairs with ShowBanner: the event system goes off here, and ShowBanner is what turns it on again.
void GameplayController::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(false);
}

}  // namespace orin
