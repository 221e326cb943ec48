/*
 * Copies the capsule's current dimensions and axis into a ColliderShape, without checking their
 * ranges.
 */
#include "platform/physics/capsule_collider.h"

namespace orin {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace orin
