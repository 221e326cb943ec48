#pragma once
// The racing kit's view of the race it serves. The game's race manager implements RaceHost and
// registers itself as the active host while its scene runs; the kit's components (per-racer
// statistics, time trial, ghost, drift points) read the race's rules from it and report what
// happens on the track (a lap, a finish, a car to respawn, a message for the HUD) back to it.
#include <string>

#include "platform/engine/math.h"

namespace orin {

class GameObject;
class RacerStatistics;
class Transform;

// The kinds of race the kit knows; their values are the game's race-type values.
enum class RaceKind { Circuit = 0, LapKnockout = 1, TimeTrial = 2, SpeedTrap = 3, Checkpoints = 4, Elimination = 5, Drift = 6 };

// The lap clock of each racer counts up, or down from a time limit (checkpoint races).
enum class RaceClock { CountUp = 0, CountDown = 1 };

struct RaceRules {
    RaceKind kind = RaceKind::Circuit;
    RaceClock clock = RaceClock::CountUp;
    int totalLaps = 3;
    float initialCheckpointTime = 40;  // s to reach the next checkpoint (checkpoint races)
    float driftTimeLimit = 60;         // s a drift race lasts at most
    bool forceWrongwayRespawn = false; // a car driving the wrong way is put back on the track
    bool timeTrialAutoDrive = true;    // the computer drives the car to the time trial's start line
    bool penalties = true;             // a respawn costs its racer a few seconds
    bool timeLimit = false;            // drift races end at driftTimeLimit
    bool showRaceInfoMessages = true;
    bool continueAfterFinish = true;
};

class RaceHost {
public:
    virtual ~RaceHost();
    // The host of the running race, or null (tests build kit parts without one).
    static RaceHost* Active();
    static void SetActive(RaceHost* host);
    static void ClearActive(RaceHost* host);  // only when `host` is the active one

    virtual const RaceRules& rules() const = 0;
    virtual bool isRaceStarted() const = 0;
    // The racer's car has done its last lap (or its drift time ran out).
    virtual void RacerFinished(RacerStatistics& racer) = 0;
    // A racer must leave the race (last through a knock-out lap, out of checkpoint time).
    virtual void KnockoutRacer(RacerStatistics& racer) = 0;
    // Puts a car back at a node of the race path, letting it pass through others for a while.
    virtual void RespawnRacer(Transform& racer, Transform& node, float ignoreCollisionTime) = 0;
    // The player's car set a new best lap in a time trial: show it as a ghost.
    virtual void CreateGhostVehicle(GameObject* racer) = 0;
    virtual void DisableRacerInput(GameObject* racer) = 0;
    // The time trial's start line was crossed.
    virtual void StartRace() = 0;
    // The desktop pause key.
    virtual void PauseRace() = 0;
    // The best lap stored for this kind of race (0: none yet), and a new one to store.
    virtual float StoredBestLap() const = 0;
    virtual void StoreBestLap(float seconds) = 0;
    virtual void ShowRaceInfo(const std::string& info, float seconds, Color color) = 0;
    virtual void ShowDriftRaceInfo(const std::string& info, Color color) = 0;
    virtual std::string FormatTime(float seconds) const = 0;
    // Place of a racer in the race right now (the standings' order), from 1.
    virtual int LivePlace(const RacerStatistics& racer) const = 0;
};

// "mm:ss:hh" (minutes, seconds, hundredths), the racing kit's clock format.
std::string FormatRaceTime(float seconds);

}  // namespace orin
