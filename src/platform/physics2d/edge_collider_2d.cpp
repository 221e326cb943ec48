/*
 * Copies the polyline's current points, offset and edge radius into a shape description, without
 * scale.
 */
#include "platform/physics2d/edge_collider_2d.h"

namespace orin {

Collider2DShape EdgeCollider2D::shape() const {
    Collider2DShape s;
    s.type = Collider2DShape::Type::Edge;
    s.offset = offset;
    s.points = points;
    s.edgeRadius = edgeRadius;
    return s;
}

}  // namespace orin
