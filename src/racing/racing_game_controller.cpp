/*
 * Runs one racing level from scene load to its end. Awake takes the track and car from
 * GameManager, prepares the level time and sets up the race; Start then resets time and sound and
 * brings up controls and ads. The countdown, the win and the loss run as coroutines, and
 * GameManager's showStats is the shared flag that stops the countdown. The minutes and seconds
 * left feed both the time display and the time bonus. Coins and progress change in SaveData and
 * are then written by Orin_SaveLoad.
 */
#include "racing/racing_game_controller.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/game_links.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "racing/race_manager.h"
#include "racing/race_ui.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"

namespace orin {

RacingGameController* RacingGameController::instance = nullptr;

namespace {
void Event(const std::string& name, const std::string& value) { FirebaseAnalytics::Event(name, name, value); }
}  // namespace

// Order matters here: debug choices go into GameManager before the level and player are copied
// from it, and the time is split before the timer starts. With no level entries it returns early,
// so no race is set up.
void RacingGameController::Awake() {
    if (!instance) instance = this;
    GameManager::LoadSaveOnce();
    auto& gm = GameManager::Instance();
    if (!raceManager) raceManager = RaceManager::instance;
    if (!raceUI) raceUI = RaceUI::instance;
    // The debug fields count from 1 and GameManager from 0, so playLevel 1 becomes CurrentLevel 0.
    // Laps and racers are set now because SetInitialProps calls the race manager's Init later.
    if (gm.sessionStatus == 0 && isDebug) {
        gm.CurrentLevel = playLevel - 1;
        gm.CurrentPlayer = currentPlayer - 1;
        if (raceManager) {
            raceManager->totalLaps = totalLaps;
            raceManager->totalRacers = totalRacers;
        }
    }
    // Must be cleared before TimeManager runs, since LevelTimer ends as soon as it sees this flag
    // set.
    gm.showStats = false;
    if (raceManager && raceManager->_raceType == RaceType::Elimination && gameplay_UI.LapsBox) gameplay_UI.LapsBox->SetActive(false);
    if (Prefs::HasKey("MASTER_VOLUME")) AudioListener::volume = Prefs::GetFloat("MASTER_VOLUME", 1.0f);
    if (gameplay_UI.raceCanvas) gameplay_UI.raceCanvas->SetActive(true);
    currentLevel = gm.CurrentLevel;
    currentPlayer = gm.CurrentPlayer;
    if (gameplay_UI.gameLevel) gameplay_UI.gameLevel->text = LevelNumberText();
    if (gameplay_UI.totalCoins) gameplay_UI.totalCoins->text = std::to_string(SaveData::Instance().Coins);
    if (gameplay_UI.levelTime)
        if (GameObject* box = gameplay_UI.levelTime->gameObject()->parentObject()) box->SetActive(false);
    VehicleKit::settings().useSkidmarks = true;
    VehicleKit::settings().autoReverse = true;
    if (gameplay_Level_Props.empty()) return;
    int idx = std::clamp(currentLevel, 0, static_cast<int>(gameplay_Level_Props.size()) - 1);
    const Gameplay_Level_Props& lp = gameplay_Level_Props[static_cast<size_t>(idx)];
    // 150 seconds become 2 minutes and 30 seconds.
    totalMinutes = lp.timeInSeconds / 60;
    totalSeconds = lp.timeInSeconds % 60;
    SetTime();
    // A time-based track runs the level timer beside the race; every track is set up and raced.
    if (lp.isTimeBased) TimeManager();
    SetInitialProps();
}

void RacingGameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RacingGameController::Start() {
    currentEventSystem = EventSystem::current();
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    // PauseGame leaves the time scale at 0 and the audio paused, so a scene entered from a paused
    // race has to undo both.
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    SelectControls();
    Event("racing_mode_" + LevelNumberText() + "_started", "started");
    Orin_AdsManager::CheckNetworkConnection();
    Invoke("RequestRewardedInterstitial", [this] { RequestRewardedInterstitial(); }, 1.5f);
}

// Keeps the chosen track and destroys the others, skipping empty entries. Without a valid player
// index, a car name and a race manager, the track is still activated but Init is not called.
void RacingGameController::SetInitialProps() {
    for (size_t i = 0; i < gameplay_Level_Props.size(); ++i) {
        GameObject* level = gameplay_Level_Props[i].gameLevel.get();
        if (!level) continue;
        if (static_cast<int>(i) == currentLevel) level->SetActive(true);
        else GameObject::Destroy(level);
    }
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(playerProps.size())) return;
    const std::string& car = playerProps[static_cast<size_t>(currentPlayer)].player;
    if (car.empty() || !raceManager) return;
    raceManager->playerCar = car;
    raceManager->Init();
}

