#include "content/lobby/lobby_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "content/pieces/piece_templates.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "stunt/lobby/activate_levels.h"
#include "stunt/lobby/free_mode_manager.h"

namespace orin::lobby {

namespace {

using pieces::BuiltMesh;
using pieces::CachedMesh;
using pieces::SolidMaterial;

// Lights that shine in their own colours whatever the sun does: gates, numbers, lamps.
std::shared_ptr<Material>& GlowSlot() {
    static std::shared_ptr<Material> m;
    return m;
}
const bool kReset = [] {
    Engine::AddResetHook([] { GlowSlot().reset(); });
    return true;
}();
std::shared_ptr<Material> GlowMaterial() {
    (void)kReset;
    auto& m = GlowSlot();
    if (!m) m = Material::Unlit(Color::White(), "LobbyGlow");
    return m;
}

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kRoadWidth = 14.0f;
constexpr float kRoadY = 0.04f;

const Color kGrass = Color::RGB255(112, 178, 84);
const Color kGrassDark = Color::RGB255(96, 160, 74);
const Color kAsphalt = Color::RGB255(58, 62, 70);
const Color kPaving = Color::RGB255(214, 204, 182);
const Color kLine = Color::RGB255(240, 240, 232);
const Color kSand = Color::RGB255(232, 212, 160);

// The fifteen gates' colours, round the colour wheel.
Color PortalColor(int k) {
    static const Color c[15] = {
        Color::RGB255(0, 200, 255),  Color::RGB255(80, 140, 255), Color::RGB255(150, 100, 255), Color::RGB255(220, 90, 255),
        Color::RGB255(255, 80, 200), Color::RGB255(255, 80, 110), Color::RGB255(255, 120, 60),  Color::RGB255(255, 170, 40),
        Color::RGB255(250, 220, 40), Color::RGB255(170, 230, 50), Color::RGB255(70, 220, 90),   Color::RGB255(40, 220, 170),
        Color::RGB255(150, 210, 230), Color::RGB255(190, 200, 215), Color::RGB255(240, 240, 255)};
    return c[std::clamp(k, 1, 15) - 1];
}

Vec3 Polar(float angleDeg, float radius, float y = 0) {
    return {std::cos(angleDeg * kDeg) * radius, y, std::sin(angleDeg * kDeg) * radius};
}
// The heading (degrees about +Y) of a direction in the ground plane.
float HeadingOf(const Vec3& d) { return std::atan2(d.x, d.z) / kDeg; }

// The spur from the ring out through portal k, as (angle offset, radius) pairs, in driving order.
struct SpurPoint {
    float da, r;
};
const SpurPoint kSpur[] = {{-10, kRingRadius}, {-6.5f, kRingRadius + 3}, {-3.5f, kRingRadius + 10},
                           {-1.4f, kRingRadius + 21}, {0, kRingRadius + 34}, {0, kRingRadius + 52},
                           {0, kRingRadius + 86}};
constexpr float kGateRadius = kRingRadius + 52;

// A road strip along a polyline (local, y up), `width` wide, into `m`.
void Strip(PieceMesh& m, const std::vector<Vec3>& pts, float width, Color c, float y) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec3 a = pts[i], b = pts[i + 1];
        Vec3 d = (b - a).Normalized();
        Vec3 prevD = i > 0 ? (a - pts[i - 1]).Normalized() : d;
        Vec3 nextD = i + 2 < pts.size() ? (pts[i + 2] - b).Normalized() : d;
        auto side = [](const Vec3& dir) { return Vec3::Cross(Vec3::Up(), dir).Normalized(); };
        Vec3 sa = side((d + prevD).Normalized()) * (width * 0.5f), sb = side((d + nextD).Normalized()) * (width * 0.5f);
        Vec3 la = a + sa, ra = a - sa, lb = b + sb, rb = b - sb;
        la.y = ra.y = lb.y = rb.y = y;
        m.QuadFacing(la, lb, rb, ra, c, Vec3::Up());
    }
}

std::vector<Vec3> RingPoints(float radius, int segments) {
    std::vector<Vec3> pts;
    for (int i = 0; i <= segments; ++i) pts.push_back(Polar(360.0f * static_cast<float>(i) / static_cast<float>(segments), radius));
    return pts;
}

