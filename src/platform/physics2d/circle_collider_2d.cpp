/*
 * Copies the circle's current offset and radius into a shape description, without applying scale.
 */
#include "platform/physics2d/circle_collider_2d.h"

namespace orin {

Collider2DShape CircleCollider2D::shape() const {
    Collider2DShape s;
    s.type = Collider2DShape::Type::Circle;
    s.offset = offset;
    s.radius = radius;
    return s;
}

}  // namespace orin
