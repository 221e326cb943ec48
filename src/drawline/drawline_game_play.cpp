/*
 * Runs one draw-line level as a small phase machine. LevelStart sets the level up and enters
 * Waiting, OnLineFinished moves on to Driving, and Update then fails a car that drops too low or
 * stands still too long. A win takes two calls: OnFinishReached settles the outcome, then StartWin
 * runs WinRoutine, which leads through the optional reward countdown to StartCompletion and the
 * payout. Pausing sets the time scale to zero, so the waits here count real seconds.
 */
#include "drawline/drawline_game_play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "drawline/drawline_car_controller.h"
#include "drawline/lines_drawer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/launch_options.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "stunt/rewarded_ad_watch.h"

namespace orin {

Drawline_GamePlay* Drawline_GamePlay::instance = nullptr;

namespace {
// Registered once during static initialisation; an engine reset then clears the static pointer,
// which would otherwise still name a controller from before the reset.
const bool kReset = [] {
    Engine::AddResetHook([] { Drawline_GamePlay::instance = nullptr; });
    return true;
}();

// Empty references are skipped, so a scene may leave optional panels unassigned.
void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// The first controller to wake keeps the field; a later one does not displace it here.
void Drawline_GamePlay::Awake() {
    if (!instance) instance = this;
}

// Clears the field only when it names this object, so a controller destroyed late cannot wipe out
// its successor's claim.
void Drawline_GamePlay::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Drawline_GamePlay::Start() {
    // The scene being replaced may still have held the field when this one woke.
    if (!instance) instance = this;
    Orin_AdsManager::CheckNetworkConnection();
    StartCoroutine(LevelStart(), "LevelStart");
}

Routine Drawline_GamePlay::LevelStart() {
    // Set before the first wait, so the field is valid as soon as the routine has begun to run.
    gameManager = &GameManager::Instance();
    co_await Wait::RealSeconds(0.1);
    auto& gm = *gameManager;
    GameManager::LoadSaveOnce();
    // With session status 0 no level has been chosen, and debugLevel is played; Next sets the
    // status to 1 so that its choice survives this line.
    if (gm.sessionStatus == 0) gm.CurrentLevel = debugLevel;
    // A level number from outside the list (a stale state, a typed --level) plays the nearest one.
    int count = static_cast<int>(Levels.size());
    // With no levels the upper bound 0 would lie below the lower bound 1, which std::clamp does
    // not permit.
    if (count > 0) gm.CurrentLevel = std::clamp(gm.CurrentLevel, 1, count);
    if (UI.levelText) UI.levelText->text = "Level " + std::to_string(gm.CurrentLevel);
    // Level numbers start at 1, list indices at 0: level 7 uses entry 6 of the levels, hints,
    // titles and kill heights.
    currentLevel = gm.CurrentLevel - 1;
    SetActive(UI.handPointer, gm.CurrentLevel == 1);
    if (currentLevel >= 0 && currentLevel < count) SetActive(Levels[static_cast<size_t>(currentLevel)], true);
    if (UI.hintText && currentLevel >= 0 && currentLevel < static_cast<int>(levelHints.size()))
        UI.hintText->text = levelHints[static_cast<size_t>(currentLevel)];
    // A level without a title shows just "Level 7", with no trailing dash.
    if (UI.completeLevelText) {
        std::string title = currentLevel >= 0 && currentLevel < static_cast<int>(levelTitles.size())
                                ? levelTitles[static_cast<size_t>(currentLevel)]
                                : std::string();
        UI.completeLevelText->text = "Level " + std::to_string(gm.CurrentLevel) + (title.empty() ? "" : " - " + title);
    }
    // The position is set before activation, so a car that was inactive first appears at the mark.
    // A level without a "CarStart" child leaves the car where the scene put it.
    if (playerCar && currentLevel >= 0 && currentLevel < count) {
        // The car waits at the level's start mark.
        if (Transform* mark = Levels[static_cast<size_t>(currentLevel)]->transform().Find("CarStart"))
            playerCar->transform().SetPosition(mark->position());
        playerCar->SetActive(true);
    }
    co_await Wait::RealSeconds(0.1);
    // From here Update accepts the pause and reset keys; during Starting it ignores both.
    phase_ = Phase::Waiting;
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    FirebaseAnalytics::Event("DrawLine_mode_level_started", "DrawLine_mode_level_started", std::to_string(currentLevel + 1));
}

// Gives null when no car is assigned or it holds no controller, so each caller tests the result.
drawline::CarController* Drawline_GamePlay::car() const {
    return playerCar ? playerCar->GetComponentInChildren<drawline::CarController>(true) : nullptr;
}

void Drawline_GamePlay::HideHandPointer() { SetActive(UI.handPointer, false); }

void Drawline_GamePlay::OnLineFinished() {
    // A run already won or lost keeps its phase when the line is reported late.
    if (phase_ == Phase::Waiting || phase_ == Phase::Starting) phase_ = Phase::Driving;
    stillFor_ = 0;
    if (UI.hintText) UI.hintText->gameObject()->SetActive(false);
}

// The order matters: gauges are refreshed first, then a running scene load cuts the rest off, then
// keys are handled, and the driving checks come last. A key that acts ends the frame's work, so
// one frame cannot both pause and restart.
void Drawline_GamePlay::Update() {
    // The arrows move the pen and the car while nothing is open; over a panel they move the
    // selection between its buttons.
    if (EventSystem* es = EventSystem::current()) {
        bool panel = false;
        for (const Ref<GameObject>* g : {&UI.pausePanel, &UI.completePanel, &UI.failPanel, &CountdownForRewardedInterAd,
                                         &rewardedInterSuccessPopUp})
            panel = panel || (*g && (*g)->activeInHierarchy());
        es->keyboardNavigation = panel;
    }
    // Stays ahead of the loadingScene_ test below, so the bar keeps moving while the next scene
    // loads.
    if (async_ && UI.fillbar) UI.fillbar->SetFillAmount(std::clamp(async_->progress, 0.0f, 1.0f));
    if (UI.inkFill && linesDrawer) UI.inkFill->SetFillAmount(linesDrawer->InkLeft());
    if (loadingScene_) return;
    bool playing = phase_ == Phase::Waiting || phase_ == Phase::Driving;
    if ((Input::GetKeyDown(Key::Escape) || InputActions::Pressed(Action::Pause)) && playing) {
        if (isPaused) Resume();
        else Pause();
        return;
    }
    // The reset key starts the level again, as the HUD's restart button does.
    if (InputActions::Pressed(Action::Reset) && playing && !isPaused) {
        Restart();
        return;
    }
    // Time spent paused or still drawing never counts towards being stuck.
    if (phase_ != Phase::Driving || isPaused) return;
    drawline::CarController* c = car();
    if (!c) return;
    float y = c->transform().position().y;
    // A level without its own entry uses -12, the same default as the level data.
    float killY = currentLevel >= 0 && currentLevel < static_cast<int>(levelKillY.size())
                      ? levelKillY[static_cast<size_t>(currentLevel)]
                      : -12.0f;
    if (y < killY) {
        Fail("The car fell out of the world");
        return;
    }
    // Standing still on its road for a while: the line does not get it there.
    stillFor_ = std::fabs(c->speed) < 0.15f ? stillFor_ + Time::deltaTime() : 0.0f;
    if (stillFor_ > stuckSeconds) Fail("The car is stuck");
}

void Drawline_GamePlay::Fail(const std::string& reason) {
    // Once the phase is Failed, Update stops checking the car, and OnFinishReached and StartWin
    // both refuse, so a late arrival cannot turn the loss into a win.
    phase_ = Phase::Failed;
    if (drawline::CarController* c = car()) {
        // Ends the car's driving by itself; Resume also reads this flag to decide whether the
        // engine should sound.
        c->forceInput = false;
        if (c->EngineSoundS) c->EngineSoundS->Stop();
    }
    if (UI.failReason) UI.failReason->text = reason;
    SetActive(UI.failPanel, true);
}

// ---------------------------------------------------------------------------------------------
// Pause

void Drawline_GamePlay::Pause() {
    // Repeated calls are harmless, which matters because losing focus calls this too, whatever the
    // phase.
    if (isPaused || phase_ == Phase::Finished || phase_ == Phase::Failed) return;
    SetActive(UI.pausePanel, true);
    isPaused = true;
    if (linesDrawer) linesDrawer->DropCurrentLine();
    if (drawline::CarController* c = car(); c && c->EngineSoundS) c->EngineSoundS->Pause();
    // Stops game time, including the delay in Finish between arrival and win; routines waiting on
    // real seconds carry on.
    Time::SetTimeScale(0);
}

void Drawline_GamePlay::OnApplicationFocus(bool focused) {
    if (!focused) Pause();  // a level already paused, won or lost stays as it is
}

void Drawline_GamePlay::Resume() {
    Time::SetTimeScale(1);
    isPaused = false;
    if (linesDrawer) linesDrawer->DropCurrentLine();
    // The engine sounds again only if the car had set off; a pause taken while drawing leaves it
    // silent. A source that was not paused is started afresh.
    if (drawline::CarController* c = car(); c && c->forceInput && c->EngineSoundS) {
        if (c->EngineSoundS->isPaused()) c->EngineSoundS->UnPause();
        else c->EngineSoundS->Play();
    }
    SetActive(UI.pausePanel, false);
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResumeBtn, gameObject()->name, nullptr, true);
}

// ---------------------------------------------------------------------------------------------
// Leaving the level

void Drawline_GamePlay::Next() {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResumeBtn, "DralineGame Next Btn", nullptr, true);
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    // Wraps round after the last level: with 10 levels, 10 leads to 1 and 4 leads to 5.
    gm.CurrentLevel = gm.CurrentLevel + 1 > static_cast<int>(Levels.size()) ? 1 : gm.CurrentLevel + 1;
    Restart();
}