std::vector<Vec3> SpurPoints(int k) {
    std::vector<Vec3> pts;
    float a = PortalAngle(k);
    for (const SpurPoint& s : kSpur) pts.push_back(Polar(a + s.da, s.r));
    return pts;
}

GameObject* Place(const std::string& tmpl, GameObject* parent, const Vec3& local, float heading, const Vec3& scale = Vec3::One()) {
    GameObject* g = Templates::Instantiate(tmpl, Vec3::Zero(), Quat::Identity(), parent);
    if (!g) return nullptr;
    g->transform().SetLocalPosition(local);
    g->transform().SetLocalRotation(Quat::Euler(0, heading, 0));
    g->transform().SetLocalScale(scale);
    return g;
}

GameObject* MeshObject(const std::string& name, const BuiltMesh& built, const std::shared_ptr<Material>& mat, GameObject* parent,
                       bool collider, bool shadows = false) {
    GameObject* go = GameObject::Create(name, parent);
    pieces::AttachMesh(go, built, mat, collider);
    if (auto* mr = go->GetComponent<MeshRenderer>()) mr->castShadows = shadows;
    return go;
}

// ---- the island ----------------------------------------------------------------------------

void Ground(GameObject* root) {
    // Grass in big tiles with a gentle checker of shades, sand round the edge; one mesh.
    const BuiltMesh& g = CachedMesh("LobbyGround", [](PieceMesh& m) {
        const float cell = 125.0f;
        for (float x = -kIslandHalf; x < kIslandHalf; x += cell)
            for (float z = -kIslandHalf; z < kIslandHalf; z += cell) {
                int ix = static_cast<int>((x + kIslandHalf) / cell), iz = static_cast<int>((z + kIslandHalf) / cell);
                Color c = (ix + iz) % 2 ? kGrass : kGrassDark;
                m.QuadFacing({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z}, c, Vec3::Up());
            }
        // The beach slopes from the grass down under the sea.
        const float h = kIslandHalf, b = kIslandHalf + 40;
        Vec3 in[4] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        Vec3 out[4] = {{-b, -2.2f, -b}, {b, -2.2f, -b}, {b, -2.2f, b}, {-b, -2.2f, b}};
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            m.Quad(in[i], in[j], out[j], out[i], kSand, Vec3{0, 50, 0});
        }
    });
    GameObject* ground = MeshObject("Ground", g, SolidMaterial(), root, false);
    // The ground's body: one box under the whole island.
    auto* box = ground->AddComponent<BoxCollider>(Vec3{2 * kIslandHalf, 4, 2 * kIslandHalf}, Vec3{0, -2, 0});
    (void)box;

    // A wall of rocks round the island keeps cars on it: low walls with boulders along them.
    for (int side = 0; side < 4; ++side) {
        GameObject* wall = GameObject::Create("IslandWall" + std::to_string(side), root);
        Vec3 c = side == 0 ? Vec3{0, 2, -kIslandHalf + 6} : side == 1 ? Vec3{kIslandHalf - 6, 2, 0}
                 : side == 2 ? Vec3{0, 2, kIslandHalf - 6} : Vec3{-kIslandHalf + 6, 2, 0};
        Vec3 size = side % 2 == 0 ? Vec3{2 * kIslandHalf, 4, 3} : Vec3{3, 4, 2 * kIslandHalf};
        wall->transform().SetLocalPosition(c);
        wall->AddComponent<BoxCollider>(size);
    }
    const BuiltMesh& w = CachedMesh("LobbyWall", [](PieceMesh& m) {
        const Color stone = Color::RGB255(150, 144, 132), top = Color::RGB255(176, 170, 156);
        const float h = kIslandHalf - 6;
        m.Box2({0, 1.6f, -h}, {2 * h + 3, 3.2f, 3}, stone, top);
        m.Box2({0, 1.6f, h}, {2 * h + 3, 3.2f, 3}, stone, top);
        m.Box2({-h, 1.6f, 0}, {3, 3.2f, 2 * h - 3}, stone, top);
        m.Box2({h, 1.6f, 0}, {3, 3.2f, 2 * h - 3}, stone, top);
    });
    MeshObject("WallStones", w, SolidMaterial(), root, false);
    for (int i = 0; i < 24; ++i) {
        float t = -kIslandHalf + 20 + static_cast<float>(i % 6) * 190.0f;
        int side = i / 6;
        Vec3 at = side == 0 ? Vec3{t, 0, -kIslandHalf + 10} : side == 1 ? Vec3{kIslandHalf - 10, 0, t}
                  : side == 2 ? Vec3{-t, 0, kIslandHalf - 10} : Vec3{-kIslandHalf + 10, 0, -t};
        Place("BigRock", root, at, static_cast<float>(i * 47 % 360), Vec3{1.6f, 1.3f, 1.6f});
    }
}

