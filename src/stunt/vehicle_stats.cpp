/*
 * Times a car's run and, in multiplayer, follows its progress along the waypoint path. Start() or
 * a later Update() copies the path's points and measures their total length; Update() then
 * advances `currentWaypoint`, from which the remaining distance and percentage are derived.
 */
#include "stunt/vehicle_stats.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/vehicle/waypoint_path.h"

namespace orin {

float VehicleStats::RemainingDistance(const std::vector<Vec3>& points, int i) {
    int n = static_cast<int>(points.size());
    if (i < 0) i = 0;
    float d = 0;
    // A negative start counts as 0; from the last point on the loop doesn't run and the sum is 0.
    for (int k = i; k + 1 < n; ++k) d += Vec3::Distance(points[static_cast<size_t>(k)], points[static_cast<size_t>(k + 1)]);
    return d;
}

std::vector<Vec3> VehicleStats::PathPoints(const WaypointPath* path) {
    std::vector<Vec3> out;
    if (!path) return out;
    int n = path->NodeCount();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(path->NodePosition(i));
    return out;
}

bool VehicleStats::Multiplayer() const { return GameManager::Instance().currentGameMode == GameMode::MULTIPLAYER; }

float VehicleStats::GetDistanceFromLastPoint() const { return RemainingDistance(points_, currentWaypoint); }

float VehicleStats::PathProgressPercentage() const {
    if (totalPathDistance <= 0) return 0;
    // Moves in steps, as the car's own position isn't used. With points at 0, 100 and 300 m and
    // waypoint 1 next, 200 m remain: (300 - 200) / 300 gives 33.3.
    return (totalPathDistance - GetDistanceFromLastPoint()) / totalPathDistance * 100.0f;
}

void VehicleStats::Start() {
    if (randomizeRacerName && !racerNames.empty())
        racerName = racerNames[static_cast<size_t>(Random::Range(0, static_cast<int>(racerNames.size())))];
    if (Multiplayer()) {
        waypointsContainer = GameObject::FindObjectOfType<WaypointPath>();
        points_ = PathPoints(waypointsContainer.get());
        totalPathDistance = RemainingDistance(points_, 0);
    }
}

void VehicleStats::Update() {
    if (!isRaceCompleted) levelElapsedTime += Time::deltaTime();
    if (!Multiplayer()) return;
    // The path may not exist yet at Start(), so the search repeats each frame until one is found.
    if (!waypointsContainer) {
        waypointsContainer = GameObject::FindObjectOfType<WaypointPath>();
        points_ = PathPoints(waypointsContainer.get());
        if (waypointsContainer) totalPathDistance = RemainingDistance(points_, 0);
        return;
    }
    if (currentWaypoint < static_cast<int>(points_.size())) {
        Vec3 wp = points_[static_cast<size_t>(currentWaypoint)];
        // Taking the car's own height keeps a waypoint far above or below the road within reach.
        Vec3 atCarHeight{wp.x, transform().position().y, wp.z};
        Vec3 local = transform().InverseTransformPoint(atCarHeight);
        if (local.Length() < 15.0f) ++currentWaypoint;
    }
}

}  // namespace orin