// Writes the time left as text and prepares the next tick. From 2 minutes 0 seconds it shows "02 :
// 00" but stores 1 minute 60 seconds, so taking one second off gives "01 : 59".
void RacingGameController::SetTime() {
    int shownMinutes = totalMinutes;
    int shownSeconds = totalSeconds;
    if (totalSeconds == 0 && totalMinutes > 0) {
        // Borrow a minute so the next tick shows 59; until then the time reads mm : 00.
        totalMinutes -= 1;
        totalSeconds = 60;
    }
    // A repeated call before the next tick finds the borrowed form, such as 1 minute 60 seconds,
    // and turns it back into 2 : 00 for display only.
    if (shownSeconds == 60) {
        shownMinutes += 1;
        shownSeconds = 0;
    }
    _Minutes = (shownMinutes < 10 ? _Zero : std::string()) + std::to_string(shownMinutes);
    _Seconds = (shownSeconds < 10 ? _Zero : std::string()) + std::to_string(shownSeconds);
    levelTime = _Minutes + _Colon + _Seconds;
    if (gameplay_UI.levelTime) gameplay_UI.levelTime->text = levelTime;
}

void RacingGameController::TimeManager() { StartCoroutine(LevelTimer(), "LevelTimer"); }

// Counts in real seconds, so a time scale of 0 does not stop it; timerPaused does. At zero it sets
// showStats and ends the race through the race manager.
Routine RacingGameController::LevelTimer() {
    auto& gm = GameManager::Instance();
    while ((totalMinutes > 0 || totalSeconds > 0) && !gm.showStats) {
        co_await Wait::RealSeconds(1.0);
        // The race may have ended during the wait, in which case no further second is taken and
        // EndGame is not called from here.
        if (gm.showStats) co_return;
        if (timerPaused) continue;
        if (soundProps.countDownSFX) soundProps.countDownSFX->Play();
        totalSeconds -= 1;
        SetTime();
    }
    if (gm.showStats) co_return;
    gm.showStats = true;
    if (raceManager) raceManager->EndGame();
}

void RacingGameController::StartPlaying() {
    Time::SetTimeScale(1);
    if (gameplay_Level_Props.empty()) return;
    int idx = std::clamp(currentLevel, 0, static_cast<int>(gameplay_Level_Props.size()) - 1);
    if (gameplay_Level_Props[static_cast<size_t>(idx)].isTimeBased) TimeManager();
}

// The flag lets the win sequence start only once, however often this is called.
void RacingGameController::LevelComplete() {
    if (completed_) return;
    completed_ = true;
    StartCoroutine(CompleteRoutine(), "LevelComplete");
}

Routine RacingGameController::CompleteRoutine() {
    Prefs::SetInt("IsLevelCompleteADShown", 1);
    co_await Wait::Seconds(GameWinDelay);
    if (soundProps.bgMusic) soundProps.bgMusic->Stop();
    if (soundProps.winSFX) soundProps.winSFX->Play();
    auto& gm = GameManager::Instance();
    auto& save = SaveData::Instance();
    if (currentLevel + 1 == static_cast<int>(gameplay_Level_Props.size())) {
        Event("racing_mode_completed", "started");
    } else {
        // Progress rises only when the track just won is the furthest one open. With
        // RacingModeLevel 3, winning index 2 raises it to 4, while replaying index 0 changes
        // nothing. The last track takes the other branch and raises nothing.
        if (gm.CurrentLevel + 1 == save.RacingModeLevel) save.RacingModeLevel += 1;
        Event("racing_mode_" + LevelNumberText() + "_completed", "started");
    }
    if (gameplay_UI.totalCoins) gameplay_UI.totalCoins->text = std::to_string(save.Coins);
    Orin_SaveLoad::SaveProgress();
}

void RacingGameController::LevelFailed() {
    if (failed_) return;
    failed_ = true;
    StartCoroutine(FailRoutine(), "LevelFailed");
}

// Unlike the win sequence, this changes no progress and saves nothing; it ends by asking for an
// interstitial.
Routine RacingGameController::FailRoutine() {
    co_await Wait::Seconds(GameLooseDelay);
    if (soundProps.bgMusic) soundProps.bgMusic->Stop();
    if (soundProps.loseSFX) soundProps.loseSFX->Play();
    Event("racing_mode_" + LevelNumberText() + "_failed", "completed");
    if (gameplay_UI.totalCoins) gameplay_UI.totalCoins->text = std::to_string(SaveData::Instance().Coins);
    ShowAds(0);
}

void RacingGameController::ShowAds(int) {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::CanShowInterstitial, "Game Play - Level : " + LevelNumberText(), nullptr, true);
}