void Roads(GameObject* root) {
    const BuiltMesh& roads = CachedMesh("LobbyRoads", [](PieceMesh& m) {
        // The ring boulevard with its edge lines and a dashed middle.
        auto ring = RingPoints(kRingRadius, 96);
        Strip(m, ring, kRoadWidth, kAsphalt, kRoadY);
        Strip(m, RingPoints(kRingRadius + kRoadWidth * 0.5f - 0.6f, 96), 0.35f, kLine, kRoadY + 0.01f);
        Strip(m, RingPoints(kRingRadius - kRoadWidth * 0.5f + 0.6f, 96), 0.35f, kLine, kRoadY + 0.01f);
        for (int i = 0; i < 192; i += 2) {
            float a0 = 360.0f * static_cast<float>(i) / 192.0f, a1 = a0 + 360.0f / 192.0f * 0.6f;
            Strip(m, {Polar(a0, kRingRadius), Polar(a1, kRingRadius)}, 0.3f, kLine, kRoadY + 0.01f);
        }
        // Four avenues from the ring into the plaza.
        for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
            Strip(m, {Polar(a, kRingRadius - 6), Polar(a, 46)}, 12.0f, kAsphalt, kRoadY);
            Strip(m, {Polar(a, kRingRadius - 8), Polar(a, 48)}, 0.3f, kLine, kRoadY + 0.01f);
        }
        // The plaza: a paved disc with a darker ring round the lighthouse.
        const int seg = 40;
        for (int i = 0; i < seg; ++i) {
            float a0 = 360.0f * static_cast<float>(i) / seg, a1 = 360.0f * static_cast<float>(i + 1) / seg;
            m.QuadFacing(Polar(a0, 14, kRoadY), Polar(a0, 52, kRoadY), Polar(a1, 52, kRoadY), Polar(a1, 14, kRoadY),
                         i % 2 ? kPaving : ShadeColor(kPaving, 0.93f), Vec3::Up());
        }
        // Each portal's spur, with a paved apron before the gate.
        for (int k = 1; k <= FreeModeManager::kPortals; ++k) {
            auto spur = SpurPoints(k);
            Strip(m, spur, 12.0f, kAsphalt, kRoadY + 0.005f);
            float a = PortalAngle(k);
            Strip(m, {Polar(a, kGateRadius - 12), Polar(a, kGateRadius + 10)}, 24.0f, ShadeColor(PortalColor(k), 0.55f),
                  kRoadY + 0.008f);
        }
    });
    MeshObject("Roads", roads, SolidMaterial(), root, false);
}

// Seven-segment figures made of boxes ("12", "3/8"), centred on `c`, readable from both sides.
void Digits(PieceMesh& m, const std::string& s, const Vec3& c, float h, Color col) {
    static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    float w = h * 0.55f, t = h * 0.14f, gap = h * 0.25f;
    float total = static_cast<float>(s.size()) * w + static_cast<float>(s.size() - 1) * gap;
    for (size_t i = 0; i < s.size(); ++i) {
        float x0 = c.x - total * 0.5f + static_cast<float>(i) * (w + gap);
        float xm = x0 + w * 0.5f, y0 = c.y - h * 0.5f;
        // Deeper than the board they sit in, so they read from both sides.
        auto bar = [&](Vec3 p, Vec3 size, const Quat& r = Quat::Identity()) { m.Box(p, {size.x, size.y, 1.3f}, col, r); };
        if (s[i] == '/') {
            bar({xm, c.y, c.z}, {t, h * 1.05f, t}, Quat::Euler(0, 0, -28));
            continue;
        }
        if (s[i] < '0' || s[i] > '9') continue;
        int bits = seg[s[i] - '0'];
        if (bits & 0x01) bar({xm, y0 + h - t * 0.5f, c.z}, {w, t, t});
        if (bits & 0x02) bar({x0 + w - t * 0.5f, y0 + h * 0.75f, c.z}, {t, h * 0.5f, t});
        if (bits & 0x04) bar({x0 + w - t * 0.5f, y0 + h * 0.25f, c.z}, {t, h * 0.5f, t});
        if (bits & 0x08) bar({xm, y0 + t * 0.5f, c.z}, {w, t, t});
        if (bits & 0x10) bar({x0 + t * 0.5f, y0 + h * 0.25f, c.z}, {t, h * 0.5f, t});
        if (bits & 0x20) bar({x0 + t * 0.5f, y0 + h * 0.75f, c.z}, {t, h * 0.5f, t});
        if (bits & 0x40) bar({xm, y0 + h * 0.5f, c.z}, {w, t, t});
    }
}

