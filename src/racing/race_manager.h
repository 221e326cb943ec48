#pragma once
// One race in "MyGamePlay": takes the race settings, spawns the player's car and the rivals on
// the grid, counts the start down, gives every car control, runs the elimination clock, knocks
// racers out, puts stuck cars back on the track, ends the race when the player finishes, offers
// the reward-doubling ad, pays the reward, opens the next track and shows the results. The kit's
// components talk to it as their RaceHost.
#include <memory>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/racing/race_host.h"

namespace orin {

class GameObject;
class Material;
class RaceCameraManager;
class RaceSoundManager;
class RaceUI;
class RacerStatistics;
class RacingGameController;
class ReplayRecorder;
class Transform;

struct RaceRewards {
    int currency = 0;
    std::string vehicleUnlock;
    std::string trackUnlock;
};

// Turns the game-wide race settings into the race manager's (laps, racers, difficulty, type).
class RacePreferencesLoader : public Component {
public:
    void Load();
};

class RaceManager : public Component, public RaceHost {
public:
    enum class RaceState { StartingGrid = 0, Racing = 1, Paused = 2, Complete = 3, KnockedOut = 4, Replay = 5, Endless = 6, Offroad = 7 };
    enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
    enum class TimerType { CountUp = 0, CountDown = 1 };
    enum class AISpawnType { Randomized = 0, Order = 1 };

    static RaceManager* instance;

    AiDifficulty aiDifficulty = AiDifficulty::Custom;
    RaceType _raceType = RaceType::Circuit;
    RaceState _raceState = RaceState::StartingGrid;
    PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
    AISpawnType _aiSpawnType = AISpawnType::Randomized;
    TimerType timerType = TimerType::CountUp;
    int totalLaps = 3;
    int totalRacers = 4;
    int playerStartRank = 4;
    int countdownFrom = 3;
    int currentCountdownTime = 0;
    float raceDistance = 0;
    float countdownDelay = 3;
    float countdownTimer = 0.18f;
    float initialCheckpointTime = 40;
    float driftTimeLimit = 60;
    float eliminationTime = 40;
    float eliminationCounter = 0;
    float ghostAlpha = 0.3f;
    float goldDriftPoints = 10000, silverDriftPoints = 5000, bronzeDriftPoints = 1000;
    Ref<GameObject> pathContainer;
    Ref<GameObject> spawnpointContainer;
    Ref<GameObject> checkpointContainer;
    Ref<GameObject> timeTrialStartPoint;
    std::string playerCar;  // template of the player's car
    std::string playerPointer, opponentPointer, racerName;  // templates of the markers
    Ref<GameObject> activeGhostCar;
    std::vector<std::string> opponentCars;  // templates of the rivals' cars
    std::vector<Ref<GameObject>> spawnpoints;
    std::vector<RaceRewards> raceRewards;
    std::vector<std::string> opponentNamesList;
    std::string playerName = "You";
    std::shared_ptr<Material> ghostMaterial;
    bool startCountdown = false;
    bool continueAfterFinish = true;
    bool showRacerNames = true;
    bool showRacerPointers = true;
    bool showRaceInfoMessages = true;
    bool forceWrongwayRespawn = false, timeTrialAutoDrive = true, penalties = true, timeLimit = false;
    bool raceStarted = false;
    bool raceCompleted = false;
    bool loadRacePreferences = false;
    bool allowDuplicateRacers = false;
    bool assignAiRacerNames = true;
    bool assignPlayerName = true;
    bool enableGhostVehicle = true;
    bool useGhostMaterial = false;
    bool enableReplay = true;
    bool autoStartReplay = false;
    bool showStartingGrid = false;
    Ref<GameObject> tournamentWinCutscene;
    Ref<RacingGameController> _controller;
    Ref<RaceUI> raceUi;
    Ref<GameObject> player;
    int playerRankOnFinish = 0;
    int rewardMultiplayier = 1;
    // Scene parts the race manager drives.
    Ref<RaceCameraManager> cameraManager;
    Ref<RaceSoundManager> soundManager;
    std::string ghostFile;          // where this track's ghost lap is kept
    Ref<GameObject> markersParent;  // the screen object the name tags go under
    bool autopilot = false;         // the player's car is driven by the computer (--autoplay)

    // Operations.
    void Init();
    void CacheVariables();
    void ConfigureNodes();
    void SpawnRacers();
    void SetRacerPreferences();
    void LoadRacerNames();
    Routine Countdown(float delay);
    void StartRace() override;
    void SetVehiclesControlable(bool isTrue);
    void CalculateEliminationTime();
    void KnockoutRacer(RacerStatistics& racer) override;
    void AllOpponentsEliminated();
    RacerStatistics* GetLastPlace() const;
    void EndRace(int rank);
    void StartCountdownPanel();
    void SkipCountdownTimer();
    void RewardedInterCompleted();
    void RewardedInterSkipped();
    void CloseSuccessPanel();
    void SwitchRaceState(RaceState state);
    void PauseRace() override;
    // The player switched away mid-race: the race waits under the pause panel (no ad for that).
    void OnApplicationFocus(bool focused) override;
    void RespawnRacer(Transform& racer, Transform& node, float ignoreCollisionTime) override;
    void CreateGhostVehicle(GameObject* racer) override;
    void ChangeMaterial(Transform& racer);
    void DisableRacerInput(GameObject* racer) override;
    void AutoStartReplay();
    static void ChangeLayer(Transform& racer, const std::string& layerName);
    std::string FormatTime(float time) const override;
    void EndGame() {}
    GameObject* GetSpawnedPlayer() const { return player.get(); }
    static int SetValue(int val, int otherVal);
    static std::string ReplaceString(std::string stringValue, const std::string& toRemove);
    void ShowTournamentWinCutscene();
    void SetPlayerNitro(float) {}

    // Every racer in the scene (every car with statistics).
    std::vector<RacerStatistics*> Racers() const;
    ReplayRecorder* recorder() const;
    std::vector<Ref<RacerStatistics>> eliminationList;

    // RaceHost.
    const RaceRules& rules() const override;
    bool isRaceStarted() const override { return raceStarted; }
    void RacerFinished(RacerStatistics& racer) override;
    float StoredBestLap() const override;
    void StoreBestLap(float seconds) override;
    void ShowRaceInfo(const std::string& info, float seconds, Color color) override;
    void ShowDriftRaceInfo(const std::string& info, Color color) override;
    int LivePlace(const RacerStatistics& racer) const override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool pausingForFocus_ = false;  // a pause for a lost window focus asks for no ad
    Routine FinishRoutine(int rank);
    Routine AdCountdown();
    Routine ResultsStep();
    Routine RespawnRoutine(Ref<GameObject> car, float ignoreCollisionTime);
    GameObject* PlaceCar(const std::string& templateName, const Transform& at);
    mutable RaceRules rules_;
    bool goDark_ = false;  // the dark point of the "GO!" fade has come
};

}  // namespace orin
