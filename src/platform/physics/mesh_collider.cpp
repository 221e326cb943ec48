/*
 * Stores triangle data behind a shared pointer and describes it as a mesh shape; setting new
 * arrays allocates a new mesh, so colliders sharing the old one keep it.
 */
#include "platform/physics/mesh_collider.h"

namespace orin {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices, std::vector<Vec2> uvs) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices = std::move(vertices);
    m->indices = std::move(indices);
    m->uv = std::move(uvs);
    sharedMesh = std::move(m);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.type = ColliderShape::Type::Mesh;
    s.mesh = sharedMesh;
    s.convex = convex;
    return s;
}

}  // namespace orin
