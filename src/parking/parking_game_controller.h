#pragma once
// The parking level controller ("MyParkingMode"): builds the chosen level and the player's car,
// flies the camera from the bay to the car, hands the car over through the gear selector, and
// runs the end of the level: the reward, progress and the reward-doubling offer when parked, the
// lose reward and the failure panel when the hits run out. The bay and the hit counting are the
// car's ParkingDetectionScript.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class CameraBrain;
class CarController;
class EventSystem;
class GameObject;
class RectTransform;
class Text;
class Transform;
class GameManager;

struct Parking_Sounds {
    Ref<AudioSource> bgMusic, defaultBtnSFX, winSFX, loseSFX;
    Ref<AudioSource> carIndicatorSFX;   // hitting a parked car
    Ref<AudioSource> collideSFX;        // hitting an obstacle
    Ref<AudioSource> parkingImpactSFX;  // parked
    Ref<AudioSource> gearShifSFX;       // every gear change
};

struct Parking_UI {
    Ref<GameObject> raceCanvas, completeNextBtn;
    Ref<GameObject> parkingFillBar;  // carries the progress image; its parent is the bar's box
    Ref<GameObject> FadeScreen, GearBox, LevelPausePanel, LevelCompletePanel, LevelFailPanel, LoadingPanel;
    Ref<Text> gameLevel, completePanelTitle, levelRewardCoins, completetotalCoins, failtotalCoins, hitCounter;
    Ref<RectTransform> mobileControlPanels;
};

struct Parking_Level_Props {
    Ref<GameObject> gameLevel;   // its first child is the bay's virtual camera
    Ref<GameObject> spawnPoint;  // where the car starts
    int winReward = 200;
    int loseReward = 20;
};

struct Parking_PlayerProps {
    std::string players;  // template of the car
};

class ParkingGameController : public Component {
public:
    static ParkingGameController* instance;

    Parking_Sounds soundProps;
    Parking_UI parking_UI;
    std::vector<Parking_Level_Props> parking_Level_Props;
    std::vector<Parking_PlayerProps> playerProps;
    std::string Environment;  // template of the surroundings (placed at its own place)
    Ref<GameObject> mobileDrag;
    Ref<GameObject> drivingCam;
    int totalhits = 3;
    bool levelFailedFlag = false;
    Ref<GameObject> player;
    Ref<CarController> carController;
    Ref<GameObject> vCamFinish, vCamStart;
    Ref<CameraBrain> brain;
    bool isDebug = false;
    int playLevel = 1;
    int currentPlayer = 1;
    Scenes PreviousScene = Scenes::LevelSelection;
    Scenes NextScene = Scenes::MyParkingMode;
    float GameWinDelay = 1.0f;
    float GameLooseDelay = 1.0f;
    bool timerPaused = false;
    int currentLevel = 0;
    int totalReward = 0;
    Ref<EventSystem> currentEventSystem;
    GameManager* gameManager = nullptr;
    Ref<GameObject> CountdownForRewardedInterAd;
    Ref<GameObject> rewardedInterSuccessPopUp;
    Ref<Text> CountdownText;
    float countDownTimerDelay = 1.0f;
    int rewardMultiplayier = 1;

    // Told about game moments the scene's presentation reacts to (a hit shakes the camera).
    std::function<void(const std::string& tag)> onHit;
    std::function<void()> onFlightEnded;
    // Told once the player's car stands at the spawn point (the scene dresses it, the
    // autopilot takes it).
    std::function<void(GameObject* car)> onPlayerSpawned;

    // Whether the flight is over and the car is handed over (the gear selector is shown).
    bool flightEnded() const { return flightEnded_; }
    bool completionStarted() const { return completionStarted_; }

    void SetInitialProps();
    void LevelComplete();
    void StartCountdownPanel();
    void SkipCountdownTimer();
    void RewardedInterReward();
    void RewardedInterSkipped();
    void CloseSuccessPanel();
    void CompleteImplementation();
    void LevelFailed();
    void PauseGame();
    // The player switched away while driving: the level waits under its pause panel.
    void OnApplicationFocus(bool focused) override;
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void LoadScene(const std::string& levelName);
    void DoubleYourReward();
    void SelectControls();
    void RequestRewardedInterstitial();
    void ShowBanner();
    void HideBanner();
    void OnEnableCongratzPanel();
    void OnDisableCongratzPanel() {}
    void ShowAD() {}
    void MoreFunBtn();
    void RateUs();
    void OnHit(const std::string& tag);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartRoutine();
    Routine CameraFlight();
    Routine LevelCompleteAction();
    Routine countdownStart();
    Routine CompleteRoutine();
    Routine FailRoutine();
    Routine LoadSceneRoutine(std::string levelName);
    Routine EnableCollisionPanel();
    void SpawnPlayer();
    const Parking_Level_Props* Level() const;
    int LevelNumber() const { return currentLevel + 1; }
    bool IsLastLevel() const;

    bool flightEnded_ = false;
    bool completionStarted_ = false;
    bool resultsShown_ = false;
    bool rewardArrived_ = false;
    bool sceneLoading_ = false;
    std::shared_ptr<class AsyncOperation> async_;
};

}  // namespace orin
