/*
 * A circle collider with a plain public radius, read afresh each time its shape is asked for.
 */
#pragma once
#include "platform/physics2d/collider_2d.h"

namespace orin {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float r) : radius(r) {}
    float radius = 0.5f;
    Collider2DShape shape() const override;
};

}  // namespace orin
