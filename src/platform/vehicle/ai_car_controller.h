#pragma once
// The computer driver: sits on a car next to its CarController and drives it along a
// WaypointPath: steers for a point ahead on the path, keeps a target speed, brakes in time for
// bends, and gets itself out of trouble (backs off and retries, or goes back onto the path).
// It waits while the car's `canControl` is off (the start countdown). Disabling it hands the
// car back to the player's input. The autopilot is this driver on the player's car.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class CarController;
class WaypointPath;

class AICarController : public Component {
public:
    enum class State { Driving, Reversing, Stopped };

    Ref<WaypointPath> waypointsContainer;  // the first path in the scene when unset
    float targetSpeed = 180;      // km/h on straights, before the difficulty scale
    float speedScale = 1.0f;      // difficulty: share of the target speed and of the bend speeds
    float lateralGrip = 9.0f;     // m/s² the driver dares in bends
    float brakingDecel = 8.0f;    // m/s² the driver plans to brake with
    float lookAheadMin = 7.0f;    // m
    float lookAheadTime = 0.45f;  // s of speed added to the look-ahead
    float yawDamping = 0.6f;      // share of a yaw-rate error steered against (catching a slide)
    float laneOffset = 0;         // m to the right of the path
    float sideRoom = 1.5f;        // m the driver moves over, at most, from a car running alongside
    float keepBehind = 0;         // m kept to a slower car ahead in the lane, instead of running into it (0: none)
    bool stopAtEnd = true;        // open paths: brake to a stop at the last node
    // Getting unstuck.
    bool recoverWhenStuck = true;
    float stuckTime = 2.0f;       // s crawling while trying to drive
    float reverseTime = 1.4f;     // s backing off before trying again
    int retriesBeforeRespawn = 2;
    bool respawnWhenStuck = true;
    float upsideDownTime = 2.5f;  // s on its roof before going back onto the path
    float offPathDistance = 25.0f; // m from the path (knocked off, fallen) ...
    float offPathTime = 1.5f;      // ... for this long: back onto the path

    // Read-outs.
    State state = State::Driving;
    float pathDistance = 0;       // where the car is along the path
    float progressDistance = 0;   // total distance made good since Restart (laps included)
    int lap = 0;                  // completed laps of a closed path
    int respawns = 0;
    float desiredSpeed = 0;       // km/h the driver is aiming for right now
    bool finished() const { return finished_; }

    // AiDifficulty values: 0 Custom (keeps speedScale), 1 Easy, 2 Medium, 3 Hard.
    void SetDifficulty(int aiDifficulty);
    // Starts over from where the car stands: progress and laps back to zero.
    void Restart();
    // Puts the car back on the path at its nearest point, facing along it.
    void Respawn();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    CarController* Car() const;
    WaypointPath* Path();
    void Hold(CarController* car);
    // m to move right (negative: left) to make room for a car alongside.
    float RoomFromCarsAlongside(CarController* car, float dt);
    // The speed that keeps `keepBehind` to the slowest car ahead in the lane (1e9: none there).
    float SpeedBehindCarAhead(CarController* car, float v) const;

    bool started_ = false;
    bool finished_ = false;
    float stuckTimer_ = 0;
    float stateTimer_ = 0;
    float upsideTimer_ = 0;
    float offPathTimer_ = 0;
    int retries_ = 0;
    float reverseSteer_ = 0;
    float progressAtRetry_ = 0;
    float sideShift_ = 0;
};

}  // namespace orin
