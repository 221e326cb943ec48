#pragma once
// The player's whole persistent progress. One record in memory, made on first use with the
// new-player values; every change of progress changes it and then saves it (Orin_SaveLoad).
// Members are declared in the order they are written to the save file.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orin {

// a + b held within the range of int, for every coin and counter sum.
int SaturatingAdd(long long a, long long b);

struct PlayerSaveableAttributes {
    std::string Name;
    std::string BodyColor = "#FFFFFFFF";  // "#RRGGBBAA"
    std::string ExhaustColor = "#00000";  // kept as a new entry holds it; nothing reads it
    int SelectedWheelIndex = -1;          // -1: the vehicle's own wheels
    bool Locked = false;
    bool operator==(const PlayerSaveableAttributes&) const = default;
};

struct BestTimes {
    float circuitBestTime = 0;
    float eliminationBestTime = 0;
    float knockOutBestTime = 0;
    float timeTrialBestTime = 0;
    float speedTrackBestTime = 0;
    float checkPointBestTime = 0;
    float driftBestTime = 0;
    bool operator==(const BestTimes&) const = default;
};

struct CareerTracksInfo {
    bool isLocked = false;
    bool operator==(const CareerTracksInfo&) const = default;
};

struct ModeSelectionSaveableAttributes {
    std::string modeName;  // a GameMode value name, e.g. "CAREER"
    bool isLocked = false;
    int rewardedVideosToWatch = 0;
    bool operator==(const ModeSelectionSaveableAttributes&) const = default;
};

struct EnvironmentSaveableAttributes {
    std::string name;
    bool locked = false;
    bool operator==(const EnvironmentSaveableAttributes&) const = default;
};

struct Orin_DailyRewardSaveableAttributes {
    std::string name;
    bool isClaimed = false;
    bool operator==(const Orin_DailyRewardSaveableAttributes&) const = default;
};

struct Orin_DailyRewardsSaveableData {
    std::vector<Orin_DailyRewardSaveableAttributes> rewards;
    // Local date and time of the last claim (DateTime text); the earliest date for a new player,
    // so the first reward is available at once.
    std::string lastRewardClaimTime;
    Orin_DailyRewardsSaveableData();
    bool operator==(const Orin_DailyRewardsSaveableData&) const = default;
};

class SaveData {
public:
    static SaveData& Instance();
    // A record with the new-player values (best-time arrays sized from the level totals now).
    SaveData();

    std::string playerName = "You";
    int playerAvatarIndex = 0;
    bool RemoveAds = false;
    bool unlockPlayersOnInit = false;
    int CareerModeLevel = 1;
    int LobbyModePortal_1 = 1;
    int LobbyModePortal_2 = 1;
    int LobbyModePortal_3 = 1;
    int LobbyModePortal_4 = 1;
    int LobbyModePortal_5 = 1;
    int LobbyModePortal_6 = 1;
    int LobbyModePortal_7 = 1;
    int LobbyModePortal_8 = 1;
    int LobbyModePortal_9 = 1;
    int LobbyModePortal_10 = 1;
    int LobbyModePortal_11 = 1;
    int LobbyModePortal_12 = 1;
    int LobbyModePortal_13 = 1;
    int LobbyModePortal_14 = 1;
    int LobbyModePortal_15 = 1;
    int GtStuntsModeLevel = 1;
    int MountainClimbModeLevel = 1;
    int MultiplayerModeLevel = 1;
    int ParkingModeLevel = 1;
    int RacingModeLevel = 1;
    int LevelsUnlocked = 1;  // kept in the file; nothing reads it
    int drawLineLevel = 1;
    int Coins = 0;
    std::vector<PlayerSaveableAttributes> players;
    bool AutoAcceleration = true;  // kept in the file; nothing reads it
    BestTimes bestTimes;
    std::vector<CareerTracksInfo> careerTracksInfo;
    std::vector<ModeSelectionSaveableAttributes> gameModes;
    std::vector<EnvironmentSaveableAttributes> environments;
    std::vector<float> careerLevelBestTime;       // index = level - 1; 0: none yet
    std::vector<float> multiplayerLevelBestTime;  // index = level - 1; 0: none yet
    Orin_DailyRewardsSaveableData dailyRewardsData;
    std::string hashOfSaveData;

    // Portal k (1..15) of the lobby; nullptr for any other k.
    int* LobbyModePortal(int k);

    // Best time of a level (from 1), 0 when none or the level is outside the array.
    float CareerLevelBestTime(int level) const;
    float MultiplayerLevelBestTime(int level) const;

    // Adds `amount` coins (a negative amount takes them), the balance held within 0 ..
    // the largest int: a huge win can never wrap it around to a debt.
    void AddCoins(long long amount);

    // Brings every member into the range the game can use (level counters and portals at least
    // 1, coins and counts not negative, best times not negative, wheel index at least -1).
    // Returns one line per member changed: "<name> held <value>, outside its range; set to <v>".
    std::vector<std::string> ClampToValidRanges();

    // The record as the save file holds it, every member in order.
    nlohmann::ordered_json ToJson() const;
    // Overwrites members present in `j` (an object); members it lacks, or holds with a type the
    // record cannot take, keep their values. Returns the names of members that were skipped
    // for their type.
    std::vector<std::string> MergeFrom(const nlohmann::json& j);

    bool operator==(const SaveData&) const = default;
};

}  // namespace orin
