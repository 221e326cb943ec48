#pragma once
// The level list of a stunt mode: one Level_Data per level (spawn pose, objectives, time, rewards)
// plus what the scene builders, the autopilot and the computer drivers need to run it (the driving
// line, its waypoints, opponent slots, the career overview flight and stand points, and the
// settings of the track devices). One file per list: data/levels/<list>/levels.json.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "stunt/level_layout.h"

namespace orin {

struct Pose {
    Vec3 position;
    Quat rotation;
};

struct Objectives_Info {
    std::string FinishPoint;  // name of the scene object that ends the objective ("FinishPoint" = the layout's finish gate)
    std::string Instruction;
};

// RewardTypes: Coins = 0, Other = 1.
struct Reward_Info {
    int RewardType = 0;
    int RewardAmount = 0;
};

struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    std::vector<Reward_Info> RewardInfo;
};

// A piece of the layout named by its template and its index in that template's lists.
struct PieceRef {
    std::string levelObject;
    int index = 0;
    bool operator==(const PieceRef&) const = default;
};

// One road piece of the driving line, in driving order. `link` says how the car gets onto it from
// the previous piece: "start" (the first piece), "joined" (drives across the seam) or "jump" (flies
// from the previous piece, a take-off ramp, expecting a take-off speed in [minSpeed, maxSpeed] m/s).
struct CourseStep {
    PieceRef piece;
    std::string link = "joined";
    float minSpeed = 0;
    float maxSpeed = 0;
};

// A point of the autopilot's and the computer drivers' path. `speed` is the advised speed in m/s
// (the car may go slower), `width` the usable road width there; kind is "road", "takeoff",
// "landing", "loop" or "finish".
struct PathPoint {
    Vec3 position;
    float speed = 0;
    float width = 0;
    std::string kind = "road";
};

// A key of the career overview flight: the camera flies to this pose in `duration` seconds.
struct CameraKey {
    Vec3 position;
    Quat rotation;
    float duration = 0;
};

// A track device's component on a placed piece. `settings` holds the component's fields by name;
// other pieces are named as {"levelObject": ..., "index": ...}. Two fields beyond the component's
// own: "restartEvery" (seconds; the level restarts the motion on that period) and "startDelay".
struct DeviceSetup {
    std::string component;
    PieceRef piece;
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
};

struct Level_Data {
    std::string title;
    std::string LevelObject;  // layout resource name, "levels/<list>/level_NN"
    Pose playerSpawnPoint;
    std::vector<Objectives_Info> Objectives;
    bool isTimeBased = true;
    int minutes = 5;
    int seconds = 0;
    bool GiveReward = true;
    int coinsReward = 0;
    int coinsBonus = 0;
    std::vector<Reward_Data> RewardLevels;

    std::string environment;  // EnvironmentEnum name: SUNNY, NIGHT, MOUNTAINS, CITY, DESSERT
    float difficulty = 0;     // 0 (first of the list) .. 1 (last)
    std::vector<std::string> setPieces;  // the level's set pieces in driving order (level tool keys)
    float pathLength = 0;     // metres along the driving line
    float parTime = 0;        // seconds a steady drive takes, countdown not included
    float groundHeight = 0;   // height of the ground or sea under the course
    int stars = 0;            // stars placed
    int coins = 0;            // coin pickups placed

    std::vector<CourseStep> course;
    bool closedLoop = false;  // the path runs on from its last point to its first
    std::vector<PathPoint> waypoints;
    std::vector<Pose> opponentSpawnPoints;  // MULTIPLAYER: start slots of the computer drivers
    std::vector<CameraKey> overviewPath;    // CAREER: the overview flight
    std::vector<Pose> carSpawnPoints;       // CAREER: parked cars, vehicle i at point i
    std::vector<Pose> charactersSpawnPoints;
    std::vector<Pose> cameraPos;            // CAREER: selection camera pose per character
    std::vector<DeviceSetup> devices;

    int TimeLimitSeconds() const { return minutes * 60 + seconds; }
    std::optional<LevelDataScriptable> LoadLayout() const { return LevelDataScriptable::Load(LevelObject); }
};

struct LevelTable {
    std::string mode;   // GameMode name of the list: CAREER, GT_STUNTS, MOUNTAIN_CLIMB, MULTIPLAYER
    std::string scene;  // gameplay scene that plays it
    nlohmann::ordered_json generator = nlohmann::ordered_json::object();  // how the file was made
    std::vector<Level_Data> levels;

    // Level N (from 1), or null.
    const Level_Data* Level(int number) const;

    // A bad value anywhere refuses the whole table, with its path in *error.
    static std::optional<LevelTable> Parse(std::string_view json, std::string* error = nullptr);
    std::string ToJson() const;
    static std::optional<LevelTable> Load(const std::string& resourceName);
    bool Save(const std::filesystem::path& file) const;

    // The list a GameMode value plays: FREE (0), CAREER (1) and TIME_TRIAL (4) share "career";
    // GT_STUNTS (2) "gt_stunts", MOUNTAIN_CLIMB (3) "mountain_climb", MULTIPLAYER (5)
    // "multiplayer". Empty for modes without a stunt list.
    static std::string ListNameForMode(int gameMode);
    static std::string ResourceNameForMode(int gameMode);  // "levels/<list>/levels"
    static std::optional<LevelTable> LoadForMode(int gameMode);
};

}  // namespace orin
