#pragma once
// A capsule along one local axis; height is measured end to end, caps included.
#include "platform/physics/collider.h"

namespace orin {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius_, float height_, int direction_ = 1) : radius(radius_), height(height_), direction(direction_) {}
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 X, 1 Y, 2 Z
    ColliderShape shape() const override;
};

}  // namespace orin
