/*
 * Runs one parking level from scene start until the scene is left. StartRoutine prepares the
 * globals, spawns the car and starts CameraFlight, whose end sets flightEnded_ and opens the level
 * to play. The detector on the car then calls LevelComplete or LevelFailed; success may pass
 * through a reward offer before CompleteRoutine pays and saves. The flags completionStarted_,
 * levelFailedFlag, resultsShown_ and sceneLoading_ go up once and are not lowered here, which
 * keeps late callbacks and repeated presses from running a step twice.
 */
#include "parking/parking_game_controller.h"

#include <algorithm>
#include <cstdio>

#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/game_links.h"
#include "parking/parking_detection_script.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_rig/camera_brain.h"
#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "stunt/loading_screen.h"
#include "stunt/rewarded_ad_watch.h"
#include "stunt/tricks/barrel_roller.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/vehicle_nitro.h"
#include "stunt/vehicle_stats.h"

namespace orin {

ParkingGameController* ParkingGameController::instance = nullptr;

namespace {

// Initialising this constant registers the hook, so an engine reset leaves no instance pointer to
// an earlier controller.
const bool kReset = [] {
    Engine::AddResetHook([] { ParkingGameController::instance = nullptr; });
    return true;
}();

// An unset reference is skipped, here and in the audio helpers below, so a scene may leave out a
// panel or sound.
void SetActive(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}

void Stop(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Stop();
}
void Play(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}
void SwitchOff(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->SetEnabled(false);
}

void Event(const std::string& name, const std::string& value) { FirebaseAnalytics::Event(name, name, value); }

template <class T>
void SwitchOffOn(GameObject* g) {
    for (T* c : g->GetComponentsInChildren<T>(true)) c->SetEnabled(false);
}

}  // namespace

void ParkingGameController::Awake() { (void)kReset; }

void ParkingGameController::Start() { StartCoroutine(StartRoutine(), "StartRoutine"); }

void ParkingGameController::OnDestroy() {
    // A second controller does not become instance while the first holds it, so its destruction
    // must not clear the first one's pointer.
    if (instance == this) instance = nullptr;
}

// currentLevel is an index from 0. Outside the list the result is null, and callers fall back, for
// example to a reward of 0.
const Parking_Level_Props* ParkingGameController::Level() const {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(parking_Level_Props.size())) return nullptr;
    return &parking_Level_Props[static_cast<size_t>(currentLevel)];
}

bool ParkingGameController::IsLastLevel() const {
    return currentLevel + 1 == static_cast<int>(parking_Level_Props.size());
}

// ---------------------------------------------------------------------------------------------
// Start

Routine ParkingGameController::StartRoutine() {
    gameManager = &GameManager::Instance();
    Orin_AdsManager::CheckNetworkConnection();
    co_await Wait::RealSeconds(0.15);
    currentEventSystem = EventSystem::current();
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    co_await GameManager::Instance().delay0_1;

    // Set before SpawnPlayer, because the detector on the car looks the controller up through
    // instance in its Start. Until the waits above are over, other code may find it null.
    if (!instance) instance = this;
    auto& gm = GameManager::Instance();
    if (!gm.Initialized) GameManager::LoadSaveOnce();
    if (isDebug) {
        gm.currentGameMode = GameMode::PARKING;
        gm.CurrentLevel = playLevel;
        // In a debug run currentPlayer is entered counting from 1 and stored from 0: car 1 becomes
        // 0, and that value is read back into currentPlayer below.
        gm.CurrentPlayer = currentPlayer - 1;
    }
    if (Prefs::HasKey("MASTER_VOLUME")) AudioListener::volume = Prefs::GetFloat("MASTER_VOLUME", 1.0f);
    SetActive(mobileDrag, false);
    // VehicleKit's settings are shared and stay changed after this scene; MainMenu turns both back
    // on.
    VehicleKit::settings().useSkidmarks = false;
    VehicleKit::settings().autoReverse = false;
    SetActive(parking_UI.raceCanvas, true);

    // CurrentLevel counts from 1 and currentLevel from 0, so level 3 uses entry 2 of the list.
    currentLevel = gm.CurrentLevel - 1;
    currentPlayer = gm.CurrentPlayer;

    if (!Environment.empty()) Templates::Instantiate(Environment, Vec3::Zero(), Quat::Identity());

    if (const Parking_Level_Props* lvl = Level()) {
        SetActive(lvl->gameLevel, true);
        SpawnPlayer();
        GameObject* level = lvl->gameLevel.get();
        // The first child of the level object is taken as the view of the bay, so it must stay
        // first in the hierarchy.
        if (level && level->transform().childCount() > 0) vCamFinish = level->transform().GetChild(0)->gameObject();
    } else {
        Log::Error("No parking level " + std::to_string(currentLevel + 1));
    }

    if (Text* t = parking_UI.gameLevel.get()) t->text = std::to_string(currentLevel + 1);
    if (!parking_Level_Props.empty()) SetInitialProps();
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    SelectControls();

    std::string n = std::to_string(currentLevel + 1);
    Event("parking_mode_" + n + "_started", "started");
    StartCoroutine(CameraFlight(), "CameraFlight");
    Invoke("RequestRewardedInterstitial", [this] { RequestRewardedInterstitial(); }, 1.5f);
    if (RectTransform* rt = parking_UI.mobileControlPanels.get()) rt->anchorMin = {0, 0};
}

