/*
 * Runs the lobby from scene start to scene change, with phase_ as its state machine. A portal
 * calls BeginTransfer and EndTransfer, and the pieces of the level then report through the static
 * receivers set in Awake. A finish goes through OnComplete, ReturnRoutine, an optional
 * double-reward offer and ResultRoutine, and Next returns to Roaming. A fall goes through
 * FailureRoutine, and RetryPortalLevel puts the car back in the same level. collectedCoins gathers
 * the pickups along the way and must be zeroed after each payment, while iscomplete and
 * resultStarted_ keep a level from being finished or paid twice.
 */
#include "stunt/lobby/free_mode_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "stunt/check_point.h"
#include "stunt/level_fail_trigger.h"
#include "stunt/loading_screen.h"
#include "stunt/lobby/lobby_autopilot.h"
#include "stunt/pickup.h"
#include "stunt/rewarded_ad_watch.h"
#include "stunt/stunt_sounds.h"
#include "stunt/target.h"
#include "stunt/vehicle_roles.h"
#include "stunt/vehicle_stats.h"

namespace orin {

// Set by the first manager to wake and cleared by that one alone. Portals copy it when they arm,
// and the receivers look it up at each call.
FreeModeManager* FreeModeManager::instance = nullptr;

namespace {

// Runs during static initialisation to register the hook, so an engine reset leaves no pointer to
// a manager of the earlier run.
const bool kReset = [] {
    Engine::AddResetHook([] { FreeModeManager::instance = nullptr; });
    return true;
}();

// Levels per portal, in portal order.
constexpr int kPortalLevels[FreeModeManager::kPortals] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 12, 7, 7, 6};

void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}

GameObject* FirstChild(GameObject* g) {
    if (!g || g->transform().childCount() == 0) return nullptr;
    Transform* t = g->transform().GetChild(0);
    return t ? t->gameObject() : nullptr;
}

// Shows an amount on the named child of a result panel: animated if the child holds a
// DelayedCounter, otherwise the final value as plain text. A missing child is ignored, so a panel
// may leave an amount out.
void CountUp(GameObject* panel, const std::string& child, int from, int to) {
    GameObject* g = Helper::FindChildByName(panel, child);
    if (!g) return;
    if (auto* counter = g->GetComponentInChildren<DelayedCounter>(true)) counter->StartCounting(from, to);
    else if (auto* t = g->GetComponentInChildren<Text>(true)) t->text = std::to_string(to);
}

void Interstitial(const std::string& placement) {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::CanShowInterstitial, placement, nullptr, false);
}