// Reloads the current scene; LevelStart then picks the level from the game-wide state, which is
// how Next changes level as well.
void Drawline_GamePlay::Restart() { LoadScene(SceneManager::ActiveSceneName()); }

void Drawline_GamePlay::MainMenu() {
    LoadScene(SceneName(mainMenu));
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::HomeBtn, gameObject()->name, nullptr, true);
}

void Drawline_GamePlay::LoadScene(const std::string& sceneName) {
    // A second request is dropped, not queued: pressing the menu button during a restart has no
    // effect.
    if (loadingScene_) return;  // one scene change at a time
    loadingScene_ = true;
    StartCoroutine(LoadSceneRoutine(sceneName), "LoadScene");
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine Drawline_GamePlay::LoadSceneRoutine(std::string sceneName) {
    // The level may be left from the pause panel, where the time scale is still zero; without this
    // the next scene would start frozen.
    Time::SetTimeScale(1);
    isPaused = false;
    if (UI.fillbar) UI.fillbar->SetFillAmount(0);
    SetActive(UI.loading, true);
    Orin_AdsManager::HideBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    co_await Wait::RealSeconds(0.1);
    co_await Wait::RealSeconds(0.1);
    async_ = SceneManager::LoadSceneAsync(sceneName);
    // When the load does begin, loadingScene_ stays set, so Update and further scene requests
    // remain blocked until this scene goes.
    if (!async_) {
        // Not in this build (the engine logged it): the level stays playable.
        SetActive(UI.loading, false);
        loadingScene_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// Winning

void Drawline_GamePlay::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (Sfx.audioSource && clip) Sfx.audioSource->PlayOneShot(clip);
}

void Drawline_GamePlay::OnFinishReached() {
    if (phase_ == Phase::Failed || phase_ == Phase::Finished) return;
    // Taken at once, ahead of StartWin, so the car standing at the finish is not judged stuck and
    // a loss of focus no longer pauses.
    phase_ = Phase::Finished;
    if (drawline::CarController* c = car()) c->PullUp();
}

void Drawline_GamePlay::StartWin() {
    // The phase cannot serve as the guard against a second win, since OnFinishReached has normally
    // set it to Finished already; winStarted_ does that.
    if (winStarted_ || (phase_ == Phase::Failed)) return;
    winStarted_ = true;
    phase_ = Phase::Finished;
    StartCoroutine(WinRoutine(), "WinRoutine");
}

Routine Drawline_GamePlay::WinRoutine() {
    PlaySound(Sfx.Win);
    FirebaseAnalytics::Event("DrawLine_mode_level_complete", "DrawLine_mode_level_complete", std::to_string(currentLevel + 1));
    auto& gm = GameManager::Instance();
    auto& save = SaveData::Instance();
    int total = static_cast<int>(Levels.size());
    // Winning the furthest unlocked level unlocks the next: with 4 stored, winning level 4 stores
    // 5, while replaying level 2 leaves the 4 alone.
    if (gm.CurrentLevel == save.drawLineLevel) save.drawLineLevel = gm.CurrentLevel + 1;
    else if (save.drawLineLevel >= total) save.drawLineLevel = total;
    if (drawline::CarController* c = car(); c && c->EngineSoundS) c->EngineSoundS->Stop();
    SetActive(playerCar, false);
    SetActive(UI.hud, false);
    co_await Wait::RealSeconds(0.1);
    // Both branches end in StartCompletion; with a video on offer it is reached through one of the
    // countdown's callbacks.
    if (Orin_AdsManager::IsRewardedVideoAvailable()) {
        SetActive(CountdownForRewardedInterAd, true);
        StartCoroutine(RewardCountdown(), "RewardCountdown");
    } else {
        StartCompletion();
    }
}

Routine Drawline_GamePlay::RewardCountdown() {
    // Each callback tests this reference before using it, so one that fires after the reference
    // has emptied does nothing.
    Ref<Drawline_GamePlay> self(this);
    return DoubleRewardCountdown(this, {CountdownText, CountdownForRewardedInterAd, countDownTimerDelay,
                                        [self] { if (self) self->RewardedInterReward(); },
                                        [self] { if (self) self->RewardSkipped(); },
                                        [self] { if (self) self->SkipCountdownTimer(); }});
}

void Drawline_GamePlay::RewardedInterReward() {
    rewardArrived_ = true;
    // Set before completion can start, because CompleteImplementation reads the multiplier when it
    // works out the coins.
    rewardMultiplayier = 2;
    // With a popup, the payout waits until CloseSuccessPanel; without one it starts right away.
    if (rewardedInterSuccessPopUp) rewardedInterSuccessPopUp->SetActive(true);
    else StartCompletion();
}

void Drawline_GamePlay::CloseSuccessPanel() {
    SetActive(rewardedInterSuccessPopUp, false);
    StartCompletion();
}

void Drawline_GamePlay::RewardSkipped() {
    rewardMultiplayier = 1;
    StartCompletion();
}

void Drawline_GamePlay::SkipCountdownTimer() {
    SetActive(CountdownForRewardedInterAd, false);
    // Must come before StartCompletion, or it would stop the payout routine just started.
    StopAllCoroutines();
    StartCompletion();
}

void Drawline_GamePlay::StartCompletion() {
    if (completionStarted_) return;  // the reward is paid once, however the offer ended
    completionStarted_ = true;
    StartCoroutine(CompleteImplementation(), "CompleteImplementation");
}

Routine Drawline_GamePlay::CompleteImplementation() {
    co_await Wait::RealSeconds(0.1);
    SetActive(UI.completePanel, true);
    completionShown_ = true;
    // Level 3 has index 2 and pays 2 * 100 + 100 = 300 coins, or 600 when doubled.
    int coins = rewardMultiplayier * (currentLevel * 100 + 100);
    paidCoins_ = coins;
    auto& save = SaveData::Instance();
    if (UI.coinsText) UI.coinsText->StartCounting(0, coins);
    // Started before the coins are added below, so the total counts up from the old balance: 500
    // runs to 800 for a payout of 300.
    if (UI.totalCoinsText) UI.totalCoinsText->StartCounting(save.Coins, save.Coins + coins);
    save.Coins += coins;
    // By now the save object holds both the new coins and any level unlocked in WinRoutine.
    Orin_SaveLoad::SaveProgress();
    co_await Wait::RealSeconds(0.1);
    // A player who earned the doubled reward is spared this advertisement.
    if (rewardMultiplayier == 1) Orin_AdsManager::ShowInterstitial(AD_Placeholders::CanShowInterstitial, "DrawLine", nullptr, true);
    co_await Wait::RealSeconds(0.1);
    Log::Info("Draw-line level " + std::to_string(currentLevel + 1) + " complete: " + std::to_string(coins) + " coins");
    // An unattended run ends here, after the progress has been saved.
    if (LaunchOptions::Get().autoplay && Application::isHeadless) Application::Quit();
}

}  // namespace orin
