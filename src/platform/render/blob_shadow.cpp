/*
 * Keeps a flat dark quad on the ground under its owner and moves, fades and widens it in each
 * LateUpdate. The quad mesh and the round texture are built once and shared, while the material
 * belongs to the component because its alpha changes with height. EnsureDisc runs from Awake and
 * again from LateUpdate, so a lost disc is replaced before it is placed.
 */
#include "platform/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

namespace orin {

BlobShadow::Probe BlobShadow::groundProbe;

namespace {

std::shared_ptr<Mesh> DiscMesh() {
    static std::shared_ptr<Mesh> m = [] {
        auto mesh = Mesh::Create("BlobShadow");
        mesh->AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, Color::White(), {0, 0}, {1, 1});
        mesh->Finish();
        return mesh;
    }();
    return m;
}

std::shared_ptr<Texture> DiscTexture() {
    static std::shared_ptr<Texture> t = [] {
        const int n = 64;
        auto tex = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres map into -1..1: x = 0 gives -0.984 and x = 63 gives 0.984.
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // Alpha falls to 0 at the inscribed circle, so the quad's corners stay clear. The
                // power 0.7 below keeps the middle dark for longer: 0.5 becomes about 0.62.
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                tex->SetPixel(x, y, Color(0, 0, 0, std::pow(a, 0.7f)));
            }
        tex->Apply();
        return tex;
    }();
    return t;
}

}  // namespace

void BlobShadow::Awake() { EnsureDisc(); }

void BlobShadow::EnsureDisc() {
    if (disc_) return;
    // The material outlives the disc, so a remade disc uses it again.
    if (!material_) {
        material_ = Material::Create(Color(1, 1, 1, strength), "BlobShadow");
        material_->blend = BlendMode::Transparent;
        material_->unlit = true;
        material_->mainTexture = DiscTexture();
        material_->renderQueue = -100;  // before other see-through things
    }
    // The disc is a root object so it does not tilt or scale with its owner; it is made again
    // when a scene load took it (an owner kept across loads).
    GameObject* d = GameObject::Create(gameObject()->name + " Shadow");
    auto* r = d->AddComponent<MeshRenderer>(DiscMesh(), material_);
    r->castShadows = false;
    r->receiveShadows = false;
    d->layer = gameObject()->layer;
    disc_ = d;
}

void BlobShadow::OnEnable() {
    if (disc_) disc_->SetActive(true);
}

void BlobShadow::OnDisable() {
    if (disc_) disc_->SetActive(false);
}

void BlobShadow::OnDestroy() {
    if (disc_) GameObject::Destroy(disc_.get());
}

void BlobShadow::LateUpdate() {
    EnsureDisc();
    GameObject* d = disc_.get();
    if (!d) return;
    bool wanted = !(onlyWithoutShadowMaps && QualityProfile::Current().shadows);
    // The probe starts half a metre up, so an owner whose origin touches the ground still has it
    // below; height takes the half metre off again.
    Vec3 from = transform().position() + Vec3{0, 0.5f, 0};
    Vec3 hit{from.x, 0, from.z}, normal = Vec3::Up();
    bool found = groundProbe ? groundProbe(from, hit, normal) : from.y >= 0;
    float height = from.y - 0.5f - hit.y;
    // With fadeHeight 6, an owner 3 above the ground gets 0.5. The 0.1 floor prevents a division
    // by zero.
    float fade = found ? std::clamp(1.0f - height / std::max(0.1f, fadeHeight), 0.0f, 1.0f) : 0.0f;
    if (!wanted || fade <= 0.01f) {
        if (d->activeSelf()) d->SetActive(false);
        return;
    }
    if (!d->activeSelf()) d->SetActive(true);
    material_->color = Color(1, 1, 1, strength * fade);
    // Lie on the ground, facing the owner's heading, a little above it to avoid flicker.
    Vec3 fwd = Vec3::ProjectOnPlane(transform().forward(), normal);
    // An owner pointing along the normal leaves no heading to project, so world forward is used.
    if (fwd.SqrLength() < 1e-6f) fwd = Vec3::ProjectOnPlane(Vec3::Forward(), normal);
    d->transform().SetPositionAndRotation(hit + normal * 0.04f, Quat::LookRotation(fwd.Normalized(), normal));
    float grow = 1.0f + (1.0f - fade) * 0.4f;  // softer and wider as the owner rises
    d->transform().SetLocalScale({size.x * grow, 1, size.y * grow});
}

}  // namespace orin
