/*
 * Builds the land around a driving line in five environments, each with its own sun, and leaves
 * one of them showing. BuildEnvironmentWorld creates the suns and scenery sets first, then fills a
 * SkyboxSwitcher whose entries name what to show and hide for each environment. The scenery
 * builders draw random numbers from the site's seed through a Placer, which keeps shapes clear of
 * the line. Most shapes are gathered in Chunks, and nothing appears from those until Emit turns
 * the squares into objects under the set's root. Night adds road lights, when the site asks for
 * them, and headlights.
 */
#include "content/environments/environment_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "platform/engine/game_object.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky.h"
#include "presentation/headlights.h"
#include "presentation/skybox_switcher.h"

namespace orin {

namespace {

// The position is the environment number minus one, so CITY at index 3 is number 4.
// EnvironmentNumber compares these spellings exactly, so they must match the names it is given.
const char* kNames[5] = {"SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"};
constexpr float kCell = 400.0f;  // scenery is merged per square of land this wide

// Height is left out, so a piece of road high above the land keeps scenery away just as a low one
// does.
float Horizontal(const Vec3& a, const Vec3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Projects p onto the segment as seen from above and clamps to its ends. With a = (0,0,0), b =
// (10,0,0) and p = (13,0,4), t is 1.3, clamped to 1, and the distance is 5. A segment with almost
// no horizontal length is treated as the point a, which avoids dividing by zero.
float SegmentDistance(const Vec3& p, const Vec3& a, const Vec3& b) {
    float abx = b.x - a.x, abz = b.z - a.z;
    float len2 = abx * abx + abz * abz;
    float t = len2 > 1e-4f ? std::clamp(((p.x - a.x) * abx + (p.z - a.z) * abz) / len2, 0.0f, 1.0f) : 0.0f;
    return Horizontal(p, {a.x + abx * t, 0, a.z + abz * t});
}

// Finds spots beside the driving line that keep a given clearance from all of it.
struct Placer {
    // Held by reference, so the site must outlive the Placer.
    const EnvironmentSite& site;
    std::mt19937 rng;
    // A copy, because the constructor may have to add a point to it.
    std::vector<Vec3> path;

    // Each builder passes its own salt, so two builders on one seed do not repeat each other's
    // numbers, while the same seed and salt give the same sequence again. An empty path gets one
    // point at the origin, so Pick and Clearance have something to measure from.
    Placer(const EnvironmentSite& s, uint32_t salt) : site(s), rng(s.seed * 7919u + salt), path(s.path) {
        if (path.empty()) path.push_back({0, s.groundHeight, 0});
    }
    float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    // The shortest distance from p to the line, seen from above. A path of one point has no
    // segments, so it is measured directly; the loop would leave best at 1e9 and let any spot
    // pass.
    float Clearance(const Vec3& p) const {
        float best = 1e9f;
        if (path.size() == 1) return Horizontal(p, path[0]);
        for (size_t i = 0; i + 1 < path.size(); ++i) best = std::min(best, SegmentDistance(p, path[i], path[i + 1]));
        return best;
    }
    // A point offset [minOff, maxOff] sideways from a random spot of the line, at least
    // `clearance` from every part of it; false after a number of misses.
    bool Pick(float clearance, float minOff, float maxOff, Vec3& out) {
        // Gives up after 24 misses so that a crowded or winding course cannot hold the build up.
        // Callers skip the item then, which makes their loop counts upper limits.
        for (int tries = 0; tries < 24; ++tries) {
            // Picks among the path's points, not along its length, so stretches with closely set
            // points attract more scenery.
            size_t i = static_cast<size_t>(I(0, static_cast<int>(path.size()) - 1));
            Vec3 a = path[i], b = path[std::min(i + 1, path.size() - 1)];
            // The last point has no successor, so the direction of the segment before it is
            // carried on.
            if (i + 1 >= path.size() && i > 0) b = a + (a - path[i - 1]);
            Vec3 dir{b.x - a.x, 0, b.z - a.z};
            // Repeated points, a vertical step or a path of one point give no horizontal
            // direction; normalizing that would divide by zero, so +z stands in.
            if (dir.Length() < 1e-3f) dir = {0, 0, 1};
            dir = dir.Normalized();
            Vec3 side{dir.z, 0, -dir.x};
            float s = U(0, 1) < 0.5f ? -1.0f : 1.0f;
            float off = U(minOff, maxOff);
            // The offset is measured from the picked point only. The shift of up to 40 along the
            // line, or a bend or a second leg nearby, can bring the spot closer to the road, so
            // the whole line is tested below. The out argument is written only on success.
            Vec3 p = a + side * (s * off) + dir * U(-40, 40);
            p.y = site.groundHeight;
            if (Clearance(p) >= clearance) {
                out = p;
                return true;
            }
        }
        return false;
    }
};

// Scenery gathered per square of land, each square one mesh.
struct Chunks {
    std::string name;
    // References returned by At stay good while further squares are added, which Islands relies on
    // when it holds one through its loop. The map's order also fixes the order in which Emit
    // numbers the objects.
    std::map<std::pair<int, int>, std::unique_ptr<PieceMesh>> cells;
    explicit Chunks(std::string n) : name(std::move(n)) {}
    PieceMesh& At(const Vec3& p) {
        // Floor keeps squares equal on both sides of zero: x = -10 gives -1 and x = 10 gives 0,
        // where a plain cast would put both in square 0. A shape belongs wholly to the square of
        // the point passed in, even if it reaches over the edge.
        auto key = std::make_pair(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell)));
        auto& m = cells[key];
        if (!m) m = std::make_unique<PieceMesh>(name);
        return *m;
    }
    // Call it once, after the last shape is added, since it finishes each square's mesh. Squares
    // that were asked for but got no triangles are skipped and take no number.
    void Emit(GameObject* parent, const std::shared_ptr<Material>& material, bool shadows = false) {
        int n = 0;
        for (auto& [key, m] : cells) {
            if (m->mesh().indices.empty()) continue;
            GameObject* g = CreateMeshObject(name + std::to_string(++n), m->Finish(), material, parent);
            if (auto* r = g->GetComponent<MeshRenderer>()) {
                r->castShadows = shadows;
                r->receiveShadows = false;
            }
        }
    }
};

// One material shared by the lamps and windows of all sets and kept for the life of the program.
// It is white because the colours come with the geometry, and unlit so that they stay bright when
// the sun is weak.
std::shared_ptr<Material> LampMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(Color::White(), "EnvironmentLamps");
        mat->unlit = true;
        return mat;
    }();
    return m;
}

