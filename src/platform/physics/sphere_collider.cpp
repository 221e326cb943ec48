/*
 * Copies the sphere's current centre and radius into a shape description, without applying scale.
 */
#include "platform/physics/sphere_collider.h"

namespace orin {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

}  // namespace orin
