#pragma once
// A sphere; its radius grows with the largest axis of the object's scale.
#include "platform/physics/collider.h"

namespace orin {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius_, const Vec3& center_ = {}) : center(center_), radius(radius_) {}
    Vec3 center;
    float radius = 0.5f;
    ColliderShape shape() const override;
};

}  // namespace orin
