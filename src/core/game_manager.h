#pragma once
// The state carried from one scene to the next: the chosen mode, level, vehicle and environment,
// the race settings, the result of the running stunt level and the level totals of each mode.
// A plain object made on first use and never written to disk (progress lives in SaveData).
#include <string>

#include "core/game_enums.h"
#include "platform/engine/routine.h"

namespace orin {

class GameManager {
public:
    static GameManager& Instance();

    bool Initialized = false;  // the save file has been loaded in this process
    GameMode currentGameMode = GameMode::MOUNTAIN_CLIMB;
    EnvironmentEnum currentSelectedEnvironment = EnvironmentEnum::SUNNY;
    int CurrentLevel = 0;   // from 1 in stunt, parking and draw-line modes, from 0 in racing
    int CurrentPlayer = 0;  // index into the vehicle list
    int LobbyPortalNbr = 0;
    std::string GameStatus;  // empty while a stunt level runs, "Loose" or "Complete" after
    int Objectives = 0;
    bool randomizeVehicleInFreeMode = false;
    int freeModeCount = 0;
    bool crazyModeActive = false;
    int sessionStatus = 0;  // 1 once the player has passed through the main menu
    std::string raceType = "Circuit";   // a RaceType value name
    std::string difficultyType = "Easy";  // an AiDifficulty value name
    int totalLaps = 1;
    int totalRacers = 2;
    int rewardCoins = 100;
    int playerRank = 0;
    bool showStats = false;
    int selectedLevel = 0;
    int selectedPlayer = 0;
    std::string menuState;
    // One shared wait of 0.1 s of real time for the screens' routines: co_await gm.delay0_1;
    WaitRequest delay0_1 = Wait::RealSeconds(0.1);

    // Level totals per mode; level selection overwrites a mode's total with its playable count.
    static int totalCareerLevelsCount;
    static int totalGtStuntLevelsCount;
    static int totalMountainClimbLevelsCount;
    static int totalMutiplayerLevelsCount;
    static int totalRacingLevelsCount;
    static int totalParkingLevelsCount;
    static int totalDrawlineLevelCount;

    // One objective of the running stunt level was reached; the stunt controller then checks
    // whether the level is complete.
    void TaskComplete();
    // The running stunt level is lost; reasonIndex picks the controller's game-over text.
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

    // The first-load rule: every controller that can be the first scene of a run calls this
    // when it starts; the save file is read once per process, by whichever comes first.
    static void LoadSaveOnce();

private:
    GameManager() = default;
};

}  // namespace orin