void ParkingGameController::SpawnPlayer() {
    const Parking_Level_Props* lvl = Level();
    if (!lvl || playerProps.empty()) return;
    // An index past the list picks the last car: with 4 cars, 6 becomes 3.
    int idx = std::clamp(currentPlayer, 0, static_cast<int>(playerProps.size()) - 1);
    Vec3 pos;
    Quat rot = Quat::Identity();
    if (GameObject* sp = lvl->spawnPoint.get()) {
        pos = sp->transform().position();
        rot = sp->transform().rotation();
    }
    GameObject* car = Templates::Instantiate(playerProps[static_cast<size_t>(idx)].players, pos, rot);
    if (!car) {
        Log::Error("Parking car template '" + playerProps[static_cast<size_t>(idx)].players + "' is missing");
        return;
    }
    car->name = "PlayerCar";
    car->tag = "Player";
    player = car;
    auto* detector = car->GetComponent<ParkingDetectionScript>();
    // A template may bring its own detector; a second one would count each knock twice.
    if (!detector) detector = car->AddComponent<ParkingDetectionScript>();
    detector->SetEnabled(true);

    if (auto* cc = car->GetComponent<CarController>()) {
        carController = cc;
        // These values replace the template's own, so a change to them in a car template has no
        // effect in this mode.
        cc->canControl = false;
        cc->useExhaustFlame = false;
        cc->maxspeed = 50;
        cc->maxEngineRPM = 2250;
        cc->totalGears = 3;
        cc->engineTorque = 1100;
        cc->brakeTorque = 2500;
        cc->driveType = DriveType::FWD;
        cc->Reposition(pos, rot);
        VehicleKit::RegisterPlayerVehicle(cc, false);
    }
    // Knocks are the lot's own collision sound; the car keeps its engine and tyres.
    if (auto* sounds = car->GetComponent<CarAudio>()) sounds->crashClip.clear();
    SwitchOffOn<VehicleNitro>(car);
    SwitchOffOn<EnforcedAntiRoll>(car);
    SwitchOffOn<BarrelRoller>(car);
    SwitchOffOn<VehicleStats>(car);
    if (GameObject* speedo = GameObject::Find("SpeedoMeter")) speedo->SetActive(false);
    if (onPlayerSpawned) onPlayerSpawned(car);
}

// Destroys the objects of the other levels but keeps their list entries, since Level, IsLastLevel
// and NextLevel depend on the indices and the size.
void ParkingGameController::SetInitialProps() {
    for (size_t i = 0; i < parking_Level_Props.size(); ++i) {
        GameObject* g = parking_Level_Props[i].gameLevel.get();
        if (!g) continue;
        if (static_cast<int>(i) == currentLevel) g->SetActive(true);
        else GameObject::Destroy(g);
    }
}

void ParkingGameController::SelectControls() {
    int c = Prefs::GetInt("Controls", -1);
    // Other values, such as the default of -1, leave the steering mode as it is.
    if (c == 0) VehicleKit::SetSteeringMode(SteeringMode::Buttons);
    else if (c == 1) VehicleKit::SetSteeringMode(SteeringMode::SteeringWheel);
}

void ParkingGameController::RequestRewardedInterstitial() { Orin_AdsManager::RequestRewardedInterstitial(); }

