/*
 * Starts slides for a computer-driven car in the physics step: when the path ahead bends enough,
 * it holds the handbrake while kick_ runs down, and wait_ keeps the next pull away.
 */
#include "racing/drift_autopilot.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/racing/progress_tracker.h"
#include "platform/racing/race_host.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"

namespace orin {

void DriftAutopilot::FixedUpdate() {
    RaceHost* host = RaceHost::Active();
    auto* car = GetComponent<CarController>();
    auto* ai = GetComponent<AICarController>();
    auto* tracker = GetComponent<ProgressTracker>();
    if (!host || !host->isRaceStarted() || !car || !ai || !ai->enabled() || !tracker || !tracker->path) return;
    float dt = Time::deltaTime();
    wait_ = std::max(0.0f, wait_ - dt);
    if (kick_ > 0) {
        kick_ -= dt;
        car->handbrakeInput = 1;
        car->throttleInput = std::max(car->throttleInput, 0.6f);
        return;
    }
    if (wait_ > 0 || car->speed < minSpeed || car->groundedWheelCount() < 4) return;
    WaypointPath* path = tracker->path.get();
    // Looks 0.6 s ahead, with km/h turned into m/s: 90 km/h gives 15 m. Below 48 km/h the 8 m
    // minimum applies.
    float ahead = path->TurnRateAtDistance(tracker->pathDistance + std::max(8.0f, car->speed / 3.6f * 0.6f), 12.0f);
    if (ahead > minTurnRate) {
        kick_ = kickTime;
        // wait_ also runs during the kick, so rest counts from one kick's start to the next.
        wait_ = rest;
    }
}

}  // namespace orin
