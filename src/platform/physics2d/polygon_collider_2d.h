#pragma once
// Any simple polygon (convex or not, any number of corners) in the object's space.
#include "platform/physics2d/collider_2d.h"

namespace orin {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> pts) : points(std::move(pts)) {}
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Collider2DShape shape() const override;
};

}  // namespace orin
