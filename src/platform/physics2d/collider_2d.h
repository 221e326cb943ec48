#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its object
// or a parent; without one it is static. Shapes live in the XY plane of the object (its scale
// applies); `isTrigger` makes it a sensor reporting OnTriggerEnter2D / Exit2D.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics2d/physics2d_types.h"

namespace orin {

struct Collider2DState;

struct Collider2DShape {
    enum class Type { Box, Circle, Polygon, Edge };
    Type type = Type::Box;
    Vec2 offset;
    Vec2 size{1, 1};
    float radius = 0.5f;
    float edgeRadius = 0;
    std::vector<Vec2> points;
    bool operator==(const Collider2DShape&) const = default;
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;
    PhysicsMaterial2D sharedMaterial;
    float density = 1.0f;  // used when the body computes its mass (useAutoMass)

    Rigidbody2D* attachedRigidbody() const;
    Transform& rootTransform() const;
    GameObject* rootObject() const;
    bool OverlapPoint(const Vec2& worldPoint) const;
    // Whether the two colliders touch right now.
    bool IsTouching(const Collider2D* other) const;

    virtual Collider2DShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    Collider2DState* state() const { return state_.get(); }

private:
    std::unique_ptr<Collider2DState> state_;
};

}  // namespace orin
