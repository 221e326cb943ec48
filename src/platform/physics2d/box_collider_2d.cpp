/*
 * Copies the box's current fields into a shape description, without applying the object's scale.
 */
#include "platform/physics2d/box_collider_2d.h"

namespace orin {

Collider2DShape BoxCollider2D::shape() const {
    Collider2DShape s;
    s.type = Collider2DShape::Type::Box;
    s.offset = offset;
    s.size = size;
    s.edgeRadius = edgeRadius;
    return s;
}

}  // namespace orin
