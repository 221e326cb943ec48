/*
 * Runs one stunt level from scene load to scene change: it sets up the level and the player's car,
 * keeps the clock, decides win or loss, pays coins and unlocks levels. SceneStart calls Init,
 * which starts LevelActivation; later OnLevelCheck starts OnLevelStatus, which leads to
 * FailureStep, or through the double-reward offer to LevelComplete. These steps share
 * GameManager's GameStatus (empty, "Loose" or "Complete") and its Objectives count. Level numbers
 * start at 1, and Init must have copied currentLevel before a level is looked up. Coins and
 * unlocks change in SaveData first and reach the disk through SaveProgress.
 */
#include "stunt/orin_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/delayed_counter.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/audio/audio_listener.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_settings.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "stunt/autopilot.h"
#include "stunt/career_choice.h"
#include "stunt/layout_placement.h"
#include "stunt/loading_screen.h"
#include "stunt/opponent_selection.h"
#include "stunt/race_start_count_down.h"
#include "stunt/rank_manager.h"
#include "stunt/rewarded_ad_watch.h"
#include "stunt/screen_fades.h"
#include "stunt/star_effect.h"
#include "stunt/stunt_sounds.h"
#include "stunt/vehicle_roles.h"
#include "stunt/vehicle_stats.h"

