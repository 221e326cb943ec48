#pragma once
// A smooth path through way points, for camera dollies and cut-scene props: a curve through
// every point (centripetal Catmull-Rom), measured along its length so that a cart or a camera can
// ride it at a steady speed. The points are in the path object's own frame, so moving the
// object moves the whole path.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class RigPath : public Component {
public:
    bool looped = false;

    void SetPoints(std::vector<Vec3> localPoints);
    const std::vector<Vec3>& points() const { return points_; }
    // Length in metres (in the path's frame, scale ignored).
    float Length() const;
    // World position and unit direction at a distance along the path (clamped, or wrapped when looped).
    Vec3 PositionAt(float distance) const;
    Vec3 TangentAt(float distance) const;
    // Distance along the path of the point nearest to a world position.
    float NearestDistance(const Vec3& world) const;

private:
    Vec3 LocalAt(float distance) const;
    void Sample();
    std::vector<Vec3> points_;
    std::vector<Vec3> samples_;     // local points every few centimetres of curve
    std::vector<float> distances_;  // running length at each sample
};

}  // namespace orin