// Kept apart from the level counter because the counter wraps back to 1 after the last level and
// so cannot tell a cleared portal from a new one.
std::string ClearedKey(int portal) { return "LobbyPortalCleared_" + std::to_string(portal); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The portal table

int FreeModeManager::PortalLevelCount(int portal) {
    return portal >= 1 && portal <= kPortals ? kPortalLevels[portal - 1] : 0;
}

int FreeModeManager::PortalBase(int portal) {
    if (portal < 1 || portal > kPortals) return 0;
    // Starts at -1 because level counters start at 1. Portal 1 gives -1, so its level 1 is entry
    // 0; portal 2 gives -1 + 8 = 7, so its level 1 is entry 8. A number outside the table returns
    // 0 earlier, so check the portal before using the result.
    int base = -1;
    for (int k = 1; k < portal; ++k) base += kPortalLevels[k - 1];
    return base;
}

std::string FreeModeManager::LabelSuffix(int portal) { return " / " + std::to_string(PortalLevelCount(portal)); }

// The last portal's base plus one is the index of its first level: 113 + 1 + 6 = 120, the number
// of entries Levels needs for every portal to be complete.
int FreeModeManager::TotalPortalLevels() { return PortalBase(kPortals) + 1 + PortalLevelCount(kPortals); }

int FreeModeManager::PortalCounter(int portal) {
    int* c = SaveData::Instance().LobbyModePortal(portal);
    // For portal 13, which has 7 levels, a stored 0 reads as 1 and a stored 99 as 7. The stored
    // value itself is left alone here. A portal without a counter reads as level 1.
    return c ? std::clamp(*c, 1, PortalLevelCount(portal)) : 1;
}

bool FreeModeManager::PortalCleared(int portal) {
    return portal >= 1 && portal <= kPortals && Prefs::GetInt(ClearedKey(portal), 0) == 1;
}

// ---------------------------------------------------------------------------------------------
// 1. Scene start

void FreeModeManager::Awake() {
    (void)kReset;
    if (!instance) instance = this;
    if (!Environment.empty()) _Env = Templates::Instantiate(Environment);
    // The stunt pieces of a portal level report here while the lobby is the scene.
    Target::LobbyCompleteReceiver() = [] {
        // The receivers are static and outlive this manager, so they look up instance instead of
        // capturing this. Once OnDestroy has cleared it, a late report does nothing.
        if (instance) instance->OnComplete();
    };
    LevelFailTrigger::LobbyFailedReceiver() = [] {
        if (instance) instance->OnFailed();
    };
    CheckPoint::LobbySpawnPointReceiver() = [](GameObject* point) {
        // Each checkpoint passed in a level replaces the reset point that the transfer set, and
        // ResetPlayerCar uses the latest one.
        if (instance && point) instance->FreemodelastSpawnPoint = point;
    };
    Pickup::LobbyCoinReceiver() = [](int coins) {
        if (instance) instance->OnCoinPicked(coins);
    };
}

void FreeModeManager::OnDestroy() {
    // A second manager that never became the instance must not clear the pointer of the one in
    // use.
    if (instance == this) instance = nullptr;
    // Leaving from the pause menu or mid-transfer never takes the pause or a slow clock along.
    Time::SetTimeScale(1);
    AudioListener::pause = false;
}

void FreeModeManager::Start() {
    GameManager::LoadSaveOnce();
    auto& gm = GameManager::Instance();
    gm.GameStatus.clear();
    Orin_AdsManager::CheckNetworkConnection();
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    // The level number stays hidden while roaming; the portal shows its panel again when it opens
    // a level.
    if (ui.LevelNo)
        if (GameObject* panel = ui.LevelNo->gameObject()->parentObject()) panel->SetActive(false);

    if (!allPlayers.empty() && FreemodeSpawnPoint) {
        // A player number beyond the templates picks the nearest one: with 5 templates, 12 gives
        // index 4 and -1 gives index 0.
        size_t index = static_cast<size_t>(std::clamp(gm.CurrentPlayer, 0, static_cast<int>(allPlayers.size()) - 1));
        const Transform& at = FreemodeSpawnPoint->transform();
        if (GameObject* car = Templates::Instantiate(allPlayers[index], at.position(), at.rotation())) {
            player = car;
            SetVehicleRole(car, VehicleRole::Player);
            // No race is run here: the car keeps no race statistics.
            if (auto* stats = car->GetComponent<VehicleStats>()) stats->SetEnabled(false);
            // The shine the car shows when it comes back from a portal level: the vehicle's
            // first child, hidden until then.
            GameObject* shine = Templates::Instantiate("LobbyReturnShine");
            // An empty object stands in when the template is missing. ReturnRoutine and Next
            // switch the car's first child by position, so without it they would show and hide a
            // real part of the car.
            if (!shine) shine = GameObject::Create("LobbyReturnShine");
            shine->transform().SetParent(&car->transform(), false);
            shine->transform().SetAsFirstSibling();
            shine->SetActive(false);
            if (auto* cc = car->GetComponent<CarController>()) {
                if (!cc->engineRunning) cc->StartEngine();
                cc->canControl = true;
                VehicleKit::RegisterPlayerVehicle(cc, true, true);
                if (drivingCamera) {
                    VehicleKit::RegisterPlayerCamera(drivingCamera.get());
                    drivingCamera->SetTarget(cc);
                }
            }
            if (LobbyAutopilot::Requested()) car->AddComponent<LobbyAutopilot>()->manager = this;
        }
    } else {
        Log::Error("The lobby has no vehicle templates or no spawn point");
    }
    // These are shared vehicle settings rather than fields of this car, so they are set even when
    // no car could be created.
    VehicleKit::settings().useSkidmarks = true;
    VehicleKit::settings().autoReverse = true;

    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    FirebaseAnalytics::Event("lobby_mode_level_start", "lobby_mode_level_start", "start");
    Invoke("RequestRewardedInterstitial", [this] { RequestRewardedInterstitial(); }, 1.5f);
}

void FreeModeManager::RequestRewardedInterstitial() { Orin_AdsManager::RequestRewardedInterstitial(); }

// The rescue works only while roaming. In a portal level a fall is reported by the fail trigger
// and must lead to the failure panel, not to the lobby start. It is also skipped while paused.
void FreeModeManager::Update() {
    // The island has walls and cliffs all round; a car that still finds the sea while roaming
    // comes back to the lobby start rather than sinking.
    if (phase_ == Phase::Roaming && player && FreemodeSpawnPoint && !paused_ && player->transform().position().y < -6.0f) {
        if (auto* cc = player->GetComponent<CarController>())
            cc->Reposition(FreemodeSpawnPoint->transform().position(), FreemodeSpawnPoint->transform().rotation());
        if (CarCamera* cam = drivingCamera.get()) cam->Snap();
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Coins

void FreeModeManager::OnCoinPicked(int coinsToAdd) {
    // Coins picked while the counter is hidden (the return, the panels) are not counted.
    if (!ui.coinsText || !ui.coinsText->gameObject()->activeInHierarchy()) return;
    // The new total is kept aside until the counter has started, because the animation needs both
    // the old and the new value. With 20 collected, a pickup of 5 counts from 20 to 25.
    int total = SaturatingAdd(collectedCoins, coinsToAdd);
    ui.coinsText->StartCounting(collectedCoins, total);
    collectedCoins = total;
}

// ---------------------------------------------------------------------------------------------
// 3. and 4. The portal's transfer reports its start and end here.

void FreeModeManager::BeginTransfer(int entry) {
    // Any phase other than Roaming makes the portals refuse the car and switches off the sea
    // rescue in Update.
    phase_ = Phase::Transfer;
    currentEntry_ = entry;
}

void FreeModeManager::EndTransfer() {
    // The phase advances only from Transfer. If a finish was reported before the transfer ended,
    // the phase is already Return and must not go back to InPortalLevel.
    if (phase_ == Phase::Transfer) phase_ = Phase::InPortalLevel;
    if (CarCamera* cam = drivingCamera.get()) {
        cam->ResumeFollowing();
        cam->Snap();
    }
}

// ---------------------------------------------------------------------------------------------
// 5. Completion

void FreeModeManager::OnComplete() {
    // Stays set until Next, so a second report from the finish cannot advance the counter again,
    // and OnFailed ignores a fall after the finish.
    if (iscomplete) return;
    iscomplete = true;
    phase_ = Phase::Return;
    if (ui.LevelNo)
        if (GameObject* panel = ui.LevelNo->gameObject()->parentObject()) panel->SetActive(false);
    SetActive(TimeTravelParticle, true);
    if (drivingCamera) drivingCamera->gameObject()->SetActive(false);
    // Showing the lobby again also enables its portals, and their OnEnable clears the trigger
    // latch left from the way in.
    SetActive(_Env, true);
    if (GameObject* level = GameObject::Find("Level")) GameObject::Destroy(level);

    int k = GameManager::Instance().LobbyPortalNbr;
    // The counter moves on now, but the coins wait for ResultRoutine, which saves both together.
    if (int* counter = SaveData::Instance().LobbyModePortal(k)) {
        int c = PortalCounter(k);  // a counter edited out of range counts as the nearest level
        Log::Info("Portal " + std::to_string(k) + " level " + std::to_string(c) + " finished");
        if (FirebaseAnalytics::Instance())
            FirebaseAnalytics::Event("lobbymode_level_complete_" + std::to_string(c),
                                     "lobbymode_level_complete_" + std::to_string(c), "complete");
        // In portal 13, with 7 levels, finishing level 3 stores 4. Finishing level 7 marks the
        // portal cleared and stores 1, so its levels can be played again from the start.
        int n = PortalLevelCount(k);
        if (c >= n) Prefs::SetInt(ClearedKey(k), 1);
        *counter = c < n ? c + 1 : 1;  // written with the reward
    }

    if (player) {
        // The car is stopped and frozen before it is hidden, so it does not come back with the
        // speed it had at the finish.
        SetCarHeld(true);
        player->SetActive(false);
    }
    StartCoroutine(ReturnRoutine(), "ReturnRoutine");
}

// Freezes or releases the car's body and controls together. Holding also clears speed, spin,
// steering and throttle, so that a release starts from rest; releasing sets none of these. Does
// nothing without a player.
void FreeModeManager::SetCarHeld(bool held) {
    if (!player) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) {
        if (held) {
            rb->SetVelocity(Vec3::Zero());
            rb->SetAngularVelocity(Vec3::Zero());
        }
        rb->isKinematic = held;
    }
    if (auto* cc = player->GetComponent<CarController>()) {
        cc->canControl = !held;
        if (held) {
            cc->steerInput = 0;
            cc->throttleInput = 0;
        }
    }
}

// Times the way back in real seconds, so the time scale does not affect it: the car is moved at
// 0.5 s, the burst starts at 2.5 s, the car appears at 4.5 s, and the offer or the result follows
// at 8.5 s. The phase stays Return throughout, which keeps the portals shut although the lobby is
// visible.
Routine FreeModeManager::ReturnRoutine() {
    co_await Wait::RealSeconds(0.5);
    // Moves the car while it is still hidden, so it is already at the lobby start when it is
    // switched on. Reposition repeats the placement through the controller once the car is active.
    if (player && FreemodeSpawnPoint)
        player->transform().SetPositionAndRotation(FreemodeSpawnPoint->transform().position(),
                                                   FreemodeSpawnPoint->transform().rotation());
    SetActive(ui.Controlls, false);
    SetActive(sound.BGMusic, false);
    co_await Wait::RealSeconds(2.0);
    SetActive(Ref<GameObject>(FirstChild(TimeTravelParticle.get())), true);
    co_await Wait::RealSeconds(2.0);
    SetActive(RespawnParticle, true);
    SetActive(TimeTravelParticle, false);
    if (player) {
        player->SetActive(true);
        // Physics resumes here so the car can settle on the ground, while the controls stay off
        // until Next.
        if (auto* rb = player->GetComponent<Rigidbody>()) rb->isKinematic = false;
        if (auto* cc = player->GetComponent<CarController>()) {
            cc->canControl = false;  // until the player leaves the result panel
            if (FreemodeSpawnPoint)
                cc->Reposition(FreemodeSpawnPoint->transform().position(), FreemodeSpawnPoint->transform().rotation());
        }
        // The first child is the shine that Start attached; Next hides it again.
        if (GameObject* shine = FirstChild(player.get())) shine->SetActive(true);
    }
    PlayClip(sound.Win);
    co_await Wait::RealSeconds(4.0);
    // The offer is made only when a rewarded video is ready. Otherwise the result follows directly
    // at x1.
    if (Orin_AdsManager::IsRewardedVideoAvailable()) StartCountdownPanel();
    else StartResult();
}

// ---------------------------------------------------------------------------------------------
// 6. Double-reward offer

void FreeModeManager::StartCountdownPanel() {
    phase_ = Phase::Offer;
    SetActive(CountdownForRewardedInterAd, true);
    StartCoroutine(RewardCountdown(), "RewardCountdown");
}

// An ad closed early, refused or never shown still leads on to the result (at x1); the lobby
// asks for the ad whether or not there is a network.
Routine FreeModeManager::RewardCountdown() {
    // The callbacks may run after this manager is gone, so they hold a Ref and test it first. Both
    // outcomes end in StartResult, which ignores a second call.
    Ref<FreeModeManager> self(this);
    return DoubleRewardCountdown(this, {CountdownText, CountdownForRewardedInterAd, 1.0,
                                        [self] { if (self) self->RewardedInterCompleted(); },
                                        [self] { if (self) self->RewardedInterSkipped(); },
                                        {}});
}

void FreeModeManager::RewardedInterCompleted() {
    // A reward that arrives after the result was paid (the ad was given up on) doubles nothing.
    if (resultStarted_) return;
    rewardArrived_ = true;
    // Only the factor changes here. The coins are multiplied and paid in ResultRoutine, which
    // waits for CloseSuccessPanel when there is a popup.
    rewardMultiplayier = 2;
    if (rewardedInterSuccessPopUp) rewardedInterSuccessPopUp->SetActive(true);
    else StartResult();  // without the popup nothing else would lead on
}

void FreeModeManager::CloseSuccessPanel() {
    SetActive(rewardedInterSuccessPopUp, false);
    StartResult();
}

void FreeModeManager::SkipCountdownTimer() {
    SetActive(CountdownForRewardedInterAd, false);
    // Must come before StartResult: the other way round, it would stop the ResultRoutine just
    // started, and nothing would be paid.
    StopAllCoroutines();
    StartResult();
}

void FreeModeManager::RewardedInterSkipped() {
    rewardMultiplayier = 1;
    StartResult();
}

// ---------------------------------------------------------------------------------------------
// 7. Result

void FreeModeManager::StartResult() {
    if (resultStarted_) return;  // the reward is paid once, however the offer ended
    // Set before the coroutine starts, because the routine begins with a wait and a second call
    // could arrive during it. Next clears it for the following level.
    resultStarted_ = true;
    StartCoroutine(ResultRoutine(), "ResultRoutine");
}

// Pays the level. With 30 coins picked up, a factor of 2 and 500 saved, the panel counts to 60 and
// 560, and 560 is stored. Next ignores its button until the phase becomes Result here.
Routine FreeModeManager::ResultRoutine() {
    co_await Wait::RealSeconds(0);
    phase_ = Phase::Result;
    SetActive(ui.LevelComplete, true);
    auto& save = SaveData::Instance();
    // Multiplied as long long: 1,500,000,000 doubled is 3,000,000,000, which would overflow an int
    // before SaturatingAdd could limit it.
    collectedCoins = SaturatingAdd(static_cast<long long>(collectedCoins) * rewardMultiplayier, 0);
    GameObject* panel = ui.LevelComplete.get();
    CountUp(panel, "CollectedCoinsValue", 1, collectedCoins);
    CountUp(panel, "TotalCoinsValue", 1, SaturatingAdd(collectedCoins, save.Coins));
    // Comes after the total is shown, since that sum reads save.Coins; paying first would count
    // the reward twice on the panel. The save that follows also writes the portal counter set in
    // OnComplete.
    save.AddCoins(collectedCoins);
    Orin_SaveLoad::SaveProgress();
    // Shown only at x1, so a player who has just watched the rewarded ad does not get a second ad.
    if (rewardMultiplayier == 1) Interstitial("GamePlay");
}

void FreeModeManager::Next() {
    if (phase_ != Phase::Result) return;  // the panel's button, pressed once
    iscomplete = false;
    resultStarted_ = false;
    // Each portal level's reward starts again at x1: the doubled reward was for the level the
    // player watched the ad for.
    rewardMultiplayier = 1;
    // Opens the portals again and turns the sea rescue back on, so the per-level flags above are
    // cleared first.
    phase_ = Phase::Roaming;
    currentEntry_ = -1;
    SetActive(ui.Controlls, true);
    SetActive(ui.LevelComplete, false);
    SetActive(RespawnParticle, false);
    SetActive(sound.BGMusic, true);
    // These coins were paid in ResultRoutine; left here, they would be paid again with the next
    // level.
    collectedCoins = 0;
    if (ui.coinsText) ui.coinsText->StartCounting(0, 0);
    // From here on a car reset leads to the lobby start again, not to a checkpoint of the level
    // that was removed.
    FreemodelastSpawnPoint = FreemodeSpawnPoint;
    if (player) {
        if (GameObject* shine = FirstChild(player.get())) shine->SetActive(false);
        // Gives back the controls that ReturnRoutine withheld while the result was showing.
        SetCarHeld(false);
    }
    if (drivingCamera) {
        drivingCamera->gameObject()->SetActive(true);
        drivingCamera->ResumeFollowing();
        drivingCamera->Snap();
    }
    Interstitial("Next");
}

// ---------------------------------------------------------------------------------------------
// 8. Failure

void FreeModeManager::OnFailed() {
    // One fall, one failure: a car still tumbling through the volume, or one that fell after
    // the finish, pays nothing twice.
    if (iscomplete || phase_ == Phase::Failed || IsRoutineRunning("FailureRoutine")) return;
    // The phase turns to Failed only after the routine's delay, so the running routine is what
    // blocks repeated reports until then.
    StartCoroutine(FailureRoutine(), "FailureRoutine");
}

Routine FreeModeManager::FailureRoutine() {
    Log::Info("Portal " + std::to_string(GameManager::Instance().LobbyPortalNbr) + " level failed");
    for (auto* car : GameObject::FindObjectsOfType<CarController>(true)) car->MuteAllSounds();
    if (player)
        if (auto* cc = player->GetComponent<CarController>()) cc->canControl = false;
    // Waits in game time, unlike the transfers, so pausing the game also holds back the failure
    // panel.
    co_await Wait::Seconds(GameLooseDelay);
    phase_ = Phase::Failed;
    SetActive(ui.LevelFailed, true);
    PlayClip(sound.Lose);
    auto& save = SaveData::Instance();
    GameObject* panel = ui.LevelFailed.get();
    // A failed level still pays what was picked up, never doubled. As in ResultRoutine, the total
    // is worked out before AddCoins: 20 collected and 100 saved show 120.
    CountUp(panel, "CollectedCoinsValue", 1, collectedCoins);
    CountUp(panel, "TotalCoinsValue", 1, SaturatingAdd(collectedCoins, save.Coins));
    save.AddCoins(collectedCoins);
    Orin_SaveLoad::SaveProgress();
    // Paid: a retry of the level and its completion pay only what is picked up after it.
    collectedCoins = 0;
    if (ui.coinsText) ui.coinsText->StartCounting(0, 0);
    FirebaseAnalytics::Event("lobby_mode_level_failed", "lobby_mode_level_failed", "failed");
    Interstitial("Game Pla");
}

// Restarts the level that is already standing: a failure does not destroy it, so only the car, the
// camera and the phase are set back. The coins were paid and zeroed in FailureRoutine.
void FreeModeManager::RetryPortalLevel() {
    if (phase_ != Phase::Failed) return;
    int k = GameManager::Instance().LobbyPortalNbr;
    // Must pick the same start as the transfer did, which takes portals up to 12 to the carrier
    // and the rest to the mountain.
    Ref<GameObject> start = IsMountainPortal(k) ? MountainClimbSpawnPoint : CarrierSpawnPoint;
    SetActive(ui.LevelFailed, false);
    phase_ = Phase::InPortalLevel;
    // Replaces the last checkpoint, so the retry begins at the level's start and later resets lead
    // there too.
    if (start) FreemodelastSpawnPoint = start;
    if (player) {
        if (auto* rb = player->GetComponent<Rigidbody>()) {
            rb->isKinematic = false;
            rb->SetVelocity(Vec3::Zero());
            rb->SetAngularVelocity(Vec3::Zero());
        }
        if (auto* cc = player->GetComponent<CarController>()) {
            // Undoes the mute and the loss of control from FailureRoutine; without this the car
            // would stay silent and would not respond.
            cc->UnmuteAllSounds();
            cc->canControl = true;
            if (FreemodelastSpawnPoint)
                cc->Reposition(FreemodelastSpawnPoint->transform().position(), FreemodelastSpawnPoint->transform().rotation());
        }
    }
    if (CarCamera* cam = drivingCamera.get()) {
        cam->ResumeFollowing();
        cam->Snap();
    }
    Interstitial("Retry Level");
}

// ---------------------------------------------------------------------------------------------
// 9. Pause, leaving, reset

void FreeModeManager::PauseGame() {
    Interstitial("Pause Game");
    // A scale of 0 holds game-time waits such as the failure delay. The transfer and the return
    // wait in real seconds and carry on behind the pause menu.
    Time::SetTimeScale(0);
    AudioListener::pause = true;
    paused_ = true;
}

void FreeModeManager::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    paused_ = false;
    Interstitial("Resume Game");
}

void FreeModeManager::ChangeScene(const std::string& name) {
    if (leaving_) return;  // one scene change at a time
    // Stays set until the scene goes. Portals check it through leaving() and open no level while
    // the next scene loads.
    leaving_ = true;
    Orin_AdsManager::HideBanner();
    SetActive(ui.Loading, true);
    // The loading screen runs the change and shows its progress when the panel has one. Otherwise
    // this manager runs the same shared routine and keeps the operation in its own async.
    if (LoadingScreen* ls = ui.Loading ? ui.Loading->GetComponent<LoadingScreen>() : nullptr) ls->LoadScene(name);
    else StartCoroutine(LoadScene(name), "LoadScene");
}

Routine FreeModeManager::LoadScene(std::string name) { co_await LoadingScreen::ChangeSceneRoutine(name, &async); }

void FreeModeManager::RetryLevel() {
    // ChangeScene tests this too, but testing it here keeps a second press from showing another
    // ad.
    if (leaving_) return;
    Interstitial("Retry Level");
    // Reloads the whole lobby scene, whereas RetryPortalLevel only restarts the current portal
    // level.
    ChangeScene(SceneManager::ActiveSceneName());
}

void FreeModeManager::MainMenu() {
    if (leaving_) return;
    Interstitial("MainMenu");
    ChangeScene("MainMenu");
}

// Puts the car back at the latest reset point: a checkpoint, the level's start or, after Next, the
// lobby start. Before any of these is set, it falls back to the lobby start and also stops the
// car's spin. The camera is snapped last, once the car is in place.
void FreeModeManager::ResetPlayerCar() {
    Time::SetTimeScale(1);
    if (drivingCamera) drivingCamera->PivotSwitch(Vec3::Zero(), Quat::Identity(), 1.0f);
    if (player) {
        if (FreemodelastSpawnPoint) {
            RepositionPlayer();
        } else if (FreemodeSpawnPoint) {
            if (auto* rb = player->GetComponent<Rigidbody>()) {
                rb->SetVelocity(Vec3::Zero());
                rb->SetAngularVelocity(Vec3::Zero());
            }
            player->transform().SetPositionAndRotation(FreemodeSpawnPoint->transform().position(),
                                                       FreemodeSpawnPoint->transform().rotation());
        }
        if (CarCamera* cam = drivingCamera.get()) {
            cam->ResumeFollowing();
            cam->Snap();
        }
    }
    Interstitial("Reset Car Button");
}

void FreeModeManager::RepositionPlayer() {
    if (!player || !FreemodelastSpawnPoint) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->SetVelocity(Vec3::Zero());  // the spin is kept
    player->transform().SetPositionAndRotation(FreemodelastSpawnPoint->transform().position(),
                                               FreemodelastSpawnPoint->transform().rotation());
}

void FreeModeManager::ShowAD() { Interstitial("ShowAd"); }

// An empty clip name means silence. The one-shot is skipped when there is no source or the clip
// cannot be found.
void FreeModeManager::PlayClip(const std::string& clip) {
    if (clip.empty()) return;
    StuntSounds::Play(clip);
    if (sound.source)
        if (auto c = AudioClip::Find(clip)) sound.source->PlayOneShot(c);
}

}  // namespace orin
