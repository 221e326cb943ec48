/*
 * A box collider with plain public fields, which are read afresh each time its shape is asked for.
 */
#pragma once
#include "platform/physics2d/collider_2d.h"

namespace orin {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(const Vec2& s) : size(s) {}
    Vec2 size{1, 1};
    float edgeRadius = 0;  // rounded corners
    Collider2DShape shape() const override;
};

}  // namespace orin
