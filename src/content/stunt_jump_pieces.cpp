// The pieces of a scripted stunt jump that the generic piece builders do not make: the spectator
// camera on its tripod (the camera off until the jump; its LookAt comes with the catalogue's
// components) and the painted landing target. Registered before the catalogue's templates, so
// these are the ones used.
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "stunt/tricks/look_at.h"

namespace orin {

namespace {

std::shared_ptr<Material> Paint() {
    static std::shared_ptr<Material> m = Material::Create(Color::White(), "StuntJumpPaint");
    return m;
}

std::shared_ptr<Mesh> Merge(const char* name, std::initializer_list<std::pair<std::shared_ptr<Mesh>, Mat4>> parts) {
    auto m = Mesh::Create(name);
    for (auto& [part, at] : parts) m->Append(*part, at);
    m->RecalculateBounds();
    return m;
}

Mat4 At(const Vec3& p, const Quat& r = Quat::Identity()) { return Mat4::TRS(p, r, Vec3::One()); }

}  // namespace

ORIN_TEMPLATE("SpectatorCamera") {
    static std::shared_ptr<Mesh> rig = [] {
        const Color body = Color::RGB255(38, 50, 56), lens = Color::RGB255(144, 164, 174), legs = Color::RGB255(84, 110, 122);
        auto legMesh = MeshShapes::Cylinder(0.03f, 1.6f, 6, true, legs);
        return Merge("SpectatorRig",
                     {{MeshShapes::Box({0.42f, 0.34f, 0.6f}, body), At({0, 0, -0.05f})},
                      {MeshShapes::Cylinder(0.12f, 0.24f, 12, true, lens), At({0, 0, 0.34f}, Quat::AngleAxis(90, Vec3::Right()))},
                      {legMesh, At({0, -0.95f, 0.3f}, Quat::AngleAxis(12, Vec3::Right()))},
                      {legMesh, At({-0.26f, -0.95f, -0.15f}, Quat::Euler(-8, 0, -12))},
                      {legMesh, At({0.26f, -0.95f, -0.15f}, Quat::Euler(-8, 0, 12))}});
    }();
    GameObject* root = GameObject::Create("SpectatorCamera");
    auto* cam = root->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 2000;
    cam->depth = 5;  // over the driving camera once the jump switches it on
    cam->SetEnabled(false);
    root->AddComponent<LookAt>();
    // The rig stands below the lens, a little behind it, so it stays out of its own view.
    GameObject* model = CreateMeshObject("Rig", rig, Paint(), root);
    model->transform().SetLocalPosition({0, -0.2f, -0.6f});
    return root;
}

ORIN_TEMPLATE("LandingPoint") {
    static std::shared_ptr<Mesh> pad = [] {
        const Color white = Color::RGB255(255, 255, 255), red = Color::RGB255(229, 57, 53);
        return Merge("LandingPad", {{MeshShapes::Cylinder(3.2f, 0.03f, 28, false, white), At({0, 0.03f, 0})},
                                    {MeshShapes::Cylinder(2.6f, 0.035f, 28, false, red), At({0, 0.04f, 0})},
                                    {MeshShapes::Cylinder(1.6f, 0.04f, 28, false, white), At({0, 0.05f, 0})},
                                    {MeshShapes::Cylinder(0.8f, 0.045f, 20, false, red), At({0, 0.06f, 0})}});
    }();
    GameObject* root = GameObject::Create("LandingPoint");
    CreateMeshObject("Pad", pad, Paint(), root);
    return root;
}

}  // namespace orin
