/*
 * Keeps a compact list of the enabled renderers and, for each, world-space data worked out from
 * its transform and mesh. OnEnable and OnDisable keep registryIndex_ equal to the renderer's slot
 * in that list. WorldSphere and WorldMatrix go through Refresh, which recomputes only when the
 * transform version, the mesh pointer or the mesh version has changed. Geometry or bounds edited
 * in place therefore reach the sphere only after Mesh::Apply raises the version.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"

namespace orin {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> r;
    return r;
}
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
    if (mat) materials.push_back(std::move(mat));
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::vector<std::shared_ptr<Material>> mats)
    : mesh(std::move(m)), materials(std::move(mats)) {}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials.front() = std::move(m);
}

// A material that sits in two slots becomes two separate copies, and a second call clones again.
// Empty slots stay empty, and the result is null when there is no first material.
Material* MeshRenderer::MakeMaterialsUnique() {
    for (auto& m : materials)
        if (m) m = m->Clone();
    return material();
}

void MeshRenderer::OnEnable() {
    Engine::Get().GetSystem<RenderSystem>();
    auto& r = Registry();
    registryIndex_ = r.size();
    r.push_back(this);
    cacheValid_ = false;
}

void MeshRenderer::OnDisable() {
    auto& r = Registry();
    if (registryIndex_ < r.size() && r[registryIndex_] == this) {
        // Swap-remove: the renderer list stays compact without a search.
        r[registryIndex_] = r.back();
        // With A, B, C listed, removing A puts C in slot 0 and sets its index to 0, so the order
        // of All() can change. Removing the last entry just rewrites its own slot before the pop.
        r[registryIndex_]->registryIndex_ = registryIndex_;
        r.pop_back();
    }
    registryIndex_ = static_cast<size_t>(-1);
}

void MeshRenderer::Refresh() {
    const Transform& t = transform();
    if (cacheValid_ && cachedVersion_ == t.version() && cachedMesh_ == mesh.get() &&
        (!mesh || cachedMeshVersion_ == mesh->version))
        return;
    cacheValid_ = true;
    cachedVersion_ = t.version();
    cachedMesh_ = mesh.get();
    cachedMeshVersion_ = mesh ? mesh->version : 0;
    world_ = t.localToWorldMatrix();
    // Inverse transpose of the upper 3x3 keeps normals right under non-uniform scale.
    const Mat4& m = world_;
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    mirrored_ = det < 0;
    // A scale such as (1, 0, 1) gives a determinant of 0; the normal matrix then becomes zero
    // instead of filling with infinities.
    float inv = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // The inverse transpose is the cofactor matrix over the determinant; stored column-major.
    float cof[3][3] = {{A, B, C},
                       {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                       {b * f - c * e, -(a * f - c * d), a * e - b * d}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) normal_[col * 3 + row] = cof[row][col] * inv;
    if (mesh) {
        sphereCenter_ = world_.MultiplyPoint(mesh->bounds.center);
        Vec3 ex = mesh->bounds.extents;
        // Radius of the transformed box: the longest of its transformed half-diagonals.
        Vec3 ax = world_.MultiplyVector({ex.x, 0, 0}), ay = world_.MultiplyVector({0, ex.y, 0}),
             az = world_.MultiplyVector({0, 0, ex.z});
        // A box has eight half-diagonals in opposite pairs, so four lengths are enough. Half sizes
        // of (1, 1, 1) at a uniform scale of 2 give about 3.46.
        sphereRadius_ = std::max({(ax + ay + az).Length(), (ax + ay - az).Length(), (ax - ay + az).Length(),
                                  (-ax + ay + az).Length()});
    } else {
        sphereCenter_ = t.position();
        sphereRadius_ = 0;
    }
}

void MeshRenderer::WorldSphere(Vec3& center, float& radius) {
    Refresh();
    center = sphereCenter_;
    radius = sphereRadius_;
}

const Mat4& MeshRenderer::WorldMatrix() {
    Refresh();
    return world_;
}

}  // namespace orin
