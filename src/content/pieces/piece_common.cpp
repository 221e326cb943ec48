/*
 * Supplies what a piece is put together from: three materials created on first request, meshes
 * built once per key, and the calls that hang a mesh, a collider or a trigger volume on an object.
 * Materials and meshes live in two function-local statics, which one reset hook empties together.
 * A builder gives CachedMesh a recipe and passes the result to AttachMesh with one of the
 * materials.
 */
#include "content/pieces/piece_common.h"

#include <map>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "stunt/piece_catalogue.h"

namespace orin::pieces {

namespace {
std::map<std::string, BuiltMesh>& Cache() {
    static std::map<std::string, BuiltMesh> c;
    return c;
}
struct Materials {
    std::shared_ptr<Material> solid, glow, doubleSided;
};
Materials& Mats() {
    static Materials m;
    return m;
}
const bool kReset = [] {
    // Tests start over with empty caches; the meshes are rebuilt on first use.
    Engine::AddResetHook([] {
        // Clearing the map destroys the BuiltMesh entries that CachedMesh hands out by reference,
        // so such a reference must not be held across a reset.
        Cache().clear();
        Mats() = Materials{};
    });
    return true;
}();
}  // namespace

std::shared_ptr<Material> SolidMaterial() {
    (void)kReset;
    auto& m = Mats().solid;
    if (!m) {
        m = Material::Create(Color::White(), "Piece");
        m->specular = 0.12f;
        m->glossiness = 20;
    }
    return m;
}

std::shared_ptr<Material> GlowMaterial() {
    auto& m = Mats().glow;
    if (!m) m = Material::Emissive(Color::White(), 0.9f, "PieceGlow");
    return m;
}

std::shared_ptr<Material> DoubleSidedMaterial() {
    auto& m = Mats().doubleSided;
    if (!m) {
        m = Material::Create(Color::White(), "PieceSheet");
        m->doubleSided = true;
        m->specular = 0.05f;
    }
    return m;
}

float Num(const PieceInfo& info, const char* key, float fallback) { return info.Number(key, fallback); }

Color Col(const PieceInfo& info, const char* key, Color fallback) {
    auto it = info.raw.find("colors");
    if (it == info.raw.end() || !it->is_object()) return fallback;
    auto c = it->find(key);
    if (c == it->end() || !c->is_string()) return fallback;
    return ColorFrom(c->get<std::string>(), fallback);
}

Vec3 VecOf(const nlohmann::ordered_json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    // The range test is written negated so that NaN, which fails both comparisons, also gives the
    // fallback.
    for (auto& v : j)
        if (!v.is_number() || !(v.get<double>() > -1e9 && v.get<double>() < 1e9)) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

const BuiltMesh& CachedMesh(const std::string& key, const std::function<void(PieceMesh&)>& build) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    PieceMesh pm(key);
    build(pm);
    BuiltMesh b;
    b.collision = pm.hasCollision() ? pm.Collision() : nullptr;
    b.mesh = pm.Finish();
    // Pieces with many thin details (windows, lettering) get a plain stand-in for far away.
    PieceMesh plain(key, true);
    build(plain);
    if (plain.mesh().subMeshCount() == b.mesh->subMeshCount() &&
        plain.mesh().triangleCount() * 10 < b.mesh->triangleCount() * 7) {
        b.mesh->farMesh = plain.Finish();
        b.mesh->farDistance = PieceMesh::kPlainDistance;
    }
    return cache.emplace(key, std::move(b)).first->second;
}

void AttachMesh(GameObject* go, const BuiltMesh& built, const std::shared_ptr<Material>& material, bool collider,
                int layer) {
    go->AddComponent<MeshRenderer>(built.mesh, material);
    if (collider && built.collision) go->AddComponent<MeshCollider>(built.collision);
    go->layer = layer;
}

GameObject* AddTrigger(GameObject* holder, const PieceInfo& info) {
    GameObject* t = holder;
    Vec3 size = info.hasTrigger ? info.triggerSize : info.size;
    Vec3 center = info.hasTrigger ? info.triggerCenter : Vec3::Zero();
    auto* box = t->AddComponent<BoxCollider>(size, center);
    box->isTrigger = true;
    // This changes the layer of the holder itself, so a holder should not also carry a mesh that
    // needs another layer.
    t->layer = LayerMask::IgnoreRaycast;
    return t;
}

}  // namespace orin::pieces
