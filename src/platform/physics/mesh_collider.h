#pragma once
// A triangle mesh (roads, loops, ramps). Static or kinematic as it is; on a moving body set
// `convex` to collide with its convex hull. Ray hits report the texture coordinate.
#include <memory>

#include "platform/physics/collider.h"

namespace orin {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> m) : sharedMesh(std::move(m)) {}
    std::shared_ptr<const CollisionMesh> sharedMesh;
    bool convex = false;
    // Builds a mesh from plain arrays (uvs may be empty).
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::vector<Vec2> uvs = {});
    ColliderShape shape() const override;
};

}  // namespace orin
