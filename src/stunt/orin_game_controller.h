#pragma once
// The stunt level controller: runs one stunt level from the moment its scene opens until the
// next scene loads. It prepares the level (panels, layout, the player's car, the start
// countdown), runs the level timer or the time-trial clock, hears "objective done" and "level
// lost" from the game-wide state, plays the end of the level (sounds, the double-reward offer,
// the result or failure panel, rewards, best times, unlocks, saving) and leaves it (next, retry,
// home) with the interstitial placements and analytics events of the stunt modes. One lives in
// each stunt scene, on the object tagged "GameController".
//
// Modes: FREE, CAREER and TIME_TRIAL play `careerLevels`; GT_STUNTS, MOUNTAIN_CLIMB and
// MULTIPLAYER their own lists. CAREER's character and car choice plugs in through
// `characterSelection` (see career_choice.h) and hands the chosen car over with
// OnCareerCarChosen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/stunt_level_controller.h"
#include "platform/engine/object.h"
#include "stunt/level_table.h"

namespace orin {

class AsyncOperation;
class CareerCharacterChoice;
class DelayedCounter;
class EventSystem;
class GameManager;
class Image;
class RaceStartCountDown;
class Text;

struct GameOver {
    std::string Reason;
};

// The level's panels and HUD parts.
struct Game_Dialogues {
    Ref<GameObject> hud;
    Ref<GameObject> overViewEndBtn;
    Ref<GameObject> multiplayerOpponentScreen;
    Ref<GameObject> multiplayerLevelComplete;  // children "NextBtn", "RetryBtn", "ResultRow_1", ...
    Ref<GameObject> timeTrialMode_LevelComplete;
    Ref<GameObject> freeMode_LevelComplete;
    Ref<GameObject> careerMode_LevelComplete;
    Ref<GameObject> careerMode_NextCharacterBtn;
    Ref<GameObject> gtStuntsMode_LevelComplete;
    Ref<GameObject> mountainClimbMode_LevelComplete;
    Ref<GameObject> FinalComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> ReasonObject;
    Ref<Text> GameOverText;
    Ref<GameObject> GameExit, PauseMenu, HelpScreen;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;
    Ref<GameObject> freeModeRewardIndicator;
    Ref<GameObject> pickedCoins;
    Ref<DelayedCounter> coinsText;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> dummyLoading;
    Ref<Image> FillBar;
    Ref<Text> pecentageText;
    Ref<Text> tipTextOnLoading;
    std::vector<std::string> tips;
    Ref<GameObject> adLoadingPanel;
    Ref<Image> adLoadingFillbar;
};

// Sounds and music (sound names; music loops are scene objects).
struct SFX_Objects {
    std::string sfxMixerGroup = "SFX";
    std::string voiceOverMixerGroup = "VoiceOver";
    std::vector<std::string> LevelStartVoiceOverSFX;
    std::vector<Ref<GameObject>> BGMusicLoops;
    std::string LevelCompleteSFX;
    std::vector<std::string> LevelCompleteVoiceOvers;
    std::string LevelFailedSFX;
    std::vector<std::string> LevelFailedVoiceOvers;
    Ref<GameObject> CountDown;  // the ticking object shown while time runs out
};

class Orin_GameController : public StuntLevelController {
public:
    // ---- scene data ----
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::LevelSelection;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    Ref<GameObject> drivingCamera;
    Ref<GameObject> countDownCamera;
    Ref<GameObject> rampOverviewCamera;
    Ref<CareerCharacterChoice> characterSelection;
    Ref<RaceStartCountDown> raceStartCountDown;
    std::vector<std::string> allPlayers;  // vehicle templates by GameManager.CurrentPlayer
    int careerPlayableLevels = 6, gtStuntsPlayableLevels = 10, mountainClimbPlayableLevels = 10,
        multiplayerPlayableLevels = 10;
    std::vector<Level_Data> careerLevels, gtStuntsLevels, mountainClimbLevels, multiplayerLevels;
    bool ReasonBased = true;
    std::vector<GameOver> States;
    float GameWinDelay = 2.0f;
    float GameLooseDelay = 2.0f;
    bool isTimerEnabled = true;
    bool isdebug = true;
    int StartLevel = 1;
    int startPlayer = 0;
    GameMode currentMode = GameMode::GT_STUNTS;
    Ref<GameObject> HUD;
    Ref<GameObject> CountdownForRewardedInterAd;
    Ref<Text> CountdownText;
    Ref<GameObject> rewardedInterSuccessPopUp;
    // Called with the level's root once the layout placement has placed every piece (the scene
    // sets up the level's track devices here).
    std::function<void(GameObject* levelRoot)> onLayoutPlaced;