// ---------------------------------------------------------------------------------------------
// Camera flight: the bay first, then a blend to the view behind the car, then the driving camera.

Routine ParkingGameController::CameraFlight() {
    // The waits add up to 6.6 s (1.0 + 0.5 + 5.1) before the car is handed over.
    SetActive(parking_UI.FadeScreen, true);
    co_await Wait::Seconds(1.0);
    CarCamera* carCam = drivingCam ? drivingCam->GetComponent<CarCamera>() : nullptr;
    // The chase camera goes off before the brain comes on, so the two do not compete for the view.
    if (carCam) carCam->SetEnabled(false);
    if (CameraBrain* b = brain.get()) b->SetEnabled(true);
    if (GameObject* start = vCamStart.get()) start->transform().SetParent(nullptr, true);
    co_await Wait::Seconds(0.5);
    SetActive(vCamFinish, false);
    SetActive(vCamStart, true);
    // This wait must cover the brain's blend; a longer blend would be cut short when the brain is
    // switched off below.
    co_await Wait::Seconds(5.1);
    if (CameraBrain* b = brain.get()) b->SetEnabled(false);
    if (drivingCam) {
        if (CarCamera* cam = drivingCam->GetComponent<CarCamera>()) {
            cam->SetEnabled(true);
            cam->Snap();
        }
    }
    SetActive(parking_UI.GearBox, true);
    SetActive(mobileDrag, true);
    SetActive(parking_UI.FadeScreen, false);
    // Raised before the callback so listeners already see flightEnded() true. The camera switch
    // and the pause on lost focus stay blocked until here.
    flightEnded_ = true;
    if (onFlightEnded) onFlightEnded();
}

// ---------------------------------------------------------------------------------------------
// Completion

void ParkingGameController::LevelComplete() {
    if (completionStarted_ || levelFailedFlag) return;
    completionStarted_ = true;
    StartCoroutine(LevelCompleteAction(), "LevelCompleteAction");
}

Routine ParkingGameController::LevelCompleteAction() {
    Prefs::SetInt("IsLevelCompleteADShown", 1);
    SetActive(mobileDrag, false);
    co_await Wait::Seconds(GameWinDelay);
    Stop(soundProps.bgMusic);
    if (carController) carController->MuteAllSounds();
    Play(soundProps.winSFX);
    SwitchOff(soundProps.carIndicatorSFX);
    SwitchOff(soundProps.collideSFX);
    if (Orin_AdsManager::IsRewardedVideoAvailable()) StartCountdownPanel();
    else CompleteImplementation();
}

void ParkingGameController::StartCountdownPanel() {
    SetActive(CountdownForRewardedInterAd, true);
    StartCoroutine(countdownStart(), "countdownStart");
}

// Has no co_await of its own: it is a plain function that hands back the routine of
// DoubleRewardCountdown. The callbacks hold a Ref because they may run after this controller is
// gone; the Ref then tests false and nothing is called.
Routine ParkingGameController::countdownStart() {
    Ref<ParkingGameController> self(this);
    return DoubleRewardCountdown(this, {CountdownText, CountdownForRewardedInterAd, countDownTimerDelay,
                                        [self] { if (self) self->RewardedInterReward(); },
                                        [self] { if (self) self->RewardedInterSkipped(); },
                                        [self] { if (self) self->SkipCountdownTimer(); }});
}

void ParkingGameController::SkipCountdownTimer() {
    SetActive(CountdownForRewardedInterAd, false);
    // This has to come before CompleteImplementation: the other way round it would also stop the
    // CompleteRoutine just started.
    StopAllCoroutines();
    CompleteImplementation();
    // The banner only: the result panel's buttons must keep answering.
    Orin_AdsManager::HideBanner();
}

void ParkingGameController::RewardedInterReward() {
    rewardArrived_ = true;
    // Only stored here; CompleteRoutine applies it once the popup is closed through
    // CloseSuccessPanel.
    rewardMultiplayier = 2;
    if (GameObject* popup = rewardedInterSuccessPopUp.get()) popup->SetActive(true);
    else CompleteImplementation();  // with no popup nothing else would lead on
}

void ParkingGameController::CloseSuccessPanel() {
    SetActive(rewardedInterSuccessPopUp, false);
    Orin_AdsManager::HideBanner();  // the banner only, as after a skipped offer
    CompleteImplementation();
}