// Double-sided, so the sheet shows from below as well as from above.
std::shared_ptr<Material> HazeMaterial(Color c) {
    auto mat = Material::Create(c, "ValleyFog");
    mat->blend = BlendMode::Transparent;
    mat->unlit = true;
    mat->doubleSided = true;
    return mat;
}

// Copies m into the merged mesh, scaled first, then turned by yaw degrees about the vertical, then
// moved to the given point.
void AppendMesh(PieceMesh& into, const Mesh& m, const Vec3& at, float yaw, const Vec3& scale = Vec3::One()) {
    into.mesh().Append(m, Mat4::TRS(at, Quat::AngleAxis(yaw, Vec3::Up()), scale));
}

// Brightens or darkens a colour. Channels stop at 1, so 0.9 times 1.2 gives 1, and alpha is kept.
Color Scale(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// A mountain: rings of jittered rock climbing to a peak, snow on the upper faces.
void Peak(PieceMesh& m, const Vec3& base, float radius, float height, std::mt19937& rng, bool snow) {
    constexpr int kSeg = 12, kRings = 5;
    std::uniform_real_distribution<float> j(0.82f, 1.12f);
    std::vector<std::vector<Vec3>> rings;
    for (int k = 0; k <= kRings; ++k) {
        float t = static_cast<float>(k) / kRings;
        std::vector<Vec3> ring;
        // The power above 1 draws the slopes in a little faster than a straight cone: at t = 0.2 a
        // radius of 200 becomes about 155 before jitter. At t = 1 the radius is 0 and the ring
        // shrinks onto the axis.
        float r = radius * std::pow(1.0f - t, 1.15f);
        for (int s = 0; s < kSeg; ++s) {
            float a = static_cast<float>(s) / kSeg * 6.28318f;
            float rr = k == 0 ? r * j(rng) : r * j(rng);
            // The bottom ring stays level at the base height; the rings above vary in height as
            // well as radius, which breaks up the regular steps.
            ring.push_back(base + Vec3{std::cos(a) * rr, height * t * (k == 0 ? 0.0f : j(rng) * 0.96f), std::sin(a) * rr});
        }
        rings.push_back(ring);
    }
    // The summit sits slightly off the axis, so the mountain is not symmetrical.
    Vec3 top = base + Vec3{radius * 0.05f, height, 0};
    const Color rock = Color::RGB255(112, 108, 104), lower = Color::RGB255(86, 104, 80), white = Color::RGB255(244, 247, 252);
    // Colour follows the share of the full height. On a peak 200 high, 40 up is t = 0.2 and green,
    // 80 up is 0.4 and rock, and 130 up is 0.65, which is white if the peak has snow and rock if
    // not.
    auto colourAt = [&](float y) {
        float t = (y - base.y) / height;
        if (snow && t > 0.6f) return white;
        if (t > 0.28f) return Scale(rock, 0.9f + 0.2f * t);
        return lower;
    };
    for (int k = 0; k < kRings; ++k)
        for (int s = 0; s < kSeg; ++s) {
            const Vec3& a = rings[static_cast<size_t>(k)][static_cast<size_t>(s)];
            const Vec3& b = rings[static_cast<size_t>(k)][static_cast<size_t>((s + 1) % kSeg)];
            const Vec3& c = rings[static_cast<size_t>(k + 1)][static_cast<size_t>((s + 1) % kSeg)];
            const Vec3& d = rings[static_cast<size_t>(k + 1)][static_cast<size_t>(s)];
            Vec3 mid = (a + b + c + d) * 0.25f;
            Vec3 out = (mid - Vec3{base.x, mid.y, base.z}).Normalized() + Vec3{0, 0.5f, 0};
            Color col = colourAt(mid.y);
            // The top band closes on the summit with single triangles. Its upper ring has no width
            // and is not drawn, but it must exist because c and d read rings[k + 1] for this band
            // too.
            if (k == kRings - 1) {
                m.Tri(a, b, top, colourAt((a.y + top.y) * 0.5f), out);
            } else {
                m.Tri(a, b, c, col, out);
                m.Tri(a, c, d, Scale(col, 0.95f), out);
            }
        }
}

// A flat-topped rock with bands of colour.
void Mesa(PieceMesh& m, const Vec3& base, float radius, float height, std::mt19937& rng) {
    constexpr int kSides = 9;
    std::uniform_real_distribution<float> j(0.75f, 1.15f);
    // Drawn once around the origin and shared by the four bands and the cap, so their edges meet
    // without gaps.
    std::vector<Vec3> outline;
    for (int s = 0; s < kSides; ++s) {
        float a = static_cast<float>(s) / kSides * 6.28318f;
        float r = radius * j(rng);
        outline.push_back({std::cos(a) * r, 0, std::sin(a) * r});
    }
    const Color bands[4] = {Color::RGB255(176, 96, 62), Color::RGB255(204, 128, 82), Color::RGB255(160, 82, 56),
                            Color::RGB255(214, 150, 98)};
    const float cuts[5] = {0, 0.3f, 0.55f, 0.8f, 1.0f};
    for (int b = 0; b < 4; ++b) {
        float y0 = height * cuts[b], y1 = height * cuts[b + 1];
        // The walls lean in by 12 percent over the full height. With height 100 the second band
        // runs from 30 to 55 and narrows from 0.964 to 0.934 of the outline.
        float k0 = 1.0f - 0.12f * cuts[b], k1 = 1.0f - 0.12f * cuts[b + 1];
        for (int s = 0; s < kSides; ++s) {
            Vec3 p = outline[static_cast<size_t>(s)], q = outline[static_cast<size_t>((s + 1) % kSides)];
            m.Quad(base + p * k0 + Vec3{0, y0, 0}, base + q * k0 + Vec3{0, y0, 0}, base + q * k1 + Vec3{0, y1, 0},
                   base + p * k1 + Vec3{0, y1, 0}, bands[b], base + Vec3{0, (y0 + y1) * 0.5f, 0});
        }
    }
    Vec3 top = base + Vec3{0, height, 0};
    for (int s = 0; s < kSides; ++s) {
        // 0.88 is the wall's factor at full height, 1 - 0.12; change both together or the cap no
        // longer meets the top edge.
        Vec3 p = outline[static_cast<size_t>(s)] * 0.88f, q = outline[static_cast<size_t>((s + 1) % kSides)] * 0.88f;
        m.Tri(top, base + p + Vec3{0, height, 0}, base + q + Vec3{0, height, 0}, Color::RGB255(196, 132, 86), Vec3::Up());
    }
}

// A tower with its window rows (the rows go to `lit`, an unlit mesh, so they glow in the dusk).
void Tower(PieceMesh& body, PieceMesh& lit, const Vec3& base, Vec3 size, Color wall, Color glass, std::mt19937& rng) {
    body.Box2(base + Vec3{0, size.y * 0.5f, 0}, size, wall, Scale(wall, 0.8f));
    std::uniform_real_distribution<float> u(0, 1);
    const float floorH = 5.0f;
    // Leaves the top of the tower free of windows but gives even a very low one a row. A height of
    // 22 gives 4 - 1 = 3 rows, starting 2, 7 and 12 above the base.
    int rows = std::max(1, static_cast<int>(size.y / floorH) - 1);
    // The window strips stand 0.06 out from the walls; in the same plane the two surfaces would
    // flicker against each other.
    float hx = size.x * 0.5f + 0.06f, hz = size.z * 0.5f + 0.06f;
    for (int r = 0; r < rows; ++r) {
        // One draw decides for the whole floor, so its four sides are dark or lit together.
        if (u(rng) < 0.22f) continue;  // some floors dark
        float y0 = base.y + 2.0f + static_cast<float>(r) * floorH, y1 = y0 + 1.6f;
        Color c = u(rng) < 0.5f ? glass : Scale(glass, 0.75f);
        float ix = size.x * 0.42f, iz = size.z * 0.42f;
        lit.QuadFacing({base.x - ix, y0, base.z - hz}, {base.x + ix, y0, base.z - hz}, {base.x + ix, y1, base.z - hz},
                       {base.x - ix, y1, base.z - hz}, c, {0, 0, -1});
        lit.QuadFacing({base.x - ix, y0, base.z + hz}, {base.x + ix, y0, base.z + hz}, {base.x + ix, y1, base.z + hz},
                       {base.x - ix, y1, base.z + hz}, c, {0, 0, 1});
        lit.QuadFacing({base.x - hx, y0, base.z - iz}, {base.x - hx, y0, base.z + iz}, {base.x - hx, y1, base.z + iz},
                       {base.x - hx, y1, base.z - iz}, c, {-1, 0, 0});
        lit.QuadFacing({base.x + hx, y0, base.z - iz}, {base.x + hx, y0, base.z + iz}, {base.x + hx, y1, base.z + iz},
                       {base.x + hx, y1, base.z - iz}, c, {1, 0, 0});
    }
}

// Environment 1 takes the default, the daytime sea, as would a number outside the list.
Color GroundColour(int env) {
    switch (env) {
        case 2: return Color::RGB255(16, 34, 62);
        case 3: return Color::RGB255(92, 128, 78);
        case 4: return Color::RGB255(70, 74, 82);
        case 5: return Color::RGB255(226, 192, 136);
        default: return Color::RGB255(38, 150, 196);
    }
}

// Lays a square of land or sea 5000 wide, centred near the average of the path's points, or near
// the origin when the path is empty.
void BuildGround(int env, const EnvironmentSite& site, GameObject* parent) {
    Color surface = GroundColour(env);
    Vec3 mid{0, 0, 0};
    if (!site.path.empty()) {
        for (const Vec3& p : site.path) mid = mid + p;
        mid = mid * (1.0f / static_cast<float>(site.path.size()));
    }
    auto mesh = Mesh::Create("Ground");
    const float half = 2500, cell = 250;
    // Snaps the centre to whole cells: an average of 310 gives round(1.24) = 1, so 250.
    float cx = std::round(mid.x / cell) * cell, cz = std::round(mid.z / cell) * cell;
    for (float x = -half; x < half; x += cell)
        for (float z = -half; z < half; z += cell) {
            // Gentle shading from 0.88 to 1.0 of the surface colour, so the plain is not one flat
            // tone. It only darkens, so no channel goes over its limit.
            float k = 0.94f + 0.06f * std::sin(x * 0.013f + z * 0.021f);
            Color c{surface.r * k, surface.g * k, surface.b * k, 1};
            mesh->AddQuad({cx + x, 0, cz + z}, {cx + x, 0, cz + z + cell}, {cx + x + cell, 0, cz + z + cell},
                          {cx + x + cell, 0, cz + z}, c);
        }
    mesh->Finish();
    auto mat = Material::Create(Color::White(), "Ground");
    bool water = env == 1 || env == 2;
    mat->specular = water ? 0.5f : 0.05f;
    mat->glossiness = 60;
    GameObject* g = CreateMeshObject("Ground", mesh, mat, parent);
    // The mesh is built at height 0 and gets its level here, half a unit under the site's ground
    // height.
    g->transform().SetPosition({0, site.groundHeight - 0.5f, 0});
    if (auto* mr = g->GetComponent<MeshRenderer>()) mr->castShadows = false;
}

// Day and night share this code and differ in colours and in the number of palms.
void Islands(const EnvironmentSite& site, GameObject* parent, bool night) {
    // The palms stand as objects of their own, from a few shared shapes, not merged into the
    // land: their fronds are most of an island's triangles, and standing alone each palm is
    // left out when out of view and simplified with its distance like any piece (merged into
    // a square of land they were drawn in full from anywhere), while the shared shapes keep
    // them to a few draws.
    constexpr float kPalmHeight = 9.0f;
    // Made on the first call and then reused by both the day and the night set.
    static const std::array<std::shared_ptr<Mesh>, 3> palmShapes = {
        MeshShapes::PalmTree(kPalmHeight, 11), MeshShapes::PalmTree(kPalmHeight, 23), MeshShapes::PalmTree(kPalmHeight, 37)};
    Placer place(site, 11);
    Chunks land("Islands");
    const Color sand = night ? Color::RGB255(70, 70, 84) : Color::RGB255(236, 214, 160);
    const Color green = night ? Color::RGB255(24, 44, 40) : Color::RGB255(74, 152, 76);
    for (int i = 0; i < 14; ++i) {
        float r = place.U(30, 95);
        Vec3 at;
        // The radius is drawn first because the clearance depends on it. For r = 50 the centre
        // keeps at least 80 from the line, so the shore stays about 30 away.
        if (!place.Pick(r + 30, 110 + r, 560, at)) continue;
        PieceMesh& m = land.At(at);
        m.Sphere(at + Vec3{0, -r * 0.02f, 0}, r, 11, 4, sand, {1.0f, 0.1f, 0.85f}, 0.08f, static_cast<uint32_t>(i + 1));
        m.Sphere(at + Vec3{r * 0.1f, 0, 0}, r * 0.62f, 10, 5, green, {1.0f, 0.42f, 0.8f}, 0.18f, static_cast<uint32_t>(i + 7));
        // Night takes a fixed count without drawing a number, so from the first placed island on
        // its layout parts from the day's, although both start from the same salt.
        int palms = night ? 2 : place.I(2, 5);
        for (int p = 0; p < palms; ++p) {
            // This ring lies around the edge of the green cap, whose radius is 0.62 of the
            // island's. The 0.85 on z below matches the narrower sand on that axis, which keeps
            // the palms off the water.
            float a = place.U(0, 6.28f), d = r * place.U(0.66f, 0.84f);
            Vec3 pt = at + Vec3{std::cos(a) * d, r * 0.05f, std::sin(a) * d * 0.85f};
            float yaw = place.U(0, 360);
            float height = place.U(7, 11);
            // Takes turns through the three shapes without using a random number: on island 1 the
            // palms get shapes 1, 2, 0 and so on.
            const auto& shape = palmShapes[static_cast<size_t>(i * 7 + p) % palmShapes.size()];
            GameObject* palm = CreateMeshObject("Palm", shape, pieces::SolidMaterial(), parent);
            palm->transform().SetPosition(pt);
            palm->transform().SetRotation(Quat::AngleAxis(yaw, Vec3::Up()));
            // The shared shape is 9 high, so a wanted height of 7 to 11 becomes a scale of about
            // 0.78 to 1.22.
            palm->transform().SetLocalScale(Vec3::One() * (height / kPalmHeight));
            if (auto* mr = palm->GetComponent<MeshRenderer>()) {
                mr->castShadows = false;
                mr->receiveShadows = false;
            }
        }
        for (int k = 0; k < 2; ++k) {
            float a = place.U(0, 6.28f);
            Vec3 pt = at + Vec3{std::cos(a) * r * 0.95f, 0, std::sin(a) * r * 0.8f};
            AppendMesh(m, *MeshShapes::Rock(place.U(3, 7), static_cast<uint32_t>(i + k)), pt, place.U(0, 360));
        }
    }
    land.Emit(parent, pieces::SolidMaterial());
}

// Walks the line in steps of one unit, setting a pair of edge markers every 10 steps and a lamp
// post every 55, on alternating sides. A path of fewer than two points has no direction and gets
// nothing.
void RoadLights(const EnvironmentSite& site, GameObject* parent) {
    if (site.path.size() < 2) return;
    Chunks glow("RoadLights");
    Chunks poles("LampPosts");
    const Color edge = Color::RGB255(120, 220, 255), lamp = Color::RGB255(255, 226, 150), metal = Color::RGB255(54, 58, 66);
    // Both counters live outside the segment loop, so spacing carries on from one segment to the
    // next. Starting at 30 brings the first lamp after 25 steps.
    float sinceEdge = 0, sinceLamp = 30;
    int lampSide = 1, lights = 0;
    for (size_t i = 0; i + 1 < site.path.size(); ++i) {
        // The size check lets the list be shorter than the path; segments beyond its end count as
        // road. Skipped segments do not advance the counters.
        if (i < site.airborne.size() && site.airborne[i]) continue;
        Vec3 a = site.path[i], b = site.path[i + 1];
        Vec3 d = b - a;
        float len = d.Length();
        if (len < 0.1f) continue;
        Vec3 dir = d / len;
        Vec3 flat{dir.x, 0, dir.z};
        // With a unit direction, a flat part under 0.2 means a slope steeper than about 78
        // degrees.
        if (flat.Length() < 0.2f) continue;  // loops and walls: nothing stands there
        flat = flat.Normalized();
        Vec3 side{flat.z, 0, -flat.x};
        // Segments without a positive width are taken as 12 wide.
        float w = i < site.widths.size() && site.widths[i] > 0 ? site.widths[i] : 12.0f;
        // Steps start afresh on each segment, so one 2.5 long counts as 3 and the spacing is
        // approximate.
        for (float s = 0; s < len; s += 1.0f) {
            sinceEdge += 1.0f;
            sinceLamp += 1.0f;
            Vec3 p = a + dir * s;
            if (sinceEdge >= 10.0f) {
                sinceEdge = 0;
                for (float k : {-1.0f, 1.0f}) glow.At(p).Box(p + side * (k * (w * 0.5f + 0.2f)) + Vec3{0, 0.25f, 0}, {0.3f, 0.3f, 0.7f}, edge,
                                                             Quat::LookRotation(flat, Vec3::Up()));
            }
            if (sinceLamp >= 55.0f) {
                sinceLamp = 0;
                lampSide = -lampSide;
                Vec3 foot = p + side * (static_cast<float>(lampSide) * (w * 0.5f + 1.2f));
                PieceMesh& pm = poles.At(foot);
                // The post starts 14 below the road and ends 6.5 above it, so beside a raised road
                // it reaches down instead of hanging in the air. Beside a road 12 wide it stands
                // 7.2 from the centre line.
                pm.Cylinder(foot - Vec3{0, 14, 0}, {0, 20.5f, 0}, 0.16f, 0.12f, 6, metal, false);
                // The head hangs 1.6 back towards the road, near the end of the arm.
                Vec3 head = foot + Vec3{0, 6.4f, 0} - side * (static_cast<float>(lampSide) * 1.6f);
                pm.Box(foot + Vec3{0, 6.5f, 0} - side * (static_cast<float>(lampSide) * 0.8f), {0.12f, 0.12f, 1.8f}, metal,
                       Quat::LookRotation(side, Vec3::Up()));
                glow.At(head).Box(head, {0.9f, 0.25f, 0.5f}, lamp, Quat::LookRotation(flat, Vec3::Up()));
                // Real lights are costly to draw, so they stop at 48; posts and glowing heads go
                // on to the end of the course.
                if (lights < 48) {
                    GameObject* lo = GameObject::Create("LampLight", parent);
                    lo->transform().SetPosition(head - Vec3{0, 1.0f, 0});
                    auto* l = lo->AddComponent<Light>();
                    l->type = LightType::Point;
                    l->color = lamp;
                    l->intensity = 1.6f;
                    l->range = 20.0f;
                    l->shadows = LightShadows::None;
                    ++lights;
                }
            }
        }
    }
    glow.Emit(parent, LampMaterial());
    poles.Emit(parent, pieces::SolidMaterial());
}

void Mountains(const EnvironmentSite& site, GameObject* parent) {
    Placer place(site, 23);
    Chunks rock("Peaks"), woods("Pines");
    for (int i = 0; i < 16; ++i) {
        float r = place.U(110, 240), h = r * place.U(0.9f, 1.5f);
        Vec3 at;
        if (!place.Pick(r + 45, 200 + r * 0.5f, 680, at)) continue;
        // The base is sunk by 2 so that its rim does not show above the land. Snow needs a height
        // over 170: a radius of 120 at 1.4 gives 168 and stays bare.
        Peak(rock.At(at), at - Vec3{0, 2, 0}, r, h, place.rng, h > 170);
    }
    // One tree shape is copied into the squares at 0.7 to 1.6 of its size, so it is built only
    // once.
    auto pine = MeshShapes::PineTree(8.0f);
    for (int i = 0; i < 170; ++i) {
        Vec3 at;
        if (!place.Pick(14, 22, 260, at)) continue;
        float k = place.U(0.7f, 1.6f);
        AppendMesh(woods.At(at), *pine, at, place.U(0, 360), {k, k, k});
    }
    for (int i = 0; i < 40; ++i) {
        Vec3 at;
        if (!place.Pick(10, 18, 300, at)) continue;
        AppendMesh(woods.At(at), *MeshShapes::Rock(place.U(2, 6), static_cast<uint32_t>(i + 3)), at, place.U(0, 360));
    }
    rock.Emit(parent, pieces::SolidMaterial());
    woods.Emit(parent, pieces::SolidMaterial());
    // Fog lying in the valleys, below the lowest part of the course.
    float low = 1e9f;
    for (const Vec3& p : site.path) low = std::min(low, p.y);
    // The sheet stays at least 8 below the lowest point of the course and at most 22 above the
    // ground. With ground at 0, a lowest point of 40 gives 22 and one of 15 gives 7; one of 10
    // gives 2, which is too close to the ground, so no fog is laid.
    float layer = std::min(low - 8.0f, site.groundHeight + 22.0f);
    if (!site.path.empty() && layer > site.groundHeight + 3.0f) {
        Vec3 mid{0, 0, 0};
        for (const Vec3& p : site.path) mid = mid + p;
        mid = mid * (1.0f / static_cast<float>(site.path.size()));
        auto sheet = MeshShapes::Plane(3200, 3200, 8, 8, Color::White());
        GameObject* g = CreateMeshObject("ValleyFog", sheet, HazeMaterial(Color{0.93f, 0.95f, 0.98f, 0.38f}), parent);
        g->transform().SetPosition({mid.x, layer, mid.z});
        if (auto* r = g->GetComponent<MeshRenderer>()) r->castShadows = false;
    }
}

// Fills a regular grid of squares around the course instead of using Pick; the Placer serves for
// its clearance test and its random numbers.
void City(const EnvironmentSite& site, GameObject* parent) {
    Placer place(site, 37);
    Chunks bodies("Towers"), windows("Windows"), blocks("Blocks");
    const float block = 64.0f;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // Reads the Placer's path, which has at least one point, so the bounds are finite even for an
    // empty site path.
    for (const Vec3& p : place.path) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    const float reach = 420;
    const Color walls[4] = {Color::RGB255(176, 184, 196), Color::RGB255(120, 130, 150), Color::RGB255(196, 170, 150),
                            Color::RGB255(90, 100, 118)};
    const Color glass = Color::RGB255(255, 214, 140), pavement = Color::RGB255(128, 128, 132);
    int towers = 0;
    // The grid starts on a multiple of 64: a limit of -420 goes down to -448. The tower count is
    // tested before each square and a square adds up to three, so the total can end at 182.
    for (float x = std::floor((minX - reach) / block) * block; x <= maxX + reach && towers < 180; x += block)
        for (float z = std::floor((minZ - reach) / block) * block; z <= maxZ + reach && towers < 180; z += block) {
            Vec3 c{x + block * 0.5f, site.groundHeight, z + block * 0.5f};
            float clear = place.Clearance(c);
            // Measured from the centre of the square. A tower may stray 10 on each axis and be 11
            // to a side, so its corner reaches just under 30 from there, which leaves more than 30
            // to the line.
            if (clear < 60 || clear > reach) continue;
            if (place.U(0, 1) < 0.18f) continue;  // a square without towers
            // The pavement is 48 wide on a square of 64, which leaves streets 16 wide between
            // blocks.
            blocks.At(c).Box(c + Vec3{0, 0.15f, 0}, {block - 16, 0.3f, block - 16}, pavement);
            int n = place.I(1, 3);
            for (int k = 0; k < n; ++k) {
                float w = place.U(14, 22), dpt = place.U(14, 22);
                // Towers grow with distance, keeping the skyline low beside the road: 60 away adds
                // about 3 to 17, 400 away adds 20 to 112.
                float h = place.U(22, 55) + clear * place.U(0.05f, 0.28f);
                // A lone tower stays within 3 of the centre, while several spread up to 10. The
                // 0.3 puts them on top of the pavement.
                Vec3 at = c + Vec3{place.U(-10, 10) * (n > 1 ? 1.0f : 0.3f), 0.3f, place.U(-10, 10) * (n > 1 ? 1.0f : 0.3f)};
                Tower(bodies.At(at), windows.At(at), at, {w, h, dpt}, walls[place.I(0, 3)], glass, place.rng);
                ++towers;
            }
            // A street lamp at the corner.
            Vec3 corner{x + 4, site.groundHeight, z + 4};
            bodies.At(corner).Cylinder(corner, {0, 7, 0}, 0.15f, 0.12f, 5, Color::RGB255(50, 54, 60), false);
            windows.At(corner).Box(corner + Vec3{0, 7.1f, 0}, {0.7f, 0.3f, 0.7f}, Color::RGB255(255, 230, 170));
        }
    blocks.Emit(parent, pieces::SolidMaterial());
    bodies.Emit(parent, pieces::SolidMaterial());
    windows.Emit(parent, LampMaterial());
}

// Dunes, mesas and plants use ever smaller or larger offsets to suit their size, so low cacti
// stand near the road and tall mesas far behind.
void Desert(const EnvironmentSite& site, GameObject* parent) {
    Placer place(site, 53);
    Chunks dunes("Dunes"), mesas("Mesas"), plants("Cacti");
    const Color sand[3] = {Color::RGB255(232, 196, 138), Color::RGB255(218, 178, 120), Color::RGB255(240, 210, 156)};
    for (int i = 0; i < 46; ++i) {
        float r = place.U(30, 90);
        Vec3 at;
        if (!place.Pick(r + 12, 30 + r, 480, at)) continue;
        dunes.At(at).Sphere(at, r, 12, 5, sand[i % 3], {1.0f, place.U(0.12f, 0.24f), place.U(0.5f, 0.8f)}, 0.05f,
                            static_cast<uint32_t>(i + 5));
    }
    for (int i = 0; i < 12; ++i) {
        float r = place.U(50, 120), h = place.U(45, 110);
        Vec3 at;
        if (!place.Pick(r + 40, 220 + r * 0.4f, 660, at)) continue;
        Mesa(mesas.At(at), at - Vec3{0, 1, 0}, r, h, place.rng);
    }
    // The cactus, a trunk with two bent arms, is modelled once at the origin and must be finished
    // before the loop copies it.
    PieceMesh cactusMesh("Cactus");
    const Color g = Color::RGB255(72, 134, 70);
    cactusMesh.Cylinder({0, 0, 0}, {0, 4.5f, 0}, 0.45f, 0.4f, 7, g);
    cactusMesh.Cylinder({0.4f, 1.8f, 0}, {1.0f, 0, 0}, 0.25f, 0.25f, 5, g);
    cactusMesh.Cylinder({1.3f, 1.7f, 0}, {0, 1.6f, 0}, 0.25f, 0.22f, 5, g);
    cactusMesh.Cylinder({-0.4f, 2.4f, 0}, {-0.9f, 0, 0}, 0.22f, 0.22f, 5, g);
    cactusMesh.Cylinder({-1.2f, 2.3f, 0}, {0, 1.3f, 0}, 0.22f, 0.2f, 5, g);
    auto cactus = cactusMesh.Finish();
    for (int i = 0; i < 90; ++i) {
        Vec3 at;
        if (!place.Pick(8, 14, 220, at)) continue;
        float k = place.U(0.8f, 1.5f);
        AppendMesh(plants.At(at), *cactus, at, place.U(0, 360), {k, k, k});
    }
    for (int i = 0; i < 30; ++i) {
        Vec3 at;
        if (!place.Pick(8, 14, 260, at)) continue;
        AppendMesh(plants.At(at), *MeshShapes::Rock(place.U(1.5f, 4.5f), static_cast<uint32_t>(i + 9)), at, place.U(0, 360),
                   {1, 0.7f, 1});
    }
    dunes.Emit(parent, pieces::SolidMaterial());
    mesas.Emit(parent, pieces::SolidMaterial());
    plants.Emit(parent, pieces::SolidMaterial());
}

// Starts from the preset and thickens the look of two environments with their own fog.
// BuildEnvironmentWorld calls it in both of its loops, so a change made here reaches the first
// view and the switcher alike.
EnvironmentLook LookOf(int env) {
    EnvironmentLook look = EnvironmentLook::Preset(env);
    if (look.name == "MOUNTAINS") {
        look.fogColor = Color::RGB255(214, 226, 238);  // pale valley haze
        look.fogDensity = 0.0042f;
    } else if (look.name == "DESSERT") {
        look.fogColor = Color::RGB255(238, 214, 170);  // heat haze
        look.fogDensity = 0.0038f;
    }
    return look;
}

}  // namespace