    // ---- runtime ----
    Ref<GameObject> AudioSource_Parent;
    Ref<GameObject> FX_AudioSource;
    int minutes = 0, seconds = 0;
    std::string time;
    int currentLevel = 1;
    int currentModePlaybleLevel = 0;
    int FinishCount = 0;
    int ObjectivesLeft = 0;
    float LevelTime = 0;
    int starsCatched = 0;
    float levelElapsedTime = 0;
    Ref<GameObject> player;
    int collectedCoins = 0;
    std::shared_ptr<AsyncOperation> async;
    GameManager* gameManager = nullptr;
    bool isLoadingTipShown = false;
    bool isModeComplete = false;
    int playerRank = 0;
    int rewardMultiplayier = 1;
    Ref<EventSystem> currentEventSystem;

    // The last respawn point (checkpoints and the career car choice write it). Belongs to the
    // class and outlives the scene; a point whose object is gone counts as absent.
    static Ref<GameObject> lastSpawnPoint;

    int StarsCatched() const { return starsCatched; }
    void SetStarsCatched(int n) { starsCatched = n; }
    float ElapsedTime() const { return levelElapsedTime; }

    // ---- operations ----
    void OnLevelCheck(int reasonIndex) override;
    void OnStarCatched();
    void OnCoinPicked(int coinsToAdd);
    void ResetPlayerCar();
    void RepositionPlayer();
    void ChooseNextCharacter();
    void NextLevel();
    void RetryLevel();
    void MainMenu();
    void PauseGame();
    void ResumeGame();
    void EndOverViewCutscene();
    void ShowInstruction();
    void StartCountdownPanel();
    void SkipCountdownTimer();
    void RewardedInterCompleted();
    void CloseSuccessPanel();
    void RewardedInterSkipped();
    void stopUpdateRaceResult();
    void ShowBanner();
    void HideBanner();
    void OpenURL(const std::string& url);

    // CAREER: the character and car choice hands the entered car over (sets `player` and the
    // respawn point, clears the run's stars and coins). The choice starts the countdown itself.
    void OnCareerCarChosen(GameObject* car, GameObject* spawnPoint);
    // "GO!": the start countdown has just handed the car to the player. The level's clocks start
    // here, never while the player cannot drive (overview, driver choice, countdown). Each career
    // driver gets the level's whole time afresh at their own "GO!".
    void OnPlayerGo();
    // The level timer (or the time-trial clock) is counting.
    bool LevelClockRunning() const { return clockRunning_; }

    // ---- helpers shared with the result screens and tests ----
    // The list a mode plays (FREE, CAREER and TIME_TRIAL share the career list).
    std::vector<Level_Data>& LevelsForMode(GameMode mode);
    // Level `currentLevel` of the current mode's list, or null when outside it.
    const Level_Data* CurrentLevelData();
    const Level_Data* CurrentCareerLevelData();
    // Base reward of the current level for the current mode (before doubling).
    int BaseReward();
    // The name the player's own row of the race results shows.
    static std::string PlayerRowName();
    // "mm:ss" for the level timer.
    static std::string TimerText(float secondsLeft);
    // "mm : ss" with whole hours dropped (result panels).
    static std::string ResultTimeText(float seconds);
    GameMode Mode() const;
    // The spawn pose of the current level.
    Pose SpawnPose();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { SavePendingProgress(); }

private:
    Routine SceneStart();
    void Init();
    Routine LevelActivation();
    Routine SpwanLevel(LevelDataScriptable layout);
    void SpawnPlayer();
    void LevelSpecificDecisions();
    void GameTimer();
    void ActivateFinishPoint();
    void SetGameOverReason(int i);
    void SetAudio(bool on);
    Routine PlayAudioClip(std::string clip, float delay, float volume);
    Routine OnLevelStatus(bool won);
    void OfferStep();
    void FailureStep();
    Routine RewardCountdown();
    void StartLevelComplete();
    Routine LevelComplete();
    void GiveRewards();
    void UpdateLevel();
    void UpdateRaceResults();
    void SendCompletionEvents();
    void SendFailureEvent();
    void SendStartEvent();
    void ChangeScene(const std::string& name);
    Routine LoadSceneRoutine(std::string name);
    void ShowLoadingScreen();
    GameObject* ResultPanel(GameMode mode) const;
    GameObject* FindSceneObject(const std::string& name) const;
    void CountUp(GameObject* panel, const std::string& child, int from, int to);

    void StopLevelClock();
    bool clockRunning_ = false;
    bool timerWanted_ = false;  // the timer decision: this level runs the countdown timer
    bool rewardArrived_ = false;
    bool completionStarted_ = false;
    // The result's rewards are written a second after the panel opens, or at once on leaving.
    bool progressUnsaved_ = false;
    void SavePendingProgress();
    // The multiplayer level scene being added (kept here, not in the routine's frame).
    std::shared_ptr<AsyncOperation> levelSceneLoad_;
};

}  // namespace orin