void Portal(GameObject* root, int k) {
    float a = PortalAngle(k);
    Vec3 at = Polar(a, kGateRadius);
    Vec3 out = Polar(a, 1).Normalized();
    GameObject* portal = GameObject::Create("Portal" + std::to_string(k), root);
    portal->transform().SetLocalPosition(at);
    portal->transform().SetLocalRotation(Quat::Euler(0, HeadingOf(out), 0));
    Color col = PortalColor(k);

    // The arch: two pillars and a beam, solid; the number board on top; the beacon beside it.
    const BuiltMesh& arch = CachedMesh("LobbyPortalArch" + std::to_string(k), [k, col](PieceMesh& m) {
        const Color stone = Color::RGB255(70, 76, 96), trim = ShadeColor(col, 0.8f);
        for (float x : {-9.5f, 9.5f}) {
            m.Box2({x, 7, 0}, {2.4f, 14, 2.4f}, stone, trim, Quat::Identity(), true);
            m.Box({x, 0.4f, 0}, {3.2f, 0.8f, 3.2f}, trim);
        }
        m.Box2({0, 14.8f, 0}, {22, 1.8f, 2.6f}, stone, trim, Quat::Identity(), true);
        m.Box({0, 20.9f, 0}, {11, 10.2f, 0.8f}, ShadeColor(stone, 0.7f));
        // Beacon mast beside the arch.
        m.Box({12.5f, 16, -2}, {0.8f, 32, 0.8f}, stone);
        (void)k;
    });
    MeshObject("Arch", arch, SolidMaterial(), portal, true, true);
    const BuiltMesh& glow = CachedMesh("LobbyPortalGlow" + std::to_string(k), [k, col](PieceMesh& m) {
        // The gate's shimmering face, the number in light and the beacon's lamp.
        m.Box({0, 6.9f, 0}, {16.6f, 13.2f, 0.25f}, ShadeColor(col, 0.9f));
        Digits(m, std::to_string(k), {0, 22.9f, 0.0f}, 4.6f, Color::White());
        m.Sphere({12.5f, 33, -2}, 1.6f, 8, 6, col);
    });
    MeshObject("Gate", glow, GlowMaterial(), portal, false);

    // The progress lamps along the beam (rebuilt as levels are driven).
    GameObject* lampsObj = GameObject::Create("Lamps", portal);
    std::vector<std::shared_ptr<Material>> lampMats{GlowMaterial()};
    auto* lamps = lampsObj->AddComponent<MeshRenderer>(Mesh::Create("PortalLamps"), lampMats);
    lamps->castShadows = false;
    auto* board = portal->AddComponent<PortalBoard>();
    board->portal = k;
    board->lamps = lamps;

    // The trigger volume inside the arch.
    GameObject* trigger = GameObject::Create("PortalTrigger", portal);
    trigger->transform().SetLocalPosition({0, 4, 0});
    auto* box = trigger->AddComponent<BoxCollider>(Vec3{16, 8, 3});
    box->isTrigger = true;
    trigger->layer = LayerMask::IgnoreRaycast;
    trigger->AddComponent<ActivateLevels>()->TriggerNbr = k;

    Place("Flag", portal, {-12.5f, 0, 2}, 0);
}

