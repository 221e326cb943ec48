#pragma once
// The endless run's autopilot (--autoplay): it plays the lane run as a good player would. It
// looks down every lane, keeps out of lanes where a car or roadworks will be met before the car
// could get out of the way, never cuts across a lane with a car alongside, and among the safe
// lanes heads for pickups (health when hurt, bolts, magnets, coins) and ramps. It presses the
// same lane requests the player's keys do. When the run is over it takes the reward and, in a
// run without a window, closes the game (or, when the command line gives the game its own end,
// starts the next run).
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class EndlessAutopilot : public Component {
public:
    float reactionSeconds = 1.0f;  // a lane blocked sooner than this after arriving is ruled out
    float horizon = 8.0f;          // s ahead that a lane's freedom counts for
    float margin = 0.25f;          // s kept clear either side of a crossing
    float stuntSeconds = 3.0f;     // s from a ramp's foot until the car is back on the road
    float pickupReach = 140;       // m ahead pickups are worth a detour for
    bool quitWhenPaid = false;     // close the game once the reward is paid (headless runs)
    bool retryWhenPaid = false;    // start the next run instead (headless runs with their own end)

    // The lane the autopilot wants now (-1 before the run has a car).
    int ChooseLane() const;
    int wantedLane() const { return wanted_; }

    // Adds the autopilot to the scene when the game was started with --autoplay.
    static EndlessAutopilot* AttachIfRequested(GameObject* host);

    void Start() override;
    void Update() override;

private:
    // The windows [t0, t1, t0, t1, ...] (s from now) in which the car would overlap something in a lane.
    void LaneWindows(int lane, float carZ, float carSpeed, std::vector<float>& out) const;
    Routine QuitSoon();
    int wanted_ = -1;
    bool pressedLastFrame_ = false;
};

}  // namespace orin
