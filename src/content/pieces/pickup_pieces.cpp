// Pickups and volumes: spinning coins (tagged "Coin" for the car's collect effect), stars, nitro
// cans, glowing boost pads, the fall volume under a course and the plain device volume; plus the
// bursts shown when a coin or a star is taken.
#include <cmath>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_templates.h"
#include "platform/engine/engine.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "stunt/nitro_triggerer.h"
#include "stunt/piece_catalogue.h"
#include "stunt/spinner.h"

namespace orin::pieces {

namespace {

// Walks counter-clockwise from straight up, alternating outer and inner radius. Five points give
// ten vertices 36 degrees apart: the first at (0, outer), the next at 126 degrees on the inner
// radius.
std::vector<Vec2> StarOutline(float outer, float inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);
        float r = i % 2 == 0 ? outer : inner;
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

// The first vertex is not repeated at the end; the outline is closed by whoever uses it.
std::vector<Vec2> Circle(float r, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

// The spinner goes on the model child, so the trigger on the root neither turns nor bobs with it.
void AddSpin(GameObject* model, const PieceInfo& info) {
    auto* s = model->AddComponent<Spinner>();
    s->degreesPerSecond = Num(info, "spin", 120);
    s->bobHeight = Num(info, "bob", 0);
}

// Sets up a one-shot puff: the steady rate is zero, so the particles come from the single burst at
// time 0. Speeds vary from 40% to 100% of the given value, 2 to 5 for a coin.
ParticleSystem* Burst(GameObject* go, Color a, Color b, int count, float speed) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count, 1, 0.1f}};
    ps->startSpeed = {speed * 0.4f, speed};
    ps->startLifetime = {0.35f, 0.7f};
    ps->startSize = {0.15f, 0.35f};
    ps->startColor = a;
    ps->startColor2 = b;
    ps->shape = ParticleShape::Sphere;
    ps->shapeRadius = 0.3f;
    ps->gravityModifier = 0.3f;
    ps->blend = ParticleBlend::Additive;
    // World space leaves the sparks where they were thrown even if the emitting object moves on.
    ps->simulationSpace = ParticleSpace::World;
    ps->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
    // Twice the burst size leaves headroom, so the cap cannot cut the burst short.
    ps->maxParticles = count * 2;
    return ps;
}

}  // namespace