void Landmarks(GameObject* root) {
    // The plaza's lighthouse and the town's blocks.
    Place("LightHouse", root, {0, 0, 0}, 0, Vec3{1.4f, 1.4f, 1.4f});
    for (int i = 0; i < 6; ++i) {
        Vec3 p = Polar(20.0f + 12.0f * static_cast<float>(i), 150.0f + 28.0f * static_cast<float>(i % 3));
        Place("Building", root, p, 20.0f * static_cast<float>(i), Vec3::One());
    }
    for (int i = 0; i < 5; ++i) Place("Building", root, Polar(200.0f + 9.0f * static_cast<float>(i), 175.0f), 90.0f + 15 * i);
    // Windmill fields between the ring and the beach, and huts on the shore.
    for (int i = 0; i < 4; ++i) Place("WindMill", root, Polar(120.0f + 18.0f * static_cast<float>(i), 430.0f), 200.0f - 30 * i);
    for (int i = 0; i < 5; ++i) Place("WoodenHut", root, Polar(300.0f + 9.0f * static_cast<float>(i), 440.0f), 40.0f * i);
    // Palms along the ring's inner edge.
    for (int i = 0; i < 36; ++i) {
        float a = 10.0f * static_cast<float>(i) + 5;
        Place(i % 3 == 0 ? "PineTree" : "PalmTree", root, Polar(a, kRingRadius - 16), a * 3.0f);
    }
    // Groves in the fields between the avenues, inside and outside the ring.
    const float groves[][2] = {{45, 120}, {135, 110}, {225, 125}, {315, 115}, {60, 410}, {250, 415}, {20, 400}, {340, 420}};
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < 5; ++i) {
            float a = groves[g][0] + static_cast<float>((i * 37) % 11) - 5.0f;
            float r = groves[g][1] + static_cast<float>((i * 53) % 23) - 11.0f;
            Place(i % 2 ? "PineTree" : "PalmTree", root, Polar(a, r), static_cast<float>(i * 71 + g * 13));
        }
    // In the sky: a balloon and a blimp.
    Place("HotAirBaloon", root, {-120, 70, 140}, 0);
    Place("Blimp", root, {160, 95, -60}, 120);
}

void RampPark(GameObject* root) {
    // Jumps to play on inside the ring: kickers across the open fields, a wooden jump track, a
    // big ramp with a landing deck, and container stacks to drive round.
    struct R {
        const char* piece;
        Vec3 at;
        float heading;
        Vec3 scale;
    };
    const R ramps[] = {
        {"SmallRamp", {-150, 0, 60}, 90, {1.4f, 1, 1.4f}},      {"Ramp1", {-200, 0, -90}, 0, {1.2f, 1, 1.2f}},
        {"WoodenJumpTracks", {110, 0, 120}, 315, {1, 1, 1}},     {"Ramp6", {140, 0, -150}, 270, {1, 1, 1}},
        {"SmallRamp", {-60, 0, -180}, 180, {1.2f, 1, 1.2f}},     {"Ramp1", {80, 0, 210}, 200, {1.2f, 1, 1.2f}},
        {"SmallRamp", {200, 0, 30}, 45, {1.3f, 1, 1.3f}},        {"Ramp1", {-200, 0, 140}, 135, {1.1f, 1, 1.1f}},
    };
    for (const R& r : ramps) Place(r.piece, root, r.at, r.heading, r.scale);
    // The big ones: a loop on the south-east field, a kicker that throws cars far over the grass and
    // a long launch ramp toward the town.
    Place("Loop", root, {60, 0, -230}, 90, Vec3::One());
    Place("Ramp3", root, {40, 0, -110}, 90, Vec3::One());
    Place("Ramp2", root, {-20, 0, 200}, 270, {1.2f, 1, 1.2f});
    const char* boxes[] = {"RedContainer", "OrangeContainer", "GreenContainer"};
    for (int i = 0; i < 9; ++i) {
        Vec3 p{-90.0f + 14.0f * static_cast<float>(i % 3), 0, 120.0f + 10.0f * static_cast<float>(i / 3)};
        Place(boxes[i % 3], root, p, 90.0f * static_cast<float>(i % 2));
    }
    for (int i = 0; i < 6; ++i) Place("WoodenBox", root, {170.0f + 4.0f * static_cast<float>(i), 0, 60.0f}, 15.0f * i);
}

