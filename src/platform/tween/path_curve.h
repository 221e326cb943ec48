#pragma once
// A path through points, walked at constant speed: straight segments or a Catmull-Rom curve
// that passes through every point. A closed path returns to its first point.
#include <vector>

#include "platform/engine/math.h"

namespace orin {

enum class PathType { Linear, CatmullRom };

class PathCurve {
public:
    PathCurve() = default;
    PathCurve(std::vector<Vec3> points, PathType type, bool closed);

    // Point at a fraction of the length (0 first point, 1 last point or, closed, the first again).
    Vec3 PointAt(float fraction) const;
    float Length() const { return length_; }
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }

private:
    Vec3 Segment(size_t i, float t) const;  // point t (0..1) along segment i
    std::vector<Vec3> points_;
    PathType type_ = PathType::Linear;
    bool closed_ = false;
    std::vector<Vec3> samples_;
    std::vector<float> cumulative_;  // arc length at each sample
    float length_ = 0;
};

}  // namespace orin