// An unknown name, or one in different case, gives 1, the sunny sea.
int EnvironmentNumber(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i]) return i + 1;
    return 1;
}

// The number is clamped before it indexes kNames. The returned set is switched off, and the caller
// must activate it to show it.
GameObject* BuildEnvironmentScenery(int env, const EnvironmentSite& site, GameObject* parent) {
    env = std::clamp(env, 1, 5);
    GameObject* root = GameObject::Create(std::string("World_") + kNames[env - 1], parent);
    if (site.withGround) BuildGround(env, site, root);
    switch (env) {
        case 1: Islands(site, root, false); break;
        case 2:
            Islands(site, root, true);
            if (site.roadLights) RoadLights(site, root);
            root->AddComponent<Headlights>();
            break;
        case 3: Mountains(site, root); break;
        case 4: City(site, root); break;
        case 5: Desert(site, root); break;
    }
    root->SetActive(false);
    return root;
}

// Clamping own ensures that exactly one pass of the loop matches it, so one sun and one set end up
// active.
EnvironmentWorld BuildEnvironmentWorld(const EnvironmentSite& site, int own) {
    own = std::clamp(own, 1, 5);
    EnvironmentWorld w;
    w.root = GameObject::Create("Environments");
    for (int env = 1; env <= 5; ++env) {
        EnvironmentLook look = LookOf(env);
        GameObject* sunObj = GameObject::Create(std::string("Sun_") + kNames[env - 1], w.root);
        auto* sun = sunObj->AddComponent<Light>();
        sun->type = LightType::Directional;
        sun->color = look.sunColor;
        sun->intensity = look.sunIntensity;
        sun->shadowStrength = look.shadowStrength;
        sunObj->transform().SetEulerAngles(look.sunEuler);
        sunObj->SetActive(env == own);
        w.suns[env - 1] = sunObj;
        w.sets[env - 1] = BuildEnvironmentScenery(env, site, w.root);
        if (env == own) {
            // Applied after the sun has its colour, strength and angle, as both are handed over
            // together.
            RenderSettings::ApplyEnvironment(look, sun);
            w.sets[env - 1]->SetActive(true);
        }
    }
    auto* sw = w.root->AddComponent<SkyboxSwitcher>();
    // A second loop is needed because each entry refers to the sets and suns of the other four,
    // which must all exist by now.
    for (int env = 1; env <= 5; ++env) {
        EnvironmentLook look = LookOf(env);
        GameplaySkybox s;
        s.environment = static_cast<EnvironmentEnum>(env);
        s.Sky = look.sky;
        s.Light = w.suns[env - 1];
        s.enableFog = look.fog;
        s.fogColor = look.fogColor;
        s.look = look;
        // The environment's sun is not listed here; it goes in through the Light field. The loop
        // below adds eight objects to hide, a set and a sun for each of the other four.
        s.objectsToEnable = {w.sets[env - 1]};
        for (int other = 1; other <= 5; ++other)
            if (other != env) {
                s.objectsToDisable.emplace_back(w.sets[other - 1]);
                s.objectsToDisable.emplace_back(w.suns[other - 1]);
            }
        sw->skyboxs.push_back(std::move(s));
    }
    w.switcher = sw;
    return w;
}

}  // namespace orin
