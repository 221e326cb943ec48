/*
 * Describes the collider to the 2D world as a polygon with its offset and corners.
 */
#include "platform/physics2d/polygon_collider_2d.h"

namespace orin {

Collider2DShape PolygonCollider2D::shape() const {
    Collider2DShape s;
    s.type = Collider2DShape::Type::Polygon;
    s.offset = offset;
    s.points = points;
    return s;
}

}  // namespace orin
