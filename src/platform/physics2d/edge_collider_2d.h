#pragma once
// A polyline (a drawn road, the ground). It collides from both sides, smoothly across its
// joints, with `edgeRadius` of thickness.
#include "platform/physics2d/collider_2d.h"

namespace orin {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D() = default;
    explicit EdgeCollider2D(std::vector<Vec2> pts) : points(std::move(pts)) {}
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius = 0;
    int pointCount() const { return static_cast<int>(points.size()); }
    Collider2DShape shape() const override;
};

}  // namespace orin