namespace orin {

// Static, so it outlives a single controller. OnCareerCarChosen fills it, and the two reset
// methods prefer it to the level's own spawn pose while it is set.
Ref<GameObject> Orin_GameController::lastSpawnPoint;

namespace {
// Initialising this constant registers the hook once, at program start. An engine reset then drops
// the static reference above, which the end of a controller would leave in place. Awake mentions
// the constant only to count as a use of it.
const bool kReset = [] {
    Engine::AddResetHook([] { Orin_GameController::lastSpawnPoint.reset(); });
    return true;
}();

// Pads to at least two digits and clamps to 0..99999, so 7 gives "07", 125 gives "125" and -1
// gives "00". The clamp also keeps the text well inside the buffer.
std::string TwoDigits(long v) {
    char buf[16];
    if (v < 0) v = 0;
    if (v > 99999) v = 99999;
    std::snprintf(buf, sizeof buf, "%02ld", v);
    return buf;
}

// Returns null both when the child is missing and when it has no Text, so callers test the result
// before writing to it.
Text* ChildText(GameObject* parent, const std::string& name) {
    GameObject* g = Helper::FindChildByName(parent, name);
    return g ? g->GetComponent<Text>() : nullptr;
}

// An empty reference is skipped, so a scene may leave optional panels, cameras and sounds
// unassigned.
void SetActive(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Small helpers

GameMode Orin_GameController::Mode() const { return GameManager::Instance().currentGameMode; }

// Drops the fraction and does not wrap the minutes: 125.9 gives "02:05" and 3725 gives "62:05".
// Negative time shows as "00:00".
std::string Orin_GameController::TimerText(float secondsLeft) {
    long s = static_cast<long>(std::trunc(secondsLeft));
    if (s < 0) s = 0;
    return TwoDigits(s / 60) + ":" + TwoDigits(s % 60);
}

std::string Orin_GameController::ResultTimeText(float seconds) {
    long s = static_cast<long>(std::trunc(std::max(0.0f, seconds)));
    return TwoDigits((s / 60) % 60) + " : " + TwoDigits(s % 60);
}

// Returns the live list, not a copy. FREE and TIME_TRIAL have no list of their own and fall
// through to the career levels.
std::vector<Level_Data>& Orin_GameController::LevelsForMode(GameMode mode) {
    switch (mode) {
        case GameMode::GT_STUNTS: return gtStuntsLevels;
        case GameMode::MOUNTAIN_CLIMB: return mountainClimbLevels;
        case GameMode::MULTIPLAYER: return multiplayerLevels;
        default: return careerLevels;
    }
}

// Level n sits at index n - 1, so level 3 reads element 2. A number outside 1..size gives null,
// which callers must handle. The pointer refers into the vector and holds only while that list is
// not resized.
const Level_Data* Orin_GameController::CurrentLevelData() {
    auto& list = LevelsForMode(Mode());
    if (currentLevel < 1 || currentLevel > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(currentLevel - 1)];
}

// Looks in the career list whatever the mode is. Objectives for finish points and instructions are
// read through this, so in another mode the same level number selects a career entry.
const Level_Data* Orin_GameController::CurrentCareerLevelData() {
    if (currentLevel < 1 || currentLevel > static_cast<int>(careerLevels.size())) return nullptr;
    return &careerLevels[static_cast<size_t>(currentLevel - 1)];
}

// Without level data the car goes to a default-constructed pose rather than failing.
Pose Orin_GameController::SpawnPose() {
    const Level_Data* l = CurrentLevelData();
    return l ? l->playerSpawnPoint : Pose{};
}

// The first live match in the engine's visiting order wins. The visit cannot be cut short, so the
// test of found keeps later objects of the same name from replacing it. The empty-name check stops
// a blank FinishPoint from matching an unnamed object.
GameObject* Orin_GameController::FindSceneObject(const std::string& name) const {
    if (name.empty()) return nullptr;
    GameObject* found = nullptr;
    Engine::Get().ForEachObject([&](GameObject* g) {
        if (!found && !g->DestroyRequested() && g->name == name) found = g;
    });
    return found;
}

GameObject* Orin_GameController::ResultPanel(GameMode mode) const {
    const auto& e = Game_Elements;
    switch (mode) {
        case GameMode::FREE: return e.freeMode_LevelComplete.get();
        case GameMode::CAREER: return e.careerMode_LevelComplete.get();
        case GameMode::GT_STUNTS: return e.gtStuntsMode_LevelComplete.get();
        case GameMode::MOUNTAIN_CLIMB: return e.mountainClimbMode_LevelComplete.get();
        case GameMode::TIME_TRIAL: return e.timeTrialMode_LevelComplete.get();
        case GameMode::MULTIPLAYER: return e.multiplayerLevelComplete.get();
        default: return nullptr;
    }
}

// A child with a DelayedCounter counts from one value to the other; a child with only a Text gets
// the final number at once, and from is then ignored. A missing child is skipped, so panels need
// not have every figure.
void Orin_GameController::CountUp(GameObject* panel, const std::string& child, int from, int to) {
    GameObject* g = Helper::FindChildByName(panel, child);
    if (!g) return;
    if (auto* counter = g->GetComponent<DelayedCounter>()) counter->StartCounting(from, to);
    else if (auto* t = g->GetComponent<Text>()) t->text = std::to_string(to);
}

// ---------------------------------------------------------------------------------------------
// 1. Scene start

void Orin_GameController::Awake() {
    (void)kReset;
    gameObject()->tag = "GameController";
}

void Orin_GameController::Start() { StartCoroutine(SceneStart(), "SceneStart"); }

void Orin_GameController::OnDestroy() {
    SavePendingProgress();  // a level left or closed within a second of its result keeps it
    // Only a scale below 1 other than 0 is put back here. A scale of exactly 0, as PauseGame sets
    // it, is left alone; SceneStart sets 1 when the next controller starts.
    if (Time::timeScale() < 1.0f && Time::timeScale() != 0.0f) Time::SetTimeScale(1);  // never leave the game slowed
    AudioListener::pause = false;  // a level left from its pause menu takes its pause with it
}

// The cover goes up before the first wait, so it hides the set-up that follows. That wait is in
// real time because the time scale may still be 0 from a level left while paused; a scaled wait
// would not end then.
Routine Orin_GameController::SceneStart() {
    Orin_AdsManager::CheckNetworkConnection();
    gameManager = &GameManager::Instance();
    currentEventSystem = EventSystem::current();
    SetActive(Game_Elements.dummyLoading, true);
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    co_await Wait::RealSeconds(0.25);

    SetActive(HUD, true);
    SetActive(countDownCamera, false);
    auto& gm = GameManager::Instance();
    // GameManager carries its status over from the previous level. A leftover "Complete" or
    // "Loose" would make OnPlayerGo refuse to start the clock.
    gm.GameStatus.clear();
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    // Test values replace the chosen level, car and mode only when no session is recorded and
    // isdebug is on. This must come before Init, which copies CurrentLevel.
    if (gm.sessionStatus == 0 && isdebug) {
        gm.CurrentLevel = StartLevel;
        gm.CurrentPlayer = startPlayer;
        gm.currentGameMode = currentMode;
    }
    Init();
    StuntSounds::PlayRandom(SFX_Elements.LevelStartVoiceOverSFX);
    VehicleKit::settings().useSkidmarks = true;
    VehicleKit::settings().autoReverse = true;
    SendStartEvent();
    Invoke("RequestRewardedInterstitial", [] { Orin_AdsManager::RequestRewardedInterstitial(); }, 1.5f);
}

// TIME_TRIAL falls to the default and sends no start event; FREE sends one without a level number.
void Orin_GameController::SendStartEvent() {
    std::string n = std::to_string(currentLevel);
    switch (Mode()) {
        case GameMode::CAREER: FirebaseAnalytics::Event("career_mode_level_started", "career_mode_level_started", n); break;
        case GameMode::GT_STUNTS: FirebaseAnalytics::Event("gt_stunt_mode_level_started", "gt_stunt_mode_level_started", n); break;
        case GameMode::MOUNTAIN_CLIMB: FirebaseAnalytics::Event("mountain_climb_level_started", "mountain_climb_level_started", n); break;
        case GameMode::FREE: FirebaseAnalytics::Event("free_level_started", "free_level_started", ""); break;
        case GameMode::MULTIPLAYER: FirebaseAnalytics::Event("multiplayer_level_started", "multiplayer_level_started", n); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Init

void Orin_GameController::Init() {
    // The save must be loaded before the later steps read coins, unlocks or the player's name from
    // SaveData.
    GameManager::LoadSaveOnce();
    AudioSource_Parent = GameObject::Find("SFXController");
    // With no SFXController in the scene the new object is created without a parent and keeps its
    // own position, which is why the placement below is conditional.
    GameObject* fx = GameObject::Create("FX_AudioSource", AudioSource_Parent.get());
    if (AudioSource_Parent)
        fx->transform().SetPositionAndRotation(AudioSource_Parent->transform().position(),
                                               AudioSource_Parent->transform().rotation());
    FX_AudioSource = fx;
    // A copy for the life of this controller. NextLevel raises GameManager's value for the next
    // load while this one still names the level just played.
    currentLevel = GameManager::Instance().CurrentLevel;

    Time::SetTimeScale(1);
    auto& e = Game_Elements;
    // The loop goes over addresses, so no reference is copied, and SetActive skips the panels that
    // are not assigned.
    for (auto* g : {&e.freeModeRewardIndicator, &e.careerMode_LevelComplete, &e.timeTrialMode_LevelComplete,
                    &e.FinalComplete, &e.LevelFailed, &e.GameExit, &e.LoadingScreen, &e.PauseMenu, &e.HelpScreen})
        SetActive(*g, false);
    // Only the screen is opened here. Its card is filled later by SpawnPlayer, which has to create
    // the player's car first.
    if (Mode() == GameMode::MULTIPLAYER) SetActive(e.multiplayerOpponentScreen, true);

    StartCoroutine(LevelActivation(), "LevelActivation");
    LevelSpecificDecisions();
}

// Runs from Init and again from EndOverViewCutscene, so it has to be repeatable. The IsInvoking
// test keeps a second GameTimer from starting, which would take two seconds off the clock for
// every real one.
void Orin_GameController::LevelSpecificDecisions() {
    SetActive(Game_Elements.Timer, false);
    // Decided here, started at "GO!" (OnPlayerGo): a clock that ran through the overview, the
    // driver choice and the countdown would spend the player's time while they cannot drive.
    timerWanted_ = isTimerEnabled && (Mode() != GameMode::TIME_TRIAL || !careerLevels.empty());
    // Before "GO!" clockRunning_ is false and nothing starts here; OnPlayerGo does it. This covers
    // a decision taken again while the clock is already running.
    if (timerWanted_ && clockRunning_ && !IsInvoking("GameTimer"))
        InvokeRepeating("GameTimer", [this] { GameTimer(); }, 0.0f, 1.0f);
}

// Starts the clock once per drive. A second call while it runs is ignored, so it cannot give the
// time back.
void Orin_GameController::OnPlayerGo() {
    if (!GameManager::Instance().GameStatus.empty() || clockRunning_) return;  // a level already decided keeps its clock stopped
    const Level_Data* level = CurrentLevelData();
    // A level of 2 minutes 30 seconds gives 150. LevelTime counts down in GameTimer, while
    // levelElapsedTime counts up in Update.
    LevelTime = level ? static_cast<float>(level->minutes * 60 + level->seconds) : 0.0f;
    levelElapsedTime = 0;
    TimerPaused = false;
    clockRunning_ = true;
    // The first tick has no delay, so with objectives open a 150-second level drops to 149 and
    // shows "02:29" almost at once.
    if (timerWanted_ && !IsInvoking("GameTimer")) InvokeRepeating("GameTimer", [this] { GameTimer(); }, 0.0f, 1.0f);
}

// Clearing clockRunning_ stops the time-trial count and also lets the next OnPlayerGo set the full
// time again. Cancelling the repeated call alone would leave OnPlayerGo blocked.
void Orin_GameController::StopLevelClock() {
    clockRunning_ = false;
    if (IsInvoking("GameTimer")) CancelInvoke("GameTimer");
}

// ---------------------------------------------------------------------------------------------
// 3. Level activation

Routine Orin_GameController::LevelActivation() {
    // Step A
    GameMode mode = Mode();
    auto& list = LevelsForMode(mode);
    // This count doubles as the number of the mode's last level: LevelComplete and NextLevel
    // compare currentLevel with it.
    currentModePlaybleLevel = static_cast<int>(list.size());
    switch (mode) {
        case GameMode::GT_STUNTS: gtStuntsPlayableLevels = currentModePlaybleLevel; break;
        case GameMode::MOUNTAIN_CLIMB: mountainClimbPlayableLevels = currentModePlaybleLevel; break;
        case GameMode::MULTIPLAYER: multiplayerPlayableLevels = currentModePlaybleLevel; break;
        default: careerPlayableLevels = currentModePlaybleLevel; break;
    }
    const Level_Data* level = CurrentLevelData();
    if (mode == GameMode::CAREER) {
        // The overview needs a path, its camera and a character choice to lead into. If one is
        // missing, the cutscene's end runs directly, so the character choice still opens when
        // there is one.
        if (level && !level->overviewPath.empty() && rampOverviewCamera && characterSelection) {
            SetActive(drivingCamera, false);
            SetActive(countDownCamera, false);
            SetActive(Game_Elements.hud, false);
            SetActive(rampOverviewCamera, true);
            SetActive(Game_Elements.overViewEndBtn, true);
        } else {
            EndOverViewCutscene();
        }
    }
    // An empty handle means there is no scene to wait for, and the wait in step B treats it as
    // finished. A handle from an earlier activation must not stay here.
    levelSceneLoad_.reset();
    if (mode == GameMode::MULTIPLAYER) {
        std::string name = "MultiplayerLevel " + std::to_string(currentLevel);
        // If no scene has this name, nothing is loaded and the level goes on without one.
        if (SceneManager::Exists(name)) levelSceneLoad_ = SceneManager::LoadSceneAsync(name, true);
    } else if ((mode == GameMode::MOUNTAIN_CLIMB || mode == GameMode::CAREER) && level) {
        // When LoadLayout yields nothing, no SpwanLevel routine starts and the wait for it below
        // ends at once. The layout is moved, since the routine keeps it for as long as it runs.
        if (auto layout = level->LoadLayout()) StartCoroutine(SpwanLevel(std::move(*layout)), "SpwanLevel");
    }
    co_await Wait::Seconds(1.0);

    // Step B
    if (mode != GameMode::CAREER) {
        // The fade gets its own reference to the cover instead of this controller, and tests it
        // when the callback runs, because the cover may be gone by then.
        Ref<GameObject> cover = Game_Elements.dummyLoading;
        ScreenFades::FadeInOut(this, 0.5f, 0.3f, [cover] {
            if (cover) cover->SetActive(false);
        });
    } else {
        SetActive(Game_Elements.dummyLoading, false);
    }
    co_await Wait::Seconds(0.2);
    co_await Wait::Until([this] { return !levelSceneLoad_ || levelSceneLoad_->isDone; });
    // The car is not put down before the road under it stands.
    co_await Wait::While([this] { return IsRoutineRunning("SpwanLevel"); });

    // Step C
    level = CurrentLevelData();
    auto& gm = GameManager::Instance();
    // This number decides the level. GameTimer takes time off only while it is at least 1, and
    // OnLevelCheck reads 0 without a loss as a win. Without level data it starts at 0.
    gm.Objectives = level ? static_cast<int>(level->Objectives.size()) : 0;
    ObjectivesLeft = gm.Objectives;
    LevelTime = level ? static_cast<float>(level->minutes * 60 + level->seconds) : 0.0f;
    // The whole time shows until "GO!" starts the clock.
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = TimerText(LevelTime);
    // A career level without its character choice is driven like the others, so it can never
    // be left without a car.
    if (mode != GameMode::CAREER || !characterSelection) {
        // A career level with a character choice skips this; its car arrives through
        // OnCareerCarChosen instead.
        SpawnPlayer();
        SetActive(countDownCamera, true);
    }
}

// Serves as the end of the overview and as the direct way past it, so it must also work when the
// overview camera and its button were never switched on.
void Orin_GameController::EndOverViewCutscene() {
    SetActive(Game_Elements.hud, false);
    SetActive(rampOverviewCamera, false);
    SetActive(Game_Elements.overViewEndBtn, false);
    if (characterSelection) characterSelection->gameObject()->SetActive(true);
    LevelSpecificDecisions();
}

// ---------------------------------------------------------------------------------------------
// 4. Layout placement

Routine Orin_GameController::SpwanLevel(LevelDataScriptable layout) {
    // Placement is spread over frames, so the root is made through a reference that is tested at
    // that moment. If the controller has gone, the function returns null instead of creating a
    // root under it.
    Ref<GameObject> host(gameObject());
    std::string name = "Level" + std::to_string(currentLevel);
    LayoutPlacement how;
    how.makeRoot = [host, name]() -> GameObject* { return host ? GameObject::Create(name, host.get()) : nullptr; };
    how.onPlaced = onLayoutPlaced;
    // The placement's own routine is handed back, so the name "SpwanLevel" counts as running until
    // the whole layout is placed. LevelActivation waits on exactly that before it puts the car
    // down.
    return PlaceLayoutOverFrames(std::move(layout), std::move(how));
}

// ---------------------------------------------------------------------------------------------
// 5. Player spawn

void Orin_GameController::SpawnPlayer() {
    Pose at = SpawnPose();
    auto& gm = GameManager::Instance();
    // This check also protects the index below: with an empty list the clamp would have an upper
    // bound of -1, under its lower one.
    if (allPlayers.empty()) {
        Log::Error("No vehicle templates to spawn the player from");
        return;
    }
    // The random pick passes the size as the upper end, so it relies on Range leaving that value
    // out. The chosen car is clamped instead: with 5 templates a stored 9 becomes 4 and -1 becomes
    // 0.
    size_t index;
    if (Mode() == GameMode::FREE && gm.randomizeVehicleInFreeMode)
        index = static_cast<size_t>(Random::Range(0, static_cast<int>(allPlayers.size())));
    else
        index = static_cast<size_t>(std::clamp(gm.CurrentPlayer, 0, static_cast<int>(allPlayers.size()) - 1));
    // When no car comes back, player keeps its earlier value and none of the registration below is
    // done.
    GameObject* car = Templates::Instantiate(allPlayers[index], at.position, at.rotation);
    if (!car) return;
    player = car;
    SetVehicleRole(car, VehicleRole::Player);
    if (auto* cc = car->GetComponent<CarController>()) {
        // The engine may run during the countdown; only the controls are held back.
        if (!cc->engineRunning) cc->StartEngine();
        cc->canControl = false;  // the start countdown hands the car over at "GO!"
        VehicleKit::RegisterPlayerVehicle(cc, false, true);
    }
    if (drivingCamera)
        if (auto* cam = drivingCamera->GetComponent<CarCamera>()) {
            VehicleKit::RegisterPlayerCamera(cam);
            cam->SetTarget(car->GetComponent<CarController>());
        }
    Autopilot::AttachIfRequested(car, CurrentLevelData());
    if (Mode() == GameMode::MULTIPLAYER)
        if (auto* card = GameObject::FindObjectOfType<OpponentSelection>(true)) card->Init(car);
}

// Takes over a car that was created elsewhere. A null spawn point keeps the previous one, so a
// reset still has a place to go.
void Orin_GameController::OnCareerCarChosen(GameObject* car, GameObject* spawnPoint) {
    player = car;
    if (spawnPoint) lastSpawnPoint = spawnPoint;
    // A career scene can be driven by several characters without a reload, so stars and coins
    // start from zero for each. Otherwise the next driver would be paid again for the last one's.
    starsCatched = 0;
    collectedCoins = 0;
    if (car) Autopilot::AttachIfRequested(car, CurrentLevelData());
}

// ---------------------------------------------------------------------------------------------
// 6. Level timer, 7. time-trial clock and loading display

void Orin_GameController::GameTimer() {
    // Called once a second. Returning here keeps the repeated call alive, so the countdown goes on
    // from the same value when TimerPaused is cleared.
    if (TimerPaused) return;
    auto& gm = GameManager::Instance();
    // Whole seconds are taken from a whole number, so LevelTime hits 0 exactly and the == 0 test
    // below is reliable: 1 becomes 0 and the level is lost in that tick. A level defined as 0:00
    // goes to -1 on its first tick, stays there, shows "00:00" and is not lost by time.
    if (LevelTime >= 0 && gm.GameStatus != "Loose" && gm.Objectives >= 1) LevelTime -= 1;
    long s = static_cast<long>(std::trunc(LevelTime));
    minutes = static_cast<int>(s / 60);
    seconds = static_cast<int>(s % 60);
    time = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
    // Covers the ticks from 15 down to 1. They repeat the same settings, so the red text and the
    // sound need no flag of their own; the sound goes off again once no objective is left.
    if (LevelTime > 0 && LevelTime <= 15) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = Color{1, 0, 0, 1};
        SetActive(SFX_Elements.CountDown, true);
        if (gm.Objectives <= 0) SetActive(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0 && gm.GameStatus != "Loose" && gm.Objectives >= 1) {
        SetActive(SFX_Elements.CountDown, false);
        gm.GameLoose(0);
    }
}

void Orin_GameController::Update() {
    auto& gm = GameManager::Instance();
    // Only a time trial counts up here, frame by frame and in game time, so a pause adds nothing.
    // The count stops as soon as the level is decided.
    if (!TimerPaused && clockRunning_ && Mode() == GameMode::TIME_TRIAL && gm.GameStatus != "Loose" &&
        gm.GameStatus != "Complete")
        levelElapsedTime += Time::deltaTime();
    // This handle is empty until LoadSceneRoutine has it filled, so the loading display costs
    // nothing during play. A progress of 0.456 shows as "45%", since the fraction is cut off.
    if (async) {
        float p = std::clamp(async->progress, 0.0f, 1.0f);
        if (Game_Elements.FillBar) Game_Elements.FillBar->SetFillAmount(p);
        if (Game_Elements.pecentageText)
            Game_Elements.pecentageText->text = std::to_string(static_cast<int>(std::trunc(p * 100.0f))) + "%";
        // The flag lets the tip start once; without it each frame of the load would start the
        // typing again. The tween runs in real time because the level may be left with the time
        // scale at 0.
        if (!isLoadingTipShown && Game_Elements.tipTextOnLoading) {
            isLoadingTipShown = true;
            auto tips = Game_Elements.tips.empty() ? LoadingScreen::ShippedTips() : Game_Elements.tips;
            Tweens::TypeText(Game_Elements.tipTextOnLoading.get(), LoadingScreen::PickTip(tips), 3.0f)->SetRealTime();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 8. Objective check

void Orin_GameController::OnLevelCheck(int reasonIndex) {
    // Reads Objectives and GameStatus as they stand, so the caller has to update them first. Open
    // objectives move the finish point on, zero objectives win the level, and "Loose" ends it
    // whatever the count is.
    auto& gm = GameManager::Instance();
    ObjectivesLeft = gm.Objectives;
    const Level_Data* career = CurrentCareerLevelData();
    bool careerObjectives = !careerLevels.empty() && career && !career->Objectives.empty();
    if (gm.Objectives >= 1 && gm.GameStatus != "Loose") {
        if (careerObjectives) ActivateFinishPoint();
        else Log::Warning("No Objectives have been defined in the inspector !");
        return;
    }
    if (gm.Objectives == 0 && gm.GameStatus != "Loose") {
        // With nothing left to reach, this call only switches the last finish point off.
        if (careerObjectives) ActivateFinishPoint();
        else Log::Warning("No Objectives have been defined in the inspector !");
        SetActive(Game_Elements.hud, false);
        // Set before the routines below start, so the time-trial count stops at the moment of
        // winning and not after the delay that follows.
        gm.GameStatus = "Complete";
        SetAudio(false);
        StartCoroutine(PlayAudioClip(SFX_Elements.LevelCompleteSFX, 0.0f, 1.0f), "PlayAudioClip");
        if (!SFX_Elements.LevelCompleteVoiceOvers.empty()) {
            const auto& vo = SFX_Elements.LevelCompleteVoiceOvers;
            // The small delay lets the completion sound begin before the voice line.
            StartCoroutine(PlayAudioClip(vo[static_cast<size_t>(Random::Range(0, static_cast<int>(vo.size())))], 0.1f, 1.0f),
                           "PlayAudioClip");
        }
        StartCoroutine(OnLevelStatus(true), "OnLevelStatus");
    } else if (gm.GameStatus == "Loose") {
        // A lost level is over: the car is no longer the player's to drive (to the finish or
        // anywhere else).
        if (player)
            if (auto* cc = player->GetComponent<CarController>()) cc->canControl = false;
        SetAudio(false);
        // The index has a use only on a loss; the other outcomes ignore it.
        if (ReasonBased) SetGameOverReason(reasonIndex);
        SetActive(Game_Elements.hud, false);
        StartCoroutine(PlayAudioClip(SFX_Elements.LevelFailedSFX, 0.0f, 0.5f), "PlayAudioClip");
        if (!SFX_Elements.LevelFailedVoiceOvers.empty()) {
            const auto& vo = SFX_Elements.LevelFailedVoiceOvers;
            StartCoroutine(PlayAudioClip(vo[static_cast<size_t>(Random::Range(0, static_cast<int>(vo.size())))], 1.0f, 1.0f),
                           "PlayAudioClip");
        }
        StartCoroutine(OnLevelStatus(false), "OnLevelStatus");
    }
}

// Each call closes the previous finish point and opens the next. With two objectives the first
// call opens point 0, the second closes 0 and opens 1, and the third closes 1 and returns.
// FinishCount is thus the number of points opened so far.
void Orin_GameController::ActivateFinishPoint() {
    const Level_Data* career = CurrentCareerLevelData();
    if (!career) return;
    const auto& objectives = career->Objectives;
    if (FinishCount > 0) {
        if (GameObject* g = FindSceneObject(objectives[static_cast<size_t>(FinishCount - 1)].FinishPoint)) g->SetActive(false);
        if (FinishCount == static_cast<int>(objectives.size())) return;
    }
    if (FinishCount >= static_cast<int>(objectives.size())) return;
    if (GameObject* g = FindSceneObject(objectives[static_cast<size_t>(FinishCount)].FinishPoint)) g->SetActive(true);
    ShowInstruction();
}

// This also advances FinishCount, so it is not a plain display method: an extra call would pass
// over a finish point. The range check keeps the count from going beyond the number of objectives.
void Orin_GameController::ShowInstruction() {
    const Level_Data* career = CurrentCareerLevelData();
    if (!career || FinishCount < 0 || FinishCount >= static_cast<int>(career->Objectives.size())) return;
    if (Game_Elements.InstructionText)
        Game_Elements.InstructionText->text = career->Objectives[static_cast<size_t>(FinishCount)].Instruction;
    ++FinishCount;
}

// An index outside States is logged and leaves the reason panel as it was, so a wrong index does
// not stop the failure sequence.
void Orin_GameController::SetGameOverReason(int i) {
    if (i >= 0 && i < static_cast<int>(States.size())) {
        SetActive(Game_Elements.ReasonObject, true);
        if (Game_Elements.GameOverText) Game_Elements.GameOverText->text = States[static_cast<size_t>(i)].Reason;
    } else {
        Log::Error("Game over reason for index " + std::to_string(i) + " does not exist !");
    }
}

void Orin_GameController::SetAudio(bool on) {
    for (auto& m : SFX_Elements.BGMusicLoops)
        if (m) m->SetActive(on);
}

// The clip name is taken by value because the routine outlives the caller's string. The delay is
// in real time, so it also runs out while the game is paused.
Routine Orin_GameController::PlayAudioClip(std::string clip, float delay, float volume) {
    co_await Wait::RealSeconds(delay);
    StuntSounds::Play(clip, volume);
}

// ---------------------------------------------------------------------------------------------
// 9. End of the level

Routine Orin_GameController::OnLevelStatus(bool won) {
    // Drops the pending timed calls, GameTimer among them, so the clock does not tick on behind
    // the result. UpdateRaceResults is started later, in LevelComplete, and so is not affected.
    CancelInvoke();
    GameManager::Instance().PauseTimer();
    SetActive(SFX_Elements.CountDown, false);
    // The search covers inactive objects as well, and it mutes the opponents' cars along with the
    // player's.
    for (auto* car : GameObject::FindObjectsOfType<CarController>(true)) car->MuteAllSounds();
    if (!won) {
        co_await Wait::Seconds(GameLooseDelay);
        FailureStep();
        co_return;
    }
    GameMode mode = Mode();
    // FREE waits 1 second, MOUNTAIN_CLIMB 1.5, and the other modes wait GameWinDelay before the
    // offer or the result.
    float delay = mode == GameMode::FREE ? 1.0f : mode == GameMode::MOUNTAIN_CLIMB ? 1.5f : GameWinDelay;
    co_await Wait::Seconds(delay);
    OfferStep();
}

// With no rewarded video ready there is nothing to offer, so the level completes directly at the
// single reward.
void Orin_GameController::OfferStep() {
    if (Orin_AdsManager::IsRewardedVideoAvailable()) StartCountdownPanel();
    else {
        rewardMultiplayier = 1;
        StartLevelComplete();
    }
}

// A lost level still keeps the coins picked up on the way, but pays no level reward and unlocks
// nothing.
void Orin_GameController::FailureStep() {
    GameObject* panel = Game_Elements.LevelFailed.get();
    SetActive(Game_Elements.LevelFailed, true);
    auto& save = SaveData::Instance();
    CountUp(panel, "CollectedCoinsValue", 1, collectedCoins);
    // Must come before AddCoins, because it starts from the old balance: with 500 saved and 40
    // collected it counts from 500 to 540. After AddCoins it would show 540 to 580.
    CountUp(panel, "TotalCoinsValue", save.Coins, SaturatingAdd(save.Coins, collectedCoins));
    save.AddCoins(collectedCoins);
    Orin_SaveLoad::SaveProgress();
    SendFailureEvent();
}

// TIME_TRIAL sends no failure event, just as it sends no start event.
void Orin_GameController::SendFailureEvent() {
    std::string n = std::to_string(currentLevel);
    switch (Mode()) {
        case GameMode::CAREER: FirebaseAnalytics::Event("career_mode_level_failed", "career_mode_level_failed", n); break;
        case GameMode::GT_STUNTS: FirebaseAnalytics::Event("gt_stunt_mode_level_failed", "gt_stunt_mode_level_failed", n); break;
        case GameMode::MOUNTAIN_CLIMB: FirebaseAnalytics::Event("mountain_climb_level_failed", "mountain_climb_level_failed", n); break;
        case GameMode::FREE: FirebaseAnalytics::Event("free_level_failed", "free_level_failed", ""); break;
        case GameMode::MULTIPLAYER: FirebaseAnalytics::Event("multiplayer_level_failed", "multiplayer_level_failed", n); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// 10. Double-reward offer

void Orin_GameController::StartCountdownPanel() {
    SetActive(CountdownForRewardedInterAd, true);
    StartCoroutine(RewardCountdown(), "RewardCountdown");
}

Routine Orin_GameController::RewardCountdown() {
    // The callbacks can arrive after this controller is gone, so they hold a reference and test it
    // instead of capturing this.
    Ref<Orin_GameController> self(this);
    return DoubleRewardCountdown(this, {CountdownText, CountdownForRewardedInterAd, 1.0,
                                        [self] { if (self) self->RewardedInterCompleted(); },
                                        [self] { if (self) self->RewardedInterSkipped(); },
                                        [self] { if (self) self->SkipCountdownTimer(); }});
}

// The routines must be stopped before StartLevelComplete. In the other order the freshly started
// LevelComplete would be stopped too, and the level would end without a result.
void Orin_GameController::SkipCountdownTimer() {
    SetActive(CountdownForRewardedInterAd, false);
    StopAllCoroutines();
    StartLevelComplete();
}

void Orin_GameController::RewardedInterCompleted() {
    rewardArrived_ = true;
    // GiveRewards applies this factor to the level's reward only, not to the coins collected on
    // the track. It has to be set before StartLevelComplete runs.
    rewardMultiplayier = 2;
    // With the popup shown, completion waits for CloseSuccessPanel.
    if (rewardedInterSuccessPopUp) rewardedInterSuccessPopUp->SetActive(true);
    else StartLevelComplete();  // without the popup nothing else would lead on
}

void Orin_GameController::CloseSuccessPanel() {
    SetActive(rewardedInterSuccessPopUp, false);
    StartLevelComplete();
}

void Orin_GameController::RewardedInterSkipped() {
    rewardMultiplayier = 1;
    StartLevelComplete();
}

// ---------------------------------------------------------------------------------------------
// 11. Completion

void Orin_GameController::StartLevelComplete() {
    if (completionStarted_) return;  // the reward is paid once, however the offer ended
    // Stays set until ChooseNextCharacter clears it, so the next driver's result in the same scene
    // can be paid.
    completionStarted_ = true;
    StartCoroutine(LevelComplete(), "LevelComplete");
}

// The multiplier, stars and collected coins must be final by now, since the cases below pay from
// them. The modes differ in what they unlock, which panel opens and which level's GiveReward flag
// counts.
Routine Orin_GameController::LevelComplete() {
    Prefs::SetInt("IsLevelCompleteADShown", 1);
    // Has to be decided before GiveRewards, which changes the panel's title when the mode is
    // complete.
    if (currentLevel == currentModePlaybleLevel) isModeComplete = true;
    auto& gm = GameManager::Instance();
    auto& save = SaveData::Instance();
    GameMode mode = Mode();
    const Level_Data* level = CurrentLevelData();
    const Level_Data* career = CurrentCareerLevelData();
    switch (mode) {
        case GameMode::FREE:
            gm.freeModeCount = 0;
            SetActive(Game_Elements.freeMode_LevelComplete, true);
            if (career && career->GiveReward) GiveRewards();
            break;
        case GameMode::CAREER:
            UpdateLevel();
            // With no further character to drive, the button would lead nowhere, so it is hidden.
            if (!characterSelection || !characterSelection->HasCharactersLeft())
                SetActive(Game_Elements.careerMode_NextCharacterBtn, false);
            SetActive(Game_Elements.careerMode_LevelComplete, true);
            if (career && career->GiveReward) GiveRewards();
            break;
        case GameMode::GT_STUNTS:
        case GameMode::MOUNTAIN_CLIMB:
            UpdateLevel();
            SetActive(mode == GameMode::GT_STUNTS ? Game_Elements.gtStuntsMode_LevelComplete
                                                  : Game_Elements.mountainClimbMode_LevelComplete,
                      true);
            if (level && level->GiveReward) GiveRewards();
            break;
        case GameMode::TIME_TRIAL: {
            // The max keeps level 0 from turning into a huge unsigned index. The check below then
            // skips that level, and one beyond the saved list.
            size_t i = static_cast<size_t>(std::max(0, currentLevel - 1));
            if (currentLevel >= 1 && i < save.careerLevelBestTime.size()) {
                float& best = save.careerLevelBestTime[i];
                // Zero or less means no time is stored yet, so the first result counts. After that
                // only a shorter time replaces it: 80 gives way to 75.5, but not to 82.
                if (best <= 0 || best > levelElapsedTime) best = levelElapsedTime;
            }
            SetActive(Game_Elements.timeTrialMode_LevelComplete, true);
            if (career && career->GiveReward) GiveRewards();
            break;
        }
        case GameMode::MULTIPLAYER: {
            // The race time comes from the car's own statistics, because Update advances the
            // controller's levelElapsedTime only in a time trial.
            VehicleStats* stats = player ? player->GetComponent<VehicleStats>() : nullptr;
            float t = stats ? stats->levelElapsedTime : 0.0f;
            size_t i = static_cast<size_t>(std::max(0, currentLevel - 1));
            if (currentLevel >= 1 && i < save.multiplayerLevelBestTime.size()) {
                float& best = save.multiplayerLevelBestTime[i];
                if (best <= 0 || best > t) best = t;
            }
            SetActive(Game_Elements.multiplayerLevelComplete, true);
            // Must be set before GiveRewards, as BaseReward pays the race reward only for rank 1.
            // A car without statistics gets rank 0 and so counts as not having won.
            playerRank = stats ? stats->rank : 0;
            GameObject* panel = Game_Elements.multiplayerLevelComplete.get();
            GameObject* next = Helper::FindChildByName(panel, "NextBtn");
            GameObject* retry = Helper::FindChildByName(panel, "RetryBtn");
            if (playerRank == 1 && level && level->GiveReward) {
                UpdateLevel();
                GiveRewards();
                if (next) next->SetActive(true);
                if (retry) retry->SetActive(true);
            } else {
                // For a lower place the base reward is 0, but the call still banks the collected
                // coins and fills in the panel. The next level stays closed and only a retry is
                // offered.
                GiveRewards();
                if (retry) retry->SetActive(true);
                if (next) next->SetActive(false);
            }
            // The table is refreshed twice a second because the other cars' ranks and times may
            // still change after the player has finished.
            if (!IsInvoking("UpdateRaceResults")) InvokeRepeating("UpdateRaceResults", [this] { UpdateRaceResults(); }, 0.0f, 0.5f);
            break;
        }
        default:
            break;
    }
    SendCompletionEvents();
    // Raised before the wait, so that a scene change or the end of the controller during that
    // second can write the progress itself.
    progressUnsaved_ = true;
    co_await Wait::RealSeconds(1.0);
    SavePendingProgress();
}

// Called after the delay, on a scene change and on destruction. The first of these clears the
// flag, so one result is written once.
void Orin_GameController::SavePendingProgress() {
    if (!progressUnsaved_) return;
    progressUnsaved_ = false;
    Orin_SaveLoad::SaveProgress();
}

// Here the level number is part of the event name, unlike in the start and failure events.
// TIME_TRIAL does send a completion event, and FREE sends two.
void Orin_GameController::SendCompletionEvents() {
    std::string n = std::to_string(currentLevel);
    switch (Mode()) {
        case GameMode::CAREER: FirebaseAnalytics::Event("career_level_complete_" + n, "career_level_complete_" + n, "completed"); break;
        case GameMode::GT_STUNTS:
            FirebaseAnalytics::Event("gt_stunts_level_complete_" + n, "gt_stunts_level_complete_" + n, "completed");
            break;
        case GameMode::MOUNTAIN_CLIMB:
            FirebaseAnalytics::Event("mountain_climb_level_complete_" + n, "mountain_climb_level_complete_" + n, "completed");
            break;
        case GameMode::TIME_TRIAL: FirebaseAnalytics::Event("timed_level_complete_" + n, "timed_level_complete_" + n, "completed"); break;
        case GameMode::MULTIPLAYER:
            FirebaseAnalytics::Event("multiplayer_level_complete_" + n, "multiplayer_level_complete_" + n, "completed");
            break;
        case GameMode::FREE:
            FirebaseAnalytics::Event("free_level_complete", "free_level_complete", "");
            FirebaseAnalytics::Event("milestone_complete_" + n, "milestone_complete_" + n, "completed");
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// 12. Paying the reward

int Orin_GameController::BaseReward() {
    // Gives the reward before the multiplier. With coinsReward 200 and 2 stars, a career level
    // gives 400, while GT_STUNTS gives 200 whatever the stars. FREE gives a flat 100 a star, and a
    // race pays first place only.
    const Level_Data* level = CurrentLevelData();
    const Level_Data* career = CurrentCareerLevelData();
    switch (Mode()) {
        case GameMode::FREE: return starsCatched * 100;
        case GameMode::CAREER:
        case GameMode::TIME_TRIAL: return career ? career->coinsReward * starsCatched : 0;
        case GameMode::GT_STUNTS:
        case GameMode::MOUNTAIN_CLIMB: return level ? level->coinsReward : 0;
        case GameMode::MULTIPLAYER: return (level && playerRank == 1) ? level->coinsReward : 0;
        default: return 0;
    }
}

void Orin_GameController::GiveRewards() {
    auto& save = SaveData::Instance();
    int c = save.Coins;
    // Taken before starsCatched is changed below, so the fixed 3 of a race and the cap of 3 affect
    // the stars shown, not the payment.
    int r = BaseReward();
    GameMode mode = Mode();
    GameObject* panel = ResultPanel(mode);
    if (mode == GameMode::MULTIPLAYER) starsCatched = 3;
    if (isModeComplete)
        if (Text* title = ChildText(panel, "title")) title->text = "Mode Complete";
    RenderSettings::fog = false;
    if (panel)
        if (auto* stars = panel->GetComponentInChildren<StarEffect>(true)) {
            starsCatched = std::min(starsCatched, 3);
            stars->Play(starsCatched);
        }
    // With 1000 saved, a reward of 400, multiplier 2 and 50 collected, the total is 1000 + 800 +
    // 50 = 1850. The cast makes the product 64 bits wide, so doubling a large reward cannot
    // overflow int before the saturating add takes it.
    int total = std::max(0, SaturatingAdd(c, SaturatingAdd(static_cast<long long>(r) * rewardMultiplayier, collectedCoins)));
    CountUp(panel, "CollectedCoinsValue", 1, collectedCoins);
    // Shows the reward before the multiplier; the doubling is visible only in the total.
    CountUp(panel, "RewardValue", 1, r);
    CountUp(panel, "TotalCoinsValue", c, total);
    if (Text* best = ChildText(panel, "LevelBestTimeValue")) best->text = ResultTimeText(levelElapsedTime);
    // The exact figure the panel counts up to is stored, so the two cannot differ. This changes
    // memory only; LevelComplete sees to the write.
    save.Coins = total;
}

// ---------------------------------------------------------------------------------------------
// 13. Unlocking, 14. results table

void Orin_GameController::UpdateLevel() {
    // The counter moves only when the level played equals it: at 5, finishing level 5 gives 6,
    // while replaying level 3 changes nothing. That also makes the second call from NextLevel
    // harmless, since 5 no longer matches 6. FREE and TIME_TRIAL unlock nothing.
    auto& save = SaveData::Instance();
    int* counter = nullptr;
    switch (Mode()) {
        case GameMode::CAREER: counter = &save.CareerModeLevel; break;
        case GameMode::GT_STUNTS: counter = &save.GtStuntsModeLevel; break;
        case GameMode::MOUNTAIN_CLIMB: counter = &save.MountainClimbModeLevel; break;
        case GameMode::MULTIPLAYER: counter = &save.MultiplayerModeLevel; break;
        default: return;
    }
    if (currentLevel == *counter) *counter = SaturatingAdd(*counter, 1);
}

void Orin_GameController::UpdateRaceResults() {
    RankManager* ranks = RankManager::Instance();
    if (!ranks) return;
    GameObject* panel = Game_Elements.multiplayerLevelComplete.get();
    auto racers = ranks->GetRacerVehicles();
    for (VehicleStats* racer : racers) {
        // Rows are found by rank, so rank 2 fills "ResultRow_2" and the order of the racers list
        // does not matter. A rank without a row is left out.
        GameObject* row = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(racer->rank));
        if (!row) continue;
        row->SetActive(true);
        // The player's row carries the player's name (the car's name is the car's, not theirs).
        bool mine = player && racer->gameObject() == player.get();
        if (Text* t = ChildText(row, "PositionText")) t->text = std::to_string(racer->rank);
        if (Text* t = ChildText(row, "NameText")) t->text = mine ? PlayerRowName() : racer->racerName;
        if (Text* t = ChildText(row, "TimeText")) t->text = ResultTimeText(racer->levelElapsedTime);
    }
    // A race of fewer cars than the table has rows shows no empty places.
    for (int rank = static_cast<int>(racers.size()) + 1;; ++rank) {
        // With 3 racers the hiding starts at row 4 and ends at the first number that has no row.
        // Row numbers therefore have to run without a gap, or the rows after it would stay
        // visible.
        GameObject* row = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(rank));
        if (!row) break;
        row->SetActive(false);
    }
}

std::string Orin_GameController::PlayerRowName() {
    const std::string& name = SaveData::Instance().playerName;
    return name.empty() ? std::string("You") : name;
}

// The half-second refresh of the table goes on until this is called or the timed calls are
// cancelled as a whole.
void Orin_GameController::stopUpdateRaceResult() {
    if (IsInvoking("UpdateRaceResults")) CancelInvoke("UpdateRaceResults");
}

// ---------------------------------------------------------------------------------------------
// 15. Leaving the level

void Orin_GameController::ShowLoadingScreen() { SetActive(Game_Elements.LoadingScreen, true); }

void Orin_GameController::ChangeScene(const std::string& name) {
    // A request made during a change is dropped, not queued. The handle is tested as well as the
    // routine, since it stays set after the load has been handed over.
    if (IsRoutineRunning("loadScene") || async) return;  // one scene change at a time
    SavePendingProgress();  // the result's coins and unlocks are on disk before the level goes
    StartCoroutine(LoadSceneRoutine(name), "loadScene");
}

// The name is taken by value because the routine outlives the call. Passing the member's address
// lets Update show the progress, so this controller has to live as long as the routine writes to
// it.
Routine Orin_GameController::LoadSceneRoutine(std::string name) {
    co_await LoadingScreen::ChangeSceneRoutine(name, &async);
}

void Orin_GameController::NextLevel() {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    UpdateLevel();
    // An interstitial is asked for after level 1 and after each even level, so after 1, 2, 4 and 6
    // but not after 3 or 5, and not in free mode.
    if ((currentLevel == 1 || currentLevel % 2 == 0) && Mode() != GameMode::FREE)
        Orin_AdsManager::ShowInterstitial(AD_Placeholders::NextBtn, "NextLevel", nullptr, true);
    if (currentLevel == currentModePlaybleLevel) {
        ShowLoadingScreen();
        ChangeScene(SceneName(PreviousScene));
    } else {
        auto& gm = GameManager::Instance();
        // GameManager outlives the scene, so raising its number and reloading the same scene is
        // enough: Init of the new controller reads it. After the last level there is no next
        // number, hence the way back above.
        gm.CurrentLevel += 1;
        // SpawnPlayer reads this in the reloaded scene and picks a random car.
        if (Mode() == GameMode::FREE) gm.randomizeVehicleInFreeMode = true;
        ShowLoadingScreen();
        ChangeScene(SceneManager::ActiveSceneName());
    }
}

// CurrentLevel is left unchanged, so reloading the active scene starts the same level again.
void Orin_GameController::RetryLevel() {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ReplayBtn, "Retry - Level : " + std::to_string(currentLevel),
                                      nullptr, true);
    ShowLoadingScreen();
    ChangeScene(SceneManager::ActiveSceneName());
}

void Orin_GameController::MainMenu() {
    Orin_AdsManager::HideAdaptiveBanner();
    Orin_AdsManager::HideBanner();
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::HomeBtn, "Home", nullptr, true);
    ShowLoadingScreen();
    ChangeScene(SceneName(PreviousScene));
}

void Orin_GameController::ChooseNextCharacter() {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ReplayBtn, "ChooseNextCharacter", nullptr, true);
    Ref<Orin_GameController> self(this);
    // The scene is not reloaded for the next driver, so the callback resets by hand what a fresh
    // start would bring. It runs during the fade and tests the controller first, which may have
    // gone by then.
    ScreenFades::FadeInOut(this, 2.0f, 0.0f, [self] {
        if (!self) return;
        self->SetAudio(true);
        // Stops voice lines and sounds that are still waiting out their delay, so they do not play
        // over the next driver's start.
        self->StopCoroutine("PlayAudioClip");
        // The clock waits for the next driver's "GO!".
        self->StopLevelClock();
        // While a status is set, OnPlayerGo ignores "GO!" and the next driver would have no
        // running clock.
        GameManager::Instance().GameStatus.clear();
        SetActive(self->Game_Elements.careerMode_LevelComplete, false);
        if (self->characterSelection) self->characterSelection->ChooseNextCharacter();
        // A doubled reward must not carry over to the next driver.
        self->rewardMultiplayier = 1;
        self->completionStarted_ = false;
    });
}

// ---------------------------------------------------------------------------------------------
// 16. Pause, 17. vehicle reset, scene controls

// The level's sounds (music, engines, nitro, effects) hold with the game; sources that ignore
// the listener's pause (the pause menu's own clicks) still play.
void Orin_GameController::PauseGame() {
    // Waits counted in real seconds, such as the delayed write of the progress, still run out
    // during the pause.
    Time::SetTimeScale(0);
    AudioListener::pause = true;
}

void Orin_GameController::ResumeGame() {
    Time::SetTimeScale(1);
    AudioListener::pause = false;
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResumeBtn, "Resume : " + std::to_string(currentLevel), nullptr,
                                      true);
}

void Orin_GameController::OnStarCatched() { ++starsCatched; }

// The new total is worked out first, so the display can count from the old figure to the new one.
// These coins reach the save only when the level ends.
void Orin_GameController::OnCoinPicked(int coinsToAdd) {
    int total = SaturatingAdd(collectedCoins, coinsToAdd);
    if (Game_Elements.coinsText) Game_Elements.coinsText->StartCounting(collectedCoins, total);
    collectedCoins = total;
}

void Orin_GameController::ResetPlayerCar() {
    Orin_AdsManager::ShowInterstitial(AD_Placeholders::ResetBtn, "ResetPlayerCar Btn", nullptr, true);
    // A reset asked for at a time scale of 0 also sets the game moving again.
    Time::SetTimeScale(1);
    if (drivingCamera)
        if (auto* cam = drivingCamera->GetComponent<CarCamera>()) cam->PivotSwitch(Vec3::Zero(), Quat::Identity(), 1.0f);
    // The last spawn point passed on wins over the level's start, so the player does not lose the
    // way already driven.
    if (lastSpawnPoint) {
        RepositionPlayer();
        return;
    }
    if (!player) return;
    Pose at = SpawnPose();
    // The motion is cleared before the move; otherwise the car would arrive at the start still
    // carrying its old speed and spin.
    if (auto* rb = player->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vec3::Zero());
        rb->SetAngularVelocity(Vec3::Zero());
    }
    player->transform().SetPositionAndRotation(at.position, at.rotation);
    // The camera is set to follow again and then snapped, so the view goes to the car's new place
    // together with it.
    if (CarCamera* cam = VehicleKit::activePlayerCamera()) {
        cam->ResumeFollowing();
        cam->Snap();
    }
}

// Does nothing without a car. It can be called directly as well as from ResetPlayerCar, so it
// tests the spawn point itself.
void Orin_GameController::RepositionPlayer() {
    Log::Info("in RepositionPlayer => CP = " + std::to_string(GameManager::Instance().CurrentPlayer));
    if (!player) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->SetVelocity(Vec3::Zero());
    if (lastSpawnPoint) {
        player->transform().SetPositionAndRotation(lastSpawnPoint->transform().position(),
                                                   lastSpawnPoint->transform().rotation());
    } else {
        // No checkpoint passed in this scene: back to the level's start.
        Pose at = SpawnPose();
        player->transform().SetPositionAndRotation(at.position, at.rotation);
    }
    if (CarCamera* cam = VehicleKit::activePlayerCamera()) {
        cam->ResumeFollowing();
        cam->Snap();
    }
}

// Besides the banner this switches the UI's event system back on, undoing HideBanner. The two
// belong together: after HideBanner alone the UI gets no input. Methods that call the ads manager
// directly leave the event system as it is.
void Orin_GameController::ShowBanner() {
    Orin_AdsManager::ShowBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(true);
}

void Orin_GameController::HideBanner() {
    Orin_AdsManager::HideBanner();
    if (currentEventSystem) currentEventSystem->SetEnabled(false);
}

void Orin_GameController::OpenURL(const std::string& url) { Application::OpenURL(url); }

}  // namespace orin
