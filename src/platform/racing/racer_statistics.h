#pragma once
// One racer's race: laps, checkpoints, lap and race times, best lap, place, top speed, and the
// finished, knocked-out and wrong-way flags. It runs once the host says the race has started,
// measuring with the car's ProgressTracker every physics step, and tells the host when its car
// finishes, must be knocked out (last through a knock-out lap, out of checkpoint time) or must
// be put back on the track (stuck, off the road, on its roof, or the wrong way when the race
// forces it).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class ProgressTracker;
class CarController;

class RacerStatistics : public Component {
public:
    std::string racerName;
    std::string vehicleName;

    // Race state (read-outs).
    int lap = 1;                 // the lap being driven, from 1 (totalLaps + 1 once finished)
    int checkpoint = 0;          // checkpoints passed in the whole race
    int checkpointsPerLap = 0;
    float lapTime = 0;           // s into the current lap
    float previousLapTime = 0;   // s, 0 before the first lap is done
    float bestLapTime = 0;       // s, 0 before the first lap is done
    float totalRaceTime = 0;     // s since the start (frozen at the finish)
    float checkpointTimeLeft = 0;  // s to the next checkpoint (checkpoint races)
    float topSpeed = 0;          // mph, the fastest the car has gone in the race
    std::vector<float> lapTimes;
    int position = 1;            // place, written by the game's standings
    bool finished = false;
    bool knockedOut = false;
    bool wrongWay = false;
    int respawns = 0;

    // Getting a car back on the track.
    float stuckTime = 5.0f;          // s crawling while the race runs
    float offRoadDistance = 14.0f;   // m from the race path ...
    float offRoadTime = 2.5f;        // ... for this long
    float upsideDownTime = 2.5f;
    float wrongWayRespawnTime = 4.0f;  // with forced wrong-way respawns
    float ignoreCollisionTime = 2.5f;  // s a respawned car passes through the others
    float respawnPenalty = 2.0f;       // s added to the race time per respawn, with penalties on

    bool IsPlayer() const;
    ProgressTracker* tracker() const;
    CarController* car() const;
    // Checkpoint distances along the lap, taken from the scene's checkpoints at the start.
    const std::vector<float>& checkpointDistances() const { return checkpoints_; }
    void SetCheckpointDistances(std::vector<float> d);

    // The finish operation: the car is done (its place is taken now); tells the host.
    void FinishRace();
    // The computer driver takes over the car (after the finish, when knocked out).
    void AiTakeOver();
    // Puts the car back on the race path just behind where it is.
    void RequestRespawn();

    void Start() override;
    void FixedUpdate() override;

private:
    void CompleteLap();
    void CheckRespawn(float dt);
    std::vector<float> checkpoints_;
    bool checkpointsTaken_ = false;
    bool racing_ = false;
    float stuckTimer_ = 0, offRoadTimer_ = 0, upsideTimer_ = 0, wrongTimer_ = 0;
    float respawnCooldown_ = 0;
};

}  // namespace orin
