#pragma once
// Base of every 3D collider. A collider belongs to the nearest enabled Rigidbody on its object or
// a parent (several colliders on an object and its children make one compound body); without a
// body it is static scenery. A trigger collider reports overlaps instead of colliding.
// Fields may be changed at any time; the world picks the change up at the next physics step.
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace orin {

class Rigidbody;
class Transform;
struct ColliderState;

// Triangle data for mesh colliders; share one between many colliders (the collision tree is
// built once per mesh).
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<Vec2> uv;           // optional, one per vertex
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// What a collider's shape is, in the collider object's local space (before its scale).
struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    Vec3 center;
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;  // mesh: use its convex hull (needed on moving bodies)
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    PhysicMaterial material;
    // Object layer of this collider is its GameObject's layer.

    // The body this collider moves with (nullptr for static scenery).
    Rigidbody* attachedRigidbody() const;
    // The top of the hierarchy this collider sits in (the car's root for a car's body collider).
    Transform& rootTransform() const;
    GameObject* rootObject() const;
    // World-space bounding box.
    Bounds bounds() const;
    // Ray against this collider only.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const;

    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    ColliderState* state() const { return state_.get(); }  // physics internals

private:
    std::unique_ptr<ColliderState> state_;
};

}  // namespace orin