void Coins(GameObject* root) {
    // Rows of five along the ring, a row on each avenue and arcs over some kickers.
    for (int row = 0; row < 18; ++row) {
        float a0 = 20.0f * static_cast<float>(row) + 8.0f;
        if (std::fabs(a0 - 270.0f) < 16.0f) continue;  // the lobby start stays clear
        float lane = row % 2 ? 3.0f : -3.0f;
        for (int i = 0; i < 5; ++i) {
            float a = a0 + static_cast<float>(i) * 0.9f;
            Place("Coin", root, Polar(a, kRingRadius + lane, 1.0f), -a);
        }
    }
    for (float a : {0.0f, 90.0f, 180.0f, 270.0f})
        for (int i = 0; i < 5; ++i) Place("Coin", root, Polar(a, 120.0f + 8.0f * static_cast<float>(i), 1.0f), 90 - a);
}

GameObject* BuildIsland() {
    EnsurePieceTemplates();
    GameObject* root = GameObject::Create("LobbyEnvironment");
    root->transform().SetPosition(IslandCentre());
    Ground(root);
    Roads(root);
    for (int k = 1; k <= FreeModeManager::kPortals; ++k) Portal(root, k);
    Landmarks(root);
    RampPark(root);
    Coins(root);
    return root;
}

GameObject* BuildReturnShine() {
    // A gold ring of light under the car and sparks rising from it.
    GameObject* root = GameObject::Create("LobbyReturnShine");
    const BuiltMesh& ring = CachedMesh("LobbyReturnRing", [](PieceMesh& m) {
        const int seg = 28;
        for (int i = 0; i < seg; ++i) {
            float a0 = 360.0f * static_cast<float>(i) / seg, a1 = 360.0f * static_cast<float>(i + 1) / seg;
            m.QuadFacing(Polar(a0, 2.6f, 0.08f), Polar(a0, 3.2f, 0.08f), Polar(a1, 3.2f, 0.08f), Polar(a1, 2.6f, 0.08f),
                         Color::RGB255(255, 206, 60), Vec3::Up());
        }
    });
    MeshObject("Ring", ring, GlowMaterial(), root, false);
    return root;
}

}  // namespace

Vec3 IslandCentre() { return {0, 0, -1800}; }

float PortalAngle(int portal) { return -90.0f + 22.0f * static_cast<float>(portal); }

Vec3 PortalGate(int portal) { return IslandCentre() + Polar(PortalAngle(portal), kGateRadius, 0); }

Pose PortalApproach(int portal) {
    float a = PortalAngle(portal);
    Vec3 p = IslandCentre() + Polar(a, kGateRadius - 24, 0.6f);
    return {p, Quat::Euler(0, HeadingOf(Polar(a, 1)), 0)};
}

Pose LobbyStart() {
    // On the ring, due south of the plaza, facing along the ring toward portal 1.
    return {IslandCentre() + Polar(-90.0f, kRingRadius + 3.0f, 0.6f), Quat::Euler(0, 90, 0)};
}

Pose CarrierStart() { return {{0, 14.5f, 10}, Quat::Identity()}; }
Pose MountainStart() { return {{-2600, 12.5f, 10}, Quat::Identity()}; }

std::vector<PathPoint> RouteToPortal(const Vec3& from, int portal) {
    std::vector<PathPoint> out;
    if (portal < 1 || portal > FreeModeManager::kPortals) return out;
    Vec3 local = from - IslandCentre();
    float start = std::atan2(local.z, local.x) / kDeg;
    float turnOff = PortalAngle(portal) + kSpur[0].da;
    float end = turnOff;
    while (end < start + 2.0f) end += 360.0f;
    auto add = [&](const Vec3& p, float speed, float width) {
        PathPoint w;
        w.position = IslandCentre() + p + Vec3{0, 0.3f, 0};
        w.speed = speed;
        w.width = width;
        out.push_back(w);
    };
    // Along the ring, on the outer lane, slowing for the turn-off.
    for (float a = start + 2.0f; a < end; a += 5.0f) {
        float left = (end - a) * kDeg * kRingRadius;  // metres to the turn-off
        add(Polar(a, kRingRadius + 3.0f), std::clamp(8.0f + left * 0.12f, 8.0f, 24.0f), kRoadWidth);
    }
    float a = PortalAngle(portal);
    for (size_t i = 0; i < std::size(kSpur); ++i) add(Polar(a + kSpur[i].da, kSpur[i].r), i < 4 ? 8.0f : 11.0f, 12.0f);
    return out;
}

