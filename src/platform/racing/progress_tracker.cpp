/*
 * Measures how far a car has come along the waypoint path. Each Measure call finds the nearest
 * path distance, adds the change to a running total that spans laps, and updates the wrong-way
 * flag. Lap count and completion are worked out from that total, so it must not jump at the start
 * line.
 */
#include "platform/racing/progress_tracker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/waypoint_path.h"

namespace orin {

WaypointPath* ProgressTracker::Path() {
    if (!path) path = GameObject::FindObjectOfType<WaypointPath>();
    return path.get();
}

Rigidbody* ProgressTracker::Body() { return GetComponent<Rigidbody>(); }

float ProgressTracker::lapLength() const {
    // Reads the stored path without searching for one, so the length is 0 until Path() has found
    // it.
    WaypointPath* p = path.get();
    return p ? p->Length() : 0.0f;
}

int ProgressTracker::lapsCompleted() const {
    float L = lapLength();
    if (L <= 0 || progress < 0) return 0;
    return static_cast<int>(std::floor(progress / L));
}

float ProgressTracker::raceCompletion() const {
    float whole = lapLength() * static_cast<float>(std::max(1, totalLaps));
    if (whole <= 0) return 0;
    // Percent with two decimals: 1234.5 m of 3000 m gives 41.15.
    return std::round(progress / whole * 10000.0f) / 100.0f;
}

void ProgressTracker::Start() {
    // A tracker that has already been measured keeps its progress.
    if (!measured_) Reset();
}

void ProgressTracker::Reset() {
    WaypointPath* p = Path();
    measured_ = true;
    progress = 0;
    wrongWay = false;
    wrongTimer_ = 0;
    if (!p || p->NodeCount() < 2) return;
    Vec3 pos = transform().position();
    pathDistance = p->NearestDistance(pos);
    // On the grid, behind the line: a short negative distance rather than nearly a whole lap.
    float L = p->Length();
    // On a 1000 m lap, a car nearest to 990 m starts at -10.
    progress = pathDistance > L * 0.5f ? pathDistance - L : pathDistance;
}

void ProgressTracker::ClearWrongWay() {
    wrongWay = false;
    wrongTimer_ = 0;
}

void ProgressTracker::Measure() {
    WaypointPath* p = Path();
    if (!p || p->NodeCount() < 2) return;
    if (!measured_) Reset();
    Vec3 pos = transform().position();
    Rigidbody* rb = Body();
    Vec3 vel = rb ? rb->velocity() : Vec3{};
    float speed = vel.Length();
    float L = p->Length();
    // The search starts from the last distance, with a range that grows with speed: 30 at rest, 75
    // at 40 m/s.
    float d = p->NearestDistance(pos, pathDistance, std::max(30.0f, speed * 1.5f + 15.0f));
    float delta = d - pathDistance;
    // Takes the short way round the loop: from 995 to 5 on a 1000 m lap the raw change is -990,
    // which becomes +10. Driving back over the line subtracts in the same way.
    if (L > 0) delta = std::remainder(delta, L);
    progress += delta;
    pathDistance = d;
    lateral = Vec3::Distance(p->PointAtDistance(d), pos);

    // Wrong way: moving against the path, or facing against it while crawling, for half a second.
    Vec3 dir = p->DirectionAtDistance(d);
    Vec3 fwd = transform().forward();
    bool against = (speed > 2.0f && Vec3::Dot(vel, dir) < -0.5f * speed) ||
                   (speed <= 2.0f && Vec3::Dot(fwd, dir) < -0.6f);
    float dt = Time::deltaTime();
    // The timer falls twice as fast as it rises, and its cap of 1 lets the flag clear within half
    // a second. Between 0 and 0.5 the flag keeps its state, so it does not flicker.
    if (against) wrongTimer_ = std::min(1.0f, wrongTimer_ + dt);
    else wrongTimer_ = std::max(0.0f, wrongTimer_ - 2.0f * dt);
    if (wrongTimer_ > 0.5f) wrongWay = true;
    else if (wrongTimer_ <= 0.0f) wrongWay = false;
}

}  // namespace orin
