/*
 * Copies the box's current center and size into a ColliderShape description.
 */
#include "platform/physics/box_collider.h"

namespace orin {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Box;
    s.center = center;
    s.size = size;
    return s;
}

}  // namespace orin