void ParkingGameController::RewardedInterSkipped() {
    rewardMultiplayier = 1;
    CompleteImplementation();
}

void ParkingGameController::CompleteImplementation() {
    // However the offer ended (skip, reward, closed ad), the result is paid once.
    if (resultsShown_) return;
    resultsShown_ = true;
    StartCoroutine(CompleteRoutine(), "CompleteRoutine");
}

Routine ParkingGameController::CompleteRoutine() {
    SetActive(parking_UI.LevelCompletePanel, true);
    RenderSettings::fog = false;
    auto& save = SaveData::Instance();
    auto& gm = GameManager::Instance();
    bool last = IsLastLevel();
    if (last) {
        if (Text* t = parking_UI.completePanelTitle.get()) t->text = "GAME COMPLETE";
        SetActive(parking_UI.completeNextBtn, false);
    } else {
        if (Text* t = parking_UI.completePanelTitle.get()) t->text = "LEVEL COMPLETE";
        // Progress moves on only when the newest level was played: with ParkingModeLevel at 4,
        // finishing level 4 makes it 5, while replaying level 2 leaves it at 4.
        if (gm.CurrentLevel == save.ParkingModeLevel) save.ParkingModeLevel += 1;
    }
    const Parking_Level_Props* lvl = Level();
    // The multiplier covers what totalReward already held as well: 0 held, 500 for the win and a
    // multiplier of 2 give 1000. totalReward is then the amount paid, which the labels and
    // DoubleYourReward use.
    totalReward = rewardMultiplayier * (totalReward + (lvl ? lvl->winReward : 0));
    save.Coins += totalReward;
    // The labels say the amounts at once; where they count up, they count up to them.
    if (Text* t = parking_UI.completetotalCoins.get()) {
        t->text = std::to_string(save.Coins);
        // Coins already includes the reward, so it is taken off for the start: 1500 coins with 500
        // won count from 1000 to 1500.
        if (auto* dc = t->GetComponent<DelayedCounter>()) dc->StartCounting(save.Coins - totalReward, save.Coins);
    }
    if (Text* t = parking_UI.levelRewardCoins.get()) {
        t->text = std::to_string(totalReward);
        if (auto* dc = t->GetComponent<DelayedCounter>()) dc->StartCounting(0, totalReward);
    }
    // Saved before the wait below, so leaving during that second loses no coins.
    Orin_SaveLoad::SaveProgress();
    Log::Info("Parking level " + std::to_string(currentLevel + 1) + " parked with " + std::to_string(totalhits) +
              " hits to spare after " + std::to_string(static_cast<int>(Time::time())) + " s");
    co_await Wait::RealSeconds(1.0);
    if (rewardMultiplayier == 1) {
        if (last) Event("parking_mode_completed", "started");
        else Event("parking_mode_" + std::to_string(currentLevel + 1) + "_completed", "started");
    }
}

// Pays totalReward a second time, so it has to run after CompleteRoutine has set that total: 500
// paid there and 500 here make 1000.
void ParkingGameController::DoubleYourReward() {
    SaveData::Instance().Coins += totalReward;
    Orin_SaveLoad::SaveProgress();
}

// ---------------------------------------------------------------------------------------------
// Failure

void ParkingGameController::LevelFailed() {
    const Parking_Level_Props* lvl = Level();
    int lose = lvl ? lvl->loseReward : 0;
    // loseReward is added, so a penalty must be given as a negative number.
    SaveData::Instance().Coins += lose;
    totalReward += lose;
    SetActive(mobileDrag, false);
    Log::Info("Parking level " + std::to_string(currentLevel + 1) + " failed: out of hits");
    StartCoroutine(FailRoutine(), "FailRoutine");
}

Routine ParkingGameController::FailRoutine() {
    co_await Wait::Seconds(GameLooseDelay);
    Stop(soundProps.bgMusic);
    if (carController) carController->MuteAllSounds();
    Play(soundProps.loseSFX);
    SwitchOff(soundProps.carIndicatorSFX);
    SwitchOff(soundProps.collideSFX);
    SetActive(parking_UI.LevelFailPanel, true);
    RenderSettings::fog = true;
    std::string name = "parking_mode_" + std::to_string(currentLevel + 1) + "_failed";
    Event(name, "completed");
    if (Text* t = parking_UI.failtotalCoins.get()) t->text = std::to_string(SaveData::Instance().Coins);
}