// Pays a share of timeReward equal to the share of time left, then saves. Tracks without a time
// limit add 0; the check for at least 1 second also prevents a division by zero.
void RacingGameController::CalculateRewardAmount() {
    int bonus = 0;
    if (!gameplay_Level_Props.empty()) {
        int idx = std::clamp(currentLevel, 0, static_cast<int>(gameplay_Level_Props.size()) - 1);
        const auto& lp = gameplay_Level_Props[static_cast<size_t>(idx)];
        if (lp.isTimeBased && lp.timeInSeconds >= 1) {
            float left = static_cast<float>(totalMinutes * 60 + totalSeconds - 1);
            float share = left / static_cast<float>(lp.timeInSeconds);
            // With 120 seconds allowed, a timeReward of 50 and 1:01 on the clock, left is 60, the
            // share 0.5 and the bonus 25. At 0:00 left is -1, which the next line raises to 0.
            bonus = static_cast<int>(std::floor(share * 100.0f * static_cast<float>(lp.timeReward) / 100.0f));
            bonus = std::max(0, bonus);
        }
    }
    SaveData::Instance().Coins += bonus;
    totalReward += bonus;
    Orin_SaveLoad::SaveProgress();
}

// Adds the bonus gathered in totalReward to the coins again, so CalculateRewardAmount has to run
// first.
void RacingGameController::DoubleYourReward() {
    SaveData::Instance().Coins += totalReward;
    Orin_SaveLoad::SaveProgress();
}

// timerPaused is toggled here and in ResumeGame, so the two calls must alternate for the level
// timer to stop and continue correctly.
void RacingGameController::PauseGame() {
    timerPaused = !timerPaused;
    ShowAds(0);
    Time::SetTimeScale(0);
    AudioListener::pause = true;
}

void RacingGameController::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    timerPaused = !timerPaused;
}

void RacingGameController::RetryLevel() {
    Event("racing_mode_to_replay_level", "completed");
    LoadScene("MyGamePlay");
}

void RacingGameController::NextLevel() {
    Event("racing_mode_to_next_level", "completed");
    auto& gm = GameManager::Instance();
    // The index stops at the last track: with 5 tracks it never rises above 4.
    if (gm.selectedLevel < static_cast<int>(gameplay_Level_Props.size()) - 1) gm.selectedLevel += 1;
    LoadScene(SceneName(NextScene));
}

void RacingGameController::MainMenu() {
    Event("racing_mode_to_main_menu", "completed");
    LoadScene(SceneName(PreviousScene));
}

void RacingGameController::LoadScene(const std::string& levelName) {
    StartCoroutine(LoadSceneRoutine(levelName), "LoadScene");
}

Routine RacingGameController::LoadSceneRoutine(std::string) {
    // The race screen's own buttons change the scene; this only clears the way.
    Orin_AdsManager::HideAdaptiveBanner();
    // Real time, so the wait also finishes while the game is paused at time scale 0.
    co_await Wait::RealSeconds(1.0);
}

// A missing setting counts as 0 and gives buttons; values other than 0 and 1 leave the steering
// mode unchanged.
void RacingGameController::SelectControls() {
    int c = Prefs::GetInt("Controls", 0);
    if (c == 0) VehicleKit::SetSteeringMode(SteeringMode::Buttons);
    else if (c == 1) VehicleKit::SetSteeringMode(SteeringMode::SteeringWheel);
}

void RacingGameController::RequestRewardedInterstitial() { Orin_AdsManager::RequestRewardedInterstitial(); }

void RacingGameController::MirrorView() {
    if (gameplay_UI.mirrorView) gameplay_UI.mirrorView->SetActive(!gameplay_UI.mirrorView->activeSelf());
}

void RacingGameController::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(true);
}

// Also switches off the event system found in Start, which blocks UI input until ShowBanner
// enables the same one again.
void RacingGameController::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(false);
}

void RacingGameController::MoreFunBtn() {
    std::string url = moreGamesUrl.empty() ? GameLinks::Get().makerPage : moreGamesUrl;
    Application::OpenURL(url);
}

void RacingGameController::RateUs() {
    std::string url = rateUsUrl.empty() ? GameLinks::Get().StorePage() : rateUsUrl;
    Application::OpenURL(url);
}

// The tag is checked on the object holding the rigidbody, but the car controller is looked up on
// the root object. The new strengths stay after the car leaves, as the zone has no exit handler.
void SteeringAssistZone::OnTriggerEnter(Collider& other) {
    Rigidbody* rb = other.attachedRigidbody();
    if (!rb || !rb->gameObject()->CompareTag(tagToCompare)) return;
    GameObject* root = other.rootObject();
    auto* cc = root ? root->GetComponent<CarController>() : nullptr;
    if (!cc) return;
    cc->steerHelperLinearVelStrength = steeringHelperLinearStrength;
    cc->steerHelperAngularVelStrength = steeringHelperAngularStrength;
}

}  // namespace orin