void EnsureLobbyTemplates() {
    if (!Templates::Has("LobbyEnvironment")) Templates::Register("LobbyEnvironment", [] { return BuildIsland(); });
    if (!Templates::Has("LobbyReturnShine")) Templates::Register("LobbyReturnShine", [] { return BuildReturnShine(); });
}

GameObject* BuildSea() {
    const BuiltMesh& sea = CachedMesh("LobbySea", [](PieceMesh& m) {
        const float half = 5000, cell = 500;
        const Color water = Color::RGB255(38, 150, 196);
        for (float x = -half; x < half; x += cell)
            for (float z = -half; z < half; z += cell) {
                float k = 0.94f + 0.06f * std::sin(x * 0.013f + z * 0.021f);
                m.QuadFacing({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z},
                             Color{water.r * k, water.g * k, water.b * k, 1}, Vec3::Up());
            }
    });
    auto mat = Material::Create(Color::White(), "LobbySea");
    mat->specular = 0.5f;
    mat->glossiness = 60;
    GameObject* go = GameObject::Create("Sea");
    pieces::AttachMesh(go, sea, mat, false);
    if (auto* mr = go->GetComponent<MeshRenderer>()) mr->castShadows = false;
    go->transform().SetPosition({0, -0.6f, -1000});
    return go;
}

GameObject* BuildCarrier() {
    // A grey carrier under the deck the carrier levels start on (the deck itself is the level's
    // first piece): hull, bow, the island tower beside the deck and a few parked jets' shapes.
    GameObject* root = GameObject::Create("CarrierStartPoint");
    const BuiltMesh& hull = CachedMesh("LobbyCarrier", [](PieceMesh& m) {
        const Color grey = Color::RGB255(118, 126, 138), dark = Color::RGB255(78, 84, 94), red = Color::RGB255(150, 52, 48);
        m.Box2({0, 6.4f, 30}, {40, 13, 120}, grey, dark);
        m.Box({0, 0.8f, 30}, {40.5f, 2.4f, 120.5f}, red);
        m.Prism({{-20, 0}, {20, 0}, {0, 26}}, 13, {0, 6.4f, 90}, grey, grey, Quat::Euler(-90, 0, 0));
        m.Box2({26, 18, 40}, {8, 12, 26}, grey, dark);
        m.Box({26, 27, 44}, {3, 6, 3}, dark);
        for (int i = 0; i < 6; ++i) m.Box({24.5f, 21, 30.0f + 3.5f * static_cast<float>(i)}, {0.3f, 1.2f, 2.4f}, Color::RGB255(40, 60, 90));
    });
    MeshObject("Hull", hull, SolidMaterial(), root, false, false);
    return root;
}

void PortalBoard::Update() {
    if (FreeModeManager::PortalCounter(portal) != shownCounter_ || FreeModeManager::PortalCleared(portal) != shownCleared_)
        Refresh();
}

void PortalBoard::Refresh() {
    if (!lamps) return;
    int n = FreeModeManager::PortalLevelCount(portal);
    int c = FreeModeManager::PortalCounter(portal);
    bool cleared = FreeModeManager::PortalCleared(portal);
    shownCounter_ = c;
    shownCleared_ = cleared;
    PieceMesh m("PortalLamps");
    const float spacing = 1.6f;
    for (int i = 0; i < n; ++i) {
        float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * spacing;
        Color col = cleared ? Color::RGB255(80, 255, 120) : i < c - 1 ? Color::RGB255(255, 200, 40) : Color::RGB255(40, 44, 60);
        for (float z : {1.45f, -1.45f}) m.Box({x, 14.8f, z}, {1.0f, 1.0f, 0.3f}, col);
    }
    // Under the number, the level the portal leads to next ("3/8"), green once driven to its end.
    Color figure = cleared ? Color::RGB255(80, 255, 120) : Color::RGB255(255, 200, 40);
    Digits(m, std::to_string(c) + "/" + std::to_string(n), {0, 17.9f, 0}, 2.2f, figure);
    lamps->mesh = m.Finish();
}

}  // namespace orin::lobby