void ParkingGameController::OnHit(const std::string& tag) {
    if (onHit) onHit(tag);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void ParkingGameController::PauseGame() {
    // Flipped, not set, so pausing and resuming must alternate; the camera switch checks the panel
    // and OnApplicationFocus checks timerPaused before they call.
    timerPaused = !timerPaused;
    SetActive(parking_UI.LevelPausePanel, true);
    Time::SetTimeScale(0);
    AudioListener::pause = true;
}

void ParkingGameController::OnApplicationFocus(bool focused) {
    // Pauses only in live play. A game already paused is left alone, as a second call would flip
    // timerPaused back, and regaining focus does not resume.
    if (focused || !flightEnded_ || timerPaused || levelFailedFlag || completionStarted_ || sceneLoading_) return;
    PauseGame();
}

void ParkingGameController::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    timerPaused = !timerPaused;
    SetActive(parking_UI.LevelPausePanel, false);
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResumeBtn, "Load Scene", nullptr, true);
}

void ParkingGameController::RetryLevel() {
    if (sceneLoading_) return;  // a second press while leaving changes nothing (NEXT would skip a level)
    SetActive(parking_UI.LoadingPanel, true);
    Event("parking_mode_to_replay_level", "completed");
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ReplayBtn, "Retry Btn Gameplay: " + std::to_string(currentLevel + 1),
                                      nullptr, true);
    // CurrentLevel is unchanged, so the reloaded scene starts the same level.
    LoadScene(SceneManager::ActiveSceneName());
}

void ParkingGameController::NextLevel() {
    if (sceneLoading_) return;  // a second press while leaving changes nothing (NEXT would skip a level)
    SetActive(parking_UI.LoadingPanel, true);
    Event("parking_mode_to_next_level", "completed");
    auto& gm = GameManager::Instance();
    // The number stops at the size of the list: with 10 levels, 9 becomes 10 and 10 stays 10.
    if (gm.CurrentLevel < static_cast<int>(parking_Level_Props.size())) gm.CurrentLevel += 1;
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::NextBtn, "Next level Gameplay", nullptr, true);
    LoadScene(SceneName(NextScene));
}

void ParkingGameController::MainMenu() {
    if (sceneLoading_) return;  // a second press while leaving changes nothing (NEXT would skip a level)
    VehicleKit::settings().useSkidmarks = true;
    VehicleKit::settings().autoReverse = true;
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::HomeBtn, "Main Menu Btn", nullptr, true);
    SetActive(parking_UI.LoadingPanel, true);
    Event("parking_mode_to_main_menu", "completed");
    LoadScene(SceneName(PreviousScene));
}

void ParkingGameController::LoadScene(const std::string& levelName) {
    if (sceneLoading_) return;  // one scene change at a time
    sceneLoading_ = true;
    // Time runs again for the load (a pause panel's Home leaves the scale at 0).
    StartCoroutine(LoadSceneRoutine(levelName), "LoadScene");
}

// The name is taken by value because the coroutine goes on after LoadScene has returned; a
// reference to the caller's temporary string would dangle after the first wait.
Routine ParkingGameController::LoadSceneRoutine(std::string levelName) {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    // Real time, because a level left from the pause panel has a time scale of 0 and a scaled wait
    // would not end.
    co_await Wait::RealSeconds(1.0);
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    co_await LoadingScreen::ChangeSceneRoutine(levelName, &async_);
}

void ParkingGameController::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    if (EventSystem* es = currentEventSystem.get()) es->SetEnabled(true);
}

void ParkingGameController::HideBanner() {
    Orin_AdsManager::HideBanner();
    // With the event system off, UI buttons stop answering until ShowBanner turns it on again, so
    // use this only where no button has to work.
    if (EventSystem* es = currentEventSystem.get()) es->SetEnabled(false);
}

void ParkingGameController::OnEnableCongratzPanel() {
    Orin_AdsManager::HideBanner();
    Orin_AdsManager::HideAdaptiveBanner();
}

Routine ParkingGameController::EnableCollisionPanel() { co_await Wait::Seconds(0.5); }

void ParkingGameController::MoreFunBtn() { Application::OpenURL(GameLinks::Get().makerPage); }
void ParkingGameController::RateUs() { Application::OpenURL(GameLinks::Get().StorePage()); }

}  // namespace orin
