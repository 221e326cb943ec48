#pragma once
// An axis-aligned box in the object's local space.
#include "platform/physics/collider.h"

namespace orin {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size_, const Vec3& center_ = {}) : center(center_), size(size_) {}
    Vec3 center;
    Vec3 size{1, 1, 1};
    ColliderShape shape() const override;
};

}  // namespace orin
