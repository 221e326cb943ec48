#pragma once
// An ordered path of waypoints: the children of this object, in order (or points given with
// SetPoints, which creates them). Closed paths are laps: the last node leads back to the first.
// Distances are measured along straight segments between nodes. Moved nodes are picked up from
// the next frame (or physics step); Refresh() picks them up at once.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Transform;

class WaypointPath : public Component {
public:
    bool closed = true;
    // Optional per-node speed limit in km/h for the AI (0 or missing: none).
    std::vector<float> speedLimits;

    // Replaces the nodes with children "Waypoint 0", "Waypoint 1", ... at these world points.
    void SetPoints(const std::vector<Vec3>& points);

    void Refresh() { checkedFrame_ = -1; }
    int NodeCount() const;
    std::vector<Transform*> nodes() const;
    Vec3 NodePosition(int i) const;  // wraps on closed paths, clamps on open ones
    // Distance along the path from node 0 to each node.
    const std::vector<float>& distances() const;
    float DistanceOfNode(int i) const;
    // Whole length: a closed path includes the segment back to node 0.
    float Length() const;

    // A distance brought into the path's range (wrapped or clamped).
    float Wrap(float d) const;
    Vec3 PointAtDistance(float d) const;
    Vec3 DirectionAtDistance(float d) const;  // unit tangent
    // Horizontal turning rate at a distance, radians per metre (0 on vertical stretches: loops).
    float TurnRateAtDistance(float d, float span = 8.0f) const;
    float SpeedLimitAtDistance(float d) const;  // km/h, 0 = none
    // Distance along the path of the point nearest to p.
    float NearestDistance(const Vec3& p) const;
    // The same, looking only within `window` metres of `hint` (cheap, and keeps laps apart
    // where the path crosses itself).
    float NearestDistance(const Vec3& p, float hint, float window) const;
    int NearestNode(const Vec3& p) const;
    // Index of the node at or before a distance.
    int NodeAtDistance(float d) const;

private:
    void Ensure() const;
    float NearestOnSegment(int seg, const Vec3& p, float& dist2) const;

    int SegmentAt(float wrappedDistance) const;
    mutable std::vector<Vec3> points_;
    mutable std::vector<Vec3> segDir_;  // unit direction of segment i (node i to the next)
    mutable std::vector<float> dist_;
    mutable std::vector<uint32_t> versions_;
    mutable float length_ = 0;
    mutable int64_t checkedFrame_ = -1;  // node moves are looked for once a frame and step
    mutable double checkedStep_ = -1;
    mutable bool builtClosed_ = true;
};

}  // namespace orin
