#pragma once
// The racing scene's level controller: activates the chosen track, hands the chosen car to the
// race manager and starts the race set-up, runs the optional level timer, plays the end-of-race
// sounds, raises and saves racing progress and logs the racing events. Also the scene's small
// racing components: the steering-assist zone, the AI steering value and the marker of the
// cinematic camera positions.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class EventSystem;
class GameObject;
class RaceManager;
class RaceUI;
class Text;

struct GamePlay_Sounds {
    Ref<AudioSource> bgMusic, defaultBtnSFX, winSFX, loseSFX, gameCompleteSFX, countDownSFX, checkPointSFX, indicatorSFX,
        collideSFX;
};

struct Gameplay_UI {
    Ref<GameObject> mirrorView, raceCanvas, LapsBox;
    Ref<Text> gameLevel, levelTime, totalCoins;
};

struct Gameplay_Level_Props {
    Ref<GameObject> gameLevel;
    Ref<GameObject> spawnPoint;
    int winReward = 0;
    int loseReward = 0;
    bool isTimeBased = false;
    int timeInSeconds = 0;
    int timeReward = 0;
};

struct Gameplay_PlayerProps {
    std::string player;  // template of the car
};

class RacingGameController : public Component {
public:
    static RacingGameController* instance;

    GamePlay_Sounds soundProps;
    Gameplay_UI gameplay_UI;
    std::vector<Gameplay_PlayerProps> playerProps;
    std::vector<Gameplay_Level_Props> gameplay_Level_Props;
    bool isDebug = false;
    int playLevel = 1;
    int currentPlayer = 1;
    int totalLaps = 3, totalRacers = 4;
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::MyGamePlay;
    float GameWinDelay = 1.0f;
    float GameLooseDelay = 1.0f;
    int totalMinutes = 0, totalSeconds = 0;
    std::string levelTime, _Minutes, _Seconds;
    std::string _Zero = "0";
    std::string _Colon = " : ";
    bool timerPaused = false;
    int currentLevel = 0;
    int totalReward = 0;
    Ref<RaceManager> raceManager;
    Ref<RaceUI> raceUI;
    EventSystem* currentEventSystem = nullptr;
    std::string moreGamesUrl, rateUsUrl;  // store pages (settings)

    void SetInitialProps();
    void SetTime();
    void TimeManager();
    void StartPlaying();
    void LevelComplete();
    void LevelFailed();
    void CalculateRewardAmount();
    void DoubleYourReward();
    void ShowAds(int id);
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void LoadScene(const std::string& levelName);
    void SelectControls();
    void RequestRewardedInterstitial();
    void MirrorView();
    void ShowBanner();
    void HideBanner();
    void MoreFunBtn();
    void RateUs();
    bool completed() const { return completed_; }
    bool failed() const { return failed_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LevelTimer();
    Routine CompleteRoutine();
    Routine FailRoutine();
    Routine LoadSceneRoutine(std::string levelName);
    std::string LevelNumberText() const { return std::to_string(currentLevel + 1); }
    bool completed_ = false, failed_ = false;
};

// Gives a car entering its trigger (a body tagged `tagToCompare`) the zone's steering help.
class SteeringAssistZone : public Component {
public:
    std::string tagToCompare = "Player";
    float steeringHelperLinearStrength = 0.5f;
    float steeringHelperAngularStrength = 1.0f;
    void OnTriggerEnter(Collider& other) override;
};

class AISteeringAdjuster : public Component {
public:
    float steerValue = 0;
};

// Marks the object whose children are the cinematic camera's positions.
class CinematicCameraPositionsContainer : public Component {};

}  // namespace orin