GameObject* BuildPickupPiece(const PieceInfo& info) {
    const std::string& shape = info.shape;
    // Unknown shapes are turned away before anything is created, so returning null leaves no
    // object to clean up. The final else below relies on this check to mean "pad".
    if (shape != "coin" && shape != "star" && shape != "canister" && shape != "pad" && shape != "box") return nullptr;
    GameObject* root = GameObject::Create(info.name);

    if (shape == "box") {
        // Invisible volumes: the fall volume below the course, device volumes.
        AddTrigger(root, info);
        InstallCatalogueComponents(info, root);
        return root;
    }
    AddTrigger(root, info);
    GameObject* model = GameObject::Create("Model", root);
    if (shape == "coin") {
        // The tag belongs on the root, the object that carries the trigger, not on the model.
        root->tag = "Coin";
        float r = Num(info, "radius", 0.7f), t = Num(info, "thickness", 0.18f);
        Color face = Col(info, "face", Color::RGB255(255, 204, 51)), rim = Col(info, "rim", Color::RGB255(224, 160, 0));
        // The three prisms share a centre and grow thicker as they get smaller, so each shows on
        // both sides of the one before. With t = 0.18 the rim is 0.18 thick, the face 0.234 and
        // the star 0.288.
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            m.Prism(Circle(r, 18), t, {0, 0, 0}, rim, rim);
            m.Prism(Circle(r * 0.78f, 18), t * 1.3f, {0, 0, 0}, face, face);
            // A raised star on each face.
            m.Prism(StarOutline(r * 0.45f, r * 0.2f, 5), t * 1.6f, {0, 0, 0}, ShadeColor(face, 1.15f), rim);
        });
        model->AddComponent<MeshRenderer>(b.mesh, GlowMaterial());
    } else if (shape == "star") {
        float ro = Num(info, "outerRadius", 0.9f), ri = Num(info, "innerRadius", 0.42f), t = Num(info, "thickness", 0.3f);
        // The count is read as a number and truncated, so 5.9 gives five points.
        int pts = static_cast<int>(Num(info, "points", 5));
        Color face = Col(info, "face", Color::RGB255(255, 225, 77)), glow = Col(info, "glow", Color::RGB255(255, 245, 157));
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            m.Prism(StarOutline(ro, ri, pts), t, {0, 0, 0}, face, ShadeColor(face, 0.8f));
            m.Prism(StarOutline(ro * 0.55f, ri * 0.55f, pts), t * 1.4f, {0, 0, 0}, glow, glow);
        });
        model->AddComponent<MeshRenderer>(b.mesh, GlowMaterial());
    } else if (shape == "canister") {
        float r = Num(info, "radius", 0.4f), h = Num(info, "height", 1.0f);
        Color body = Col(info, "body", Color::RGB255(42, 168, 255)), cap = Col(info, "cap", Color::RGB255(236, 239, 241)),
              label = Col(info, "label", Color::RGB255(255, 61, 0));
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            // The parts stack to exactly the height h: for h = 1 the body runs from -0.5 to 0.3,
            // the shoulder to 0.42 and the neck to 0.5. The label is 3% wider than the body so
            // that it shows over it.
            m.Cylinder({0, -h * 0.5f, 0}, {0, h * 0.8f, 0}, r, r, 14, body);
            m.Cylinder({0, -h * 0.5f + h * 0.3f, 0}, {0, h * 0.22f, 0}, r * 1.03f, r * 1.03f, 14, label, false);
            m.Cylinder({0, h * 0.3f, 0}, {0, h * 0.12f, 0}, r, r * 0.55f, 14, cap);
            m.Cylinder({0, h * 0.42f, 0}, {0, h * 0.08f, 0}, r * 0.3f, r * 0.3f, 10, cap);
        });
        model->AddComponent<MeshRenderer>(b.mesh, SolidMaterial());
    } else {  // pad
        float len = Num(info, "length", 6), w = Num(info, "width", 5), th = Num(info, "thickness", 0.06f);
        int chev = static_cast<int>(Num(info, "chevrons", 3));
        Color base = Col(info, "base", Color::RGB255(11, 61, 79)), arrows = Col(info, "chevrons", Color::RGB255(0, 229, 255));
        const BuiltMesh& b = CachedMesh(info.name, [&](PieceMesh& m) {
            m.Box({0, th * 0.5f, 0}, {w, th, len}, base);
            // Dividing by chev + 1 leaves room at both ends and keeps a count of zero from
            // dividing by zero. With length 6 and three chevrons the step is 1.5, and after the
            // shift of 0.3 steps they lie at z = -1.95, -0.45 and 1.05.
            float step = len / static_cast<float>(chev + 1);
            for (int i = 0; i < chev; ++i) {
                float z = -len * 0.5f + step * static_cast<float>(i + 1) - step * 0.3f;
                for (float sg : {-1.0f, 1.0f}) {
                    // Opposite yaw swings the outer ends of the two bars back towards -Z, so they
                    // meet at the centre line in a tip pointing to +Z.
                    Quat rot = Quat::Euler(0, sg * 35.0f, 0);
                    m.Box({sg * w * 0.2f, th + 0.01f, z}, {w * 0.48f, 0.02f, 0.45f}, arrows, rot);
                }
            }
        });
        model->AddComponent<MeshRenderer>(b.mesh, GlowMaterial());
        InstallCatalogueComponents(info, root);
        // The NitroTriggerer can only come from the catalogue components, so this must follow
        // their installation. A pad without one is left as it is.
        if (auto* pad = root->GetComponent<NitroTriggerer>()) pad->padRenderer = model->GetComponent<MeshRenderer>();
        // Leaving here skips AddSpin, so the pad lies still on the track.
        return root;
    }
    AddSpin(model, info);
    InstallCatalogueComponents(info, root);
    return root;
}

// Each Has check makes repeated calls harmless and keeps a template already registered under that
// name. The bursts differ in colour, count and speed, with the star's the largest and fastest at
// 40 particles and speed 7.
void RegisterEffectTemplates() {
    if (!Templates::Has("CoinBurst"))
        Templates::Register("CoinBurst", [] {
            GameObject* go = GameObject::Create("CoinBurst");
            Burst(go, Color::RGB255(255, 220, 80), Color::RGB255(255, 255, 200), 24, 5);
            return go;
        });
    if (!Templates::Has("StarBurst"))
        Templates::Register("StarBurst", [] {
            GameObject* go = GameObject::Create("StarBurst");
            Burst(go, Color::RGB255(255, 240, 120), Color::RGB255(120, 220, 255), 40, 7);
            return go;
        });
    if (!Templates::Has("NitroBurst"))
        Templates::Register("NitroBurst", [] {
            GameObject* go = GameObject::Create("NitroBurst");
            Burst(go, Color::RGB255(60, 180, 255), Color::RGB255(200, 240, 255), 30, 6);
            return go;
        });
}

}  // namespace orin::pieces
