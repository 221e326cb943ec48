#pragma once
// The endless run's controller (scene "EndLess"): a timed run down an endless straight road.
// The car drives itself; the player changes lanes, dodges traffic, picks up coins, bolts,
// magnets and health, and drives through time checkpoints that add to the clock. Every 60 s of
// play both top speeds of the car rise by 20 km/h. A traffic hit costs one of the allowed hits;
// the hit after the last one ends the run, and so does the clock reaching 0. The end screen
// pays coins for distance, checkpoints, bolts, cars destroyed, stunts and coins collected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class EventSystem;
class GameManager;
class GameObject;
class Image;
class PlayerControl;
class PlayerFollowCamera;
class Rigidbody;
class Text;
class TweenAnimation;

enum class GameState : int { PAUSED = 0, PLAYING = 1, END = 2 };

// Why a run ended (shown on the end screen).
enum class RunEndCause : int { None = 0, Crashed = 1, TimeUp = 2 };

class GameplayController : public Component {
public:
    static GameplayController* Instance();

    GameState currentGameState = GameState::PLAYING;
    std::vector<std::string> players;  // car templates, indexed by the game-wide CurrentPlayer
    Ref<GameObject> spawnPoint;        // where the car starts; origin of the distance
    float startGameplayTime = 15;
    float gameplayTimeInSeconds = 0;
    float totalGameplayTime = 0;
    float boosterLifeTime = 0, maxBoosterLifeTime = 0;
    float magnetLifeTime = 0, maxMagnetLifeTime = 0;
    int boltsCollected = 0;
    float totalDistanceCovered = 0;
    float nextCheckpointDistance = 1000;
    Vec3 checkpointSpawnOffset;
    float lastCheckpontPositionZ = 0;
    int allowedHits = 3;
    std::string checkpointTemplate = "EndlessCheckpoint";
    Ref<PlayerFollowCamera> playerCam;
    bool isInStunt = false;
    Ref<GameObject> player;
    Ref<PlayerControl> playerControl;
    Ref<Rigidbody> playerRb;
    int collectedCoins = 0;
    float GameStayTime = 0;
    float PowerupTime = 0;
    int checkPointpassed = 0, desotyCars = 0, boosterCollected = 0, stunts = 0;
    int distanceReward = 0, checkpointReward = 0, BoostersReward = 0, StuntsReward = 0, DestoryReward = 0,
        CoinsReward = 0, totalReward = 0;
    RunEndCause endCause = RunEndCause::None;

    // Screens and HUD (scene objects; any may be missing).
    Ref<GameObject> gamePauseScreen, gameEndScreen, DoubleRewardPanel, loadingScreen, glassbreak;
    Ref<GameObject> powerUpObj;
    Ref<TweenAnimation> powerUpObjAnimator;
    Ref<Text> collectedCoinsText, gameplayTimerText, totalDistanceCoveredText, playerSpeedText, allowedHitsText;
    Ref<Text> endTitleText;  // the end screen's title: a crash or the clock
    Ref<Image> gameplayTimerFillbar, boosterLifeFillbar, magnetLifeFillbar;
    std::vector<Ref<GameObject>> boltsCollectedIndicators;
    std::string levelFailedSfx = "LoseJingle";
    Ref<AudioSource> GamePlaySfx;
    Ref<EventSystem> currentEventSystem;

    // Called after the reward was paid and written (the autopilot presses on from here).
    std::function<void()> onRewardPaid;

    void UpdateCoins(int coins);
    void AddBoosterLifeTime(float t);
    void AddMagnetLifeTime(float t);
    void AddGameplayTime(float t);
    void AddHealthCount(float n);
    void ConsumeHit();
    void UpdateAllowedHitsUI();
    bool IsBoosterActive() const { return boosterLifeTime > 0; }
    bool IsMagnetActive() const { return magnetLifeTime > 0; }
    // The road's height (the spawn point's) and the car's forward speed in km/h.
    float RoadHeight() const;
    float PlayerSpeedKmh() const;
    bool rewardPaid() const { return rewardPaid_; }

    // Screen buttons.
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void ExitGame();
    void doubleReward();
    void RewardOk();
    void ShowBanner();
    void HideBanner();
    // The end screen's double-reward offer: a rewarded ad that, once watched, doubles the reward.
    void OfferDoubleReward();

    // Places the next checkpoint (also when one is driven through).
    void PlaceCheckpoint();
    void OnCheckpointPicked();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnPlayer();
    void RefreshUi();
    void GiveReward();
    void EndRun(RunEndCause cause);
    void MuteScene();
    Routine EndRoutine();
    Routine SaveLater();
    bool rewardPaid_ = false;
    bool doubled_ = false;
    bool ending_ = false;
    size_t checkpointListener_ = 0;
};

}  // namespace orin
