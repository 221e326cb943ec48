/*
 * Turns a race layout into a tree of game objects under one root: ground, road, barriers, gantry,
 * race path, grid, checkpoints and scenery. Nearly everything is laid out from the closed centre
 * line, with DirAt giving a flat heading at each point and its cross product with up giving the
 * road's right-hand side. Drawn strips go through ChunkedMesh, while collision for the road and
 * barriers is a separate, unbroken mesh on the parent object. The race path has to exist before
 * the checkpoints, which are placed by distance along it. The returned struct keeps pointers to
 * the parts of the tree that later code needs.
 */
#include "content/racing/race_track_world.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/track_geometry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/templates.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/racing/race_containers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/vehicle/waypoint_path.h"
#include "racing/race_track_layout.h"
#include "racing/racing_game_controller.h"

namespace orin {

namespace {

constexpr float kBarrierGap = 5.0f;  // m from the road's edge to the barrier
constexpr float kBarrierHeight = 1.1f;

// Darkens the colour channels to 70% and leaves alpha alone; Barrier uses it for the side facing
// away from the road.
Color ui_shade(const Color& c) { return Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a}; }

// A long strip drawn as pieces of `kChunk` segments, so the renderer culls the stretches out of
// view or beyond the fog instead of drawing the whole lap's road every frame.
constexpr size_t kChunk = 40;

// Used in two phases: add quads through At, then call Finish once. Quads added after Finish miss
// the build, and a second Finish would create the objects again.
class ChunkedMesh {
public:
    ChunkedMesh(std::string name, std::shared_ptr<Material> material, GameObject* parent)
        : name_(std::move(name)), material_(std::move(material)), parent_(parent) {}
    // Segment 85 falls in piece 85 / 40 = 2, so pieces 0 to 2 are created if absent, the last
    // named with suffix 3. Pieces sit behind shared pointers, so a returned reference stays valid
    // when the vector grows.
    Mesh& At(size_t segment) {
        size_t k = segment / kChunk;
        while (meshes_.size() <= k) meshes_.push_back(Mesh::Create(name_ + " " + std::to_string(meshes_.size() + 1)));
        return *meshes_[k];
    }
    void Finish() {
        for (auto& m : meshes_) {
            // At fills gaps when a high segment is asked for first, so a piece can exist without
            // geometry; it gets no object.
            if (m->vertices.empty()) continue;
            m->Finish();
            GameObject* go = CreateMeshObject(m->name, m, material_, parent_);
            if (auto* mr = go->GetComponent<MeshRenderer>()) mr->castShadows = false;
        }
    }

private:
    std::string name_;
    std::shared_ptr<Material> material_;
    GameObject* parent_;
    std::vector<std::shared_ptr<Mesh>> meshes_;
};

struct Palette {
    Color ground, verge, asphalt, barrierA, barrierB;
};

// The match is exact and case-sensitive, and any other name gets the green default at the end, so
// a new environment works before it has its own colours.
Palette PaletteFor(const std::string& env) {
    if (env == "DESSERT") return {Color::RGB255(222, 190, 132), Color::RGB255(204, 170, 112), Color::RGB255(92, 88, 86), Color::RGB255(232, 96, 52), Color::RGB255(245, 240, 230)};
    if (env == "CITY") return {Color::RGB255(96, 104, 112), Color::RGB255(150, 154, 160), Color::RGB255(60, 62, 70), Color::RGB255(40, 120, 220), Color::RGB255(240, 240, 240)};
    if (env == "NIGHT") return {Color::RGB255(26, 48, 52), Color::RGB255(40, 60, 66), Color::RGB255(44, 46, 56), Color::RGB255(250, 60, 160), Color::RGB255(60, 220, 240)};
    if (env == "MOUNTAINS") return {Color::RGB255(96, 142, 80), Color::RGB255(120, 160, 96), Color::RGB255(74, 76, 84), Color::RGB255(220, 50, 50), Color::RGB255(245, 245, 245)};
    return {Color::RGB255(110, 178, 88), Color::RGB255(230, 214, 160), Color::RGB255(72, 74, 82), Color::RGB255(220, 50, 50), Color::RGB255(245, 245, 245)};
}

// Takes the heading from the previous point to the next, wrapping at both ends so the lap has no
// seam. Adding n before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
// At least three points are needed: with one or two, both neighbours are the same point and the
// difference is zero.
Vec3 DirAt(const std::vector<Vec3>& c, size_t i) {
    size_t n = c.size();
    Vec3 d = c[(i + 1) % n] - c[(i + n - 1) % n];
    d.y = 0;
    return d.Normalized();
}

// A wall following the road at `offset` metres to its right (negative: left), facing the road.
GameObject* Barrier(const std::vector<Vec3>& c, float offset, const Palette& pal, GameObject* parent, const char* name) {
    size_t n = c.size();
    std::vector<Vec3> base(n);
    for (size_t i = 0; i < n; ++i) {
        Vec3 side = Vec3::Cross(Vec3::Up(), DirAt(c, i)).Normalized();
        // The centre line's height is dropped, so the wall always stands on y = 0.
        base[i] = Vec3{c[i].x, 0, c[i].z} + side * offset;
    }
    GameObject* go = GameObject::Create(name, parent);
    ChunkedMesh mesh(name, Material::Create(Color::White(), "Barrier"), go);
    std::vector<Vec3> cv;
    std::vector<uint32_t> ci;
    bool right = offset > 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = base[i];
        const Vec3& b = base[(i + 1) % n];
        Vec3 at = a + Vec3::Up() * kBarrierHeight, bt = b + Vec3::Up() * kBarrierHeight;
        // Colours change every two segments: 0 and 1 take barrierA, 2 and 3 barrierB, 4 and 5
        // barrierA again.
        Color col = (i / 2) % 2 == 0 ? pal.barrierA : pal.barrierB;
        // Front face towards the road, the top and the back.
        Mesh& m = mesh.At(i);
        // Vertex order decides which way a quad faces. The road lies on opposite sides of the two
        // walls, so the order is mirrored and the full colour stays on the road side, the darker
        // one behind.
        if (right) {
            m.AddQuad(b, bt, at, a, col);
            m.AddQuad(a, at, bt, b, ui_shade(col));
        } else {
            m.AddQuad(a, at, bt, b, col);
            m.AddQuad(b, bt, at, a, ui_shade(col));
        }
        // Each segment adds its own four corners: k is the base at a, k + 1 its top, k + 2 the
        // base at b and k + 3 its top. The indices below depend on this push order.
        uint32_t k = static_cast<uint32_t>(cv.size());
        cv.push_back(a);
        cv.push_back(at);
        cv.push_back(b);
        cv.push_back(bt);
        // Both windings: the wall stops cars from either side.
        for (uint32_t t : {k, k + 1, k + 3, k, k + 3, k + 2, k, k + 3, k + 1, k, k + 2, k + 3}) ci.push_back(t);
    }
    mesh.Finish();
    auto* col = go->AddComponent<MeshCollider>();
    col->SetMesh(std::move(cv), std::move(ci));
    go->layer = LayerMask::Default;
    return go;
}

}  // namespace

// The centre line must hold at least three points, since c[0] is read unconditionally and bends
// are measured with i + n - 3. showGates affects only the visible arches; the checkpoints
// themselves are always created.
RaceTrackWorld BuildRaceTrackWorld(const RaceTrackLayout& t, bool showGates, bool assistZone) {
    RaceTrackWorld w;
    Palette pal = PaletteFor(t.environment);
    w.root = GameObject::Create("Track");
    GameObject* root = w.root;
    const auto& c = t.centre;
    size_t n = c.size();

    // Ground under everything (what a car that leaves the road drives on).
    {
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const Vec3& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z);
            maxZ = std::max(maxZ, p.z);
        }
        Vec3 mid{(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f};
        // Leaves at least 800 m of ground beyond the track on every side, as the square is sized
        // by the longer extent.
        float size = std::max(maxX - minX, maxZ - minZ) + 1600;
        auto mesh = Mesh::Create("Ground");
        const float cell = 200;
        // Rounds up to whole cells. A track of 900 by 500 m gives size 2500, so 13 cells and half
        // = 1300, a square of 2600 m.
        int cells = static_cast<int>(size / cell) + 1;
        float half = static_cast<float>(cells) * cell * 0.5f;
        for (int ix = 0; ix < cells; ++ix)
            for (int iz = 0; iz < cells; ++iz) {
                float x = mid.x - half + static_cast<float>(ix) * cell, z = mid.z - half + static_cast<float>(iz) * cell;
                // A slow wave varies the brightness between 0.86 and 1.0 from cell to cell, so the
                // plain does not look like one flat colour.
                float k = 0.93f + 0.07f * std::sin(x * 0.011f + z * 0.017f);
                Color g{pal.ground.r * k, pal.ground.g * k, pal.ground.b * k, 1};
                mesh->AddQuad({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z}, g);
            }
        mesh->Finish();
        auto mat = Material::Create(Color::White(), "Ground");
        mat->specular = 0.05f;
        GameObject* g = CreateMeshObject("Ground", mesh, mat, root);
        if (auto* mr = g->GetComponent<MeshRenderer>()) mr->castShadows = false;
        g->layer = LayerMask::Ground;
        // The box is 2 m thick and centred at y = -1, which puts its top face at y = 0, level with
        // the drawn quads.
        g->AddComponent<BoxCollider>(Vec3{half * 2, 2, half * 2}, Vec3{mid.x, -1, mid.z});
    }

    // The road: asphalt (driven on) with a verge strip and kerb stripes beside it (drawn).
    {
        track::Strip road = track::Road(c, t.roadWidth, true);
        auto asphalt = Material::Create(Color::White(), "Asphalt");
        asphalt->specular = 0.12f;
        GameObject* r = GameObject::Create("Road", root);
        r->layer = LayerMask::Ground;
        r->AddComponent<MeshCollider>(track::ToCollision(road));
        // Drawn as the same surface in pieces (the sides the wheels meet, in the same places).
        ChunkedMesh surface("Asphalt", asphalt, r);
        // Neighbouring segments compute the same side vector for the point they share, so their
        // quads meet without gaps or overlaps, even in bends.
        auto sideAt = [&](size_t i) { return Vec3::Cross(Vec3::Up(), DirAt(c, i)).Normalized() * (t.roadWidth * 0.5f); };
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec3 si = sideAt(i), sj = sideAt(j);
            float k = 0.96f + 0.04f * std::sin(static_cast<float>(i) * 0.37f);
            Color tone{pal.asphalt.r * k, pal.asphalt.g * k, pal.asphalt.b * k, 1};
            surface.At(i).AddQuad(c[i] - si, c[j] - sj, c[j] + sj, c[i] + si, tone);
        }
        surface.Finish();

        GameObject* markings = GameObject::Create("RoadMarkings", root);
        ChunkedMesh edgeChunks("RoadEdges", Material::Create(Color::White(), "Markings"), markings);
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec3 si = Vec3::Cross(Vec3::Up(), DirAt(c, i)).Normalized(), sj = Vec3::Cross(Vec3::Up(), DirAt(c, j)).Normalized();
            // Kerb stripes red and white where the road bends, a white line where it runs straight.
            float turn = Vec3::Angle(DirAt(c, (i + n - 3) % n), DirAt(c, (i + 3) % n));
            // The turn is the angle between the headings three points before and three points
            // after, so it reflects the curve over a stretch and not the jitter of a single point.
            // It depends on point spacing: a denser centre line gives smaller angles for the same
            // bend.
            bool bend = turn > 7.0f;
            Color kerb = bend ? ((i / 2) % 2 == 0 ? pal.barrierA : Color::RGB255(245, 245, 245)) : Color::RGB255(235, 235, 235);
            float kw = bend ? 1.2f : 0.35f;
            for (float s : {-1.0f, 1.0f}) {
                // The stripe is measured inwards from the road's edge, so it lies on the asphalt.
                // On a 12 m road a bend's kerb runs from 4.8 to 6 m off the centre, a straight's
                // line from 5.65 to 6 m.
                float inner = t.roadWidth * 0.5f - kw, outer = t.roadWidth * 0.5f;
                // Flat layers are separated by small lifts to stop them flickering against each
                // other: on a road at height 0 the verge is at 0.02, kerbs at 0.03, the start line
                // at 0.04 and grid marks at 0.045.
                Vec3 a = c[i] + si * (s * inner) + Vec3{0, 0.03f, 0}, b = c[j] + sj * (s * inner) + Vec3{0, 0.03f, 0};
                Vec3 ao = c[i] + si * (s * outer) + Vec3{0, 0.03f, 0}, bo = c[j] + sj * (s * outer) + Vec3{0, 0.03f, 0};
                Mesh& edges = edgeChunks.At(i);
                // Swapping inner and outer on the left side keeps the quad facing up; with one
                // order for both, the left stripes would face the ground.
                if (s > 0) edges.AddQuad(a, b, bo, ao, kerb);
                else edges.AddQuad(ao, bo, b, a, kerb);
                // The verge out to the barrier.
                Vec3 v0 = c[i] + si * (s * outer), v1 = c[j] + sj * (s * outer);
                // Ends at the same offset from the centre as the barrier's base, so changing
                // kBarrierGap moves both together.
                Vec3 w0 = c[i] + si * (s * (outer + kBarrierGap)), w1 = c[j] + sj * (s * (outer + kBarrierGap));
                v0.y = v1.y = w0.y = w1.y = 0.02f;
                if (s > 0) edges.AddQuad(v0, v1, w1, w0, pal.verge);
                else edges.AddQuad(w0, w1, v1, v0, pal.verge);
            }
        }
        // The start line, chequered.
        {
            Vec3 s0 = Vec3::Cross(Vec3::Up(), DirAt(c, 0)).Normalized(), d0 = DirAt(c, 0);
            int squares = 12;
            float sq = t.roadWidth / static_cast<float>(squares);
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < squares; ++k) {
                    Color col = (k + row) % 2 == 0 ? Color::RGB255(20, 20, 24) : Color::RGB255(245, 245, 245);
                    // Row 0 covers the square before c[0] and row 1 the one after, so the line
                    // straddles the start point. On a 12 m road each square is 1 m.
                    Vec3 o = c[0] + s0 * (-t.roadWidth * 0.5f + sq * static_cast<float>(k)) + d0 * (sq * static_cast<float>(row - 1)) + Vec3{0, 0.04f, 0};
                    edgeChunks.At(0).AddQuad(o, o + d0 * sq, o + d0 * sq + s0 * sq, o + s0 * sq, col);
                }
        }
        edgeChunks.Finish();
    }

    // Barriers.
    Barrier(c, t.roadWidth * 0.5f + kBarrierGap, pal, root, "BarrierRight");
    Barrier(c, -(t.roadWidth * 0.5f + kBarrierGap), pal, root, "BarrierLeft");

    // Start/finish gantry.
    w.startLine = c[0];
    w.startDirection = DirAt(c, 0);
    {
        GameObject* gate = GameObject::Create("StartFinish", root);
        gate->transform().SetPositionAndRotation(c[0], Quat::LookRotation(w.startDirection, Vec3::Up()));
        auto post = track::BoxMesh({0.9f, 8, 0.9f}, Color::White(), {0, 4, 0});
        auto white = Material::Create(Color::RGB255(240, 240, 240), "Gantry");
        // Posts stand 1.5 m outside the road's edge, within the 5 m gap before the barrier.
        float half = t.roadWidth * 0.5f + 1.5f;
        for (float x : {-half, half}) {
            GameObject* p = CreateMeshObject("Post", post, white, gate);
            p->transform().SetLocalPosition({x, 0, 0});
        }
        auto banner = track::BoxMesh({half * 2 + 0.9f, 1.6f, 0.5f}, Color::White(), {0, 7.4f, 0});
        CreateMeshObject("Banner", banner, Material::Emissive(pal.barrierA, 0.35f, "Banner"), gate);
        auto cheq = Mesh::Create("Chequer");
        for (int k = 0; k < 16; ++k)
            for (int row = 0; row < 2; ++row) {
                float x0 = -half + (half * 2) * static_cast<float>(k) / 16.0f, x1 = x0 + (half * 2) / 16.0f;
                float y0 = 6.6f + 0.4f * static_cast<float>(row), y1 = y0 + 0.4f;
                Color col = (k + row) % 2 == 0 ? Color::RGB255(20, 20, 24) : Color::RGB255(250, 250, 250);
                // The banner is 0.5 m deep, so its faces are at z = ±0.25; the chequer sits 1 cm
                // in front of each. Its two rows span heights 6.6 to 7.4, the lower half of the
                // banner.
                cheq->AddQuad({x1, y0, -0.26f}, {x1, y1, -0.26f}, {x0, y1, -0.26f}, {x0, y0, -0.26f}, col);
                cheq->AddQuad({x0, y0, 0.26f}, {x0, y1, 0.26f}, {x1, y1, 0.26f}, {x1, y0, 0.26f}, col);
            }
        cheq->Finish();
        auto cheqMat = Material::Create(Color::White(), "Chequer");
        cheqMat->doubleSided = true;
        CreateMeshObject("Chequer", cheq, cheqMat, gate);
    }

    // The race path.
    {
        GameObject* go = GameObject::Create("RacePath", root);
        w.path = go->AddComponent<WaypointPath>();
        w.path->closed = true;
        w.path->SetPoints(c);
        std::vector<float> limits = t.advisedSpeed;
        // Keeps one limit per path point: a short list is padded with 0 and a long one cut. It
        // works on a copy because the layout is const.
        limits.resize(n, 0.0f);
        w.path->speedLimits = limits;
    }

    // The grid.
    w.spawnpoints = GameObject::Create("SpawnPoints", root);
    w.spawnpoints->AddComponent<SpawnpointContainer>();
    for (size_t i = 0; i < t.grid.size(); ++i) {
        GameObject* s = GameObject::Create("Slot " + std::to_string(i + 1), w.spawnpoints);
        s->transform().SetPositionAndRotation(t.grid[i].position, Quat::Euler(0, t.grid[i].heading, 0));
        // A painted box on the road marks the slot.
    }
    {
        auto marks = Mesh::Create("GridMarks");
        for (const TrackPose& g : t.grid) {
            Quat q = Quat::Euler(0, g.heading, 0);
            Vec3 f = q * Vec3::Forward(), r = q * Vec3::Right();
            // The slot's pose marks the car's place, so the front bar is painted 2.8 m ahead of it
            // and the sides run 2 m back from there.
            Vec3 o = g.position + f * 2.8f;
            o.y = 0.045f;
            float hw = 1.4f;
            // An open box: the front bar and the two sides.
            auto bar = [&](Vec3 a, Vec3 b, Vec3 across, float wdt) {
                marks->AddQuad(a - across * wdt, b - across * wdt, b + across * wdt, a + across * wdt, Color::RGB255(240, 240, 240));
            };
            bar(o - r * hw, o + r * hw, f, 0.12f);
            bar(o - r * hw, o - r * hw - f * 2.0f, r, 0.1f);
            bar(o + r * hw - f * 2.0f, o + r * hw, r, 0.1f);
        }
        marks->Finish();
        auto markMat = Material::Create(Color::White(), "GridMarks");
        // Seen from above, the bars do not all wind the same way, so a single-sided material would
        // hide some of them.
        markMat->doubleSided = true;
        GameObject* m = CreateMeshObject("GridMarks", marks, markMat, root);
        if (auto* mr = m->GetComponent<MeshRenderer>()) mr->castShadows = false;
    }
    w.timeTrialStart = GameObject::Create("TimeTrialStart", root);
    w.timeTrialStart->transform().SetPositionAndRotation(t.timeTrialStart.position, Quat::Euler(0, t.timeTrialStart.heading, 0));

    // Checkpoints: markers along the lap; arches where the race counts them.
    w.checkpoints = GameObject::Create("Checkpoints", root);
    w.checkpoints->AddComponent<CheckpointContainer>();
    auto archPost = track::BoxMesh({0.6f, 6, 0.6f}, Color::White(), {0, 3, 0});
    auto archMat = Material::Emissive(Color::RGB255(255, 190, 40), 0.4f, "Checkpoint");
    for (size_t k = 0; k < t.checkpoints.size(); ++k) {
        float d = t.checkpoints[k];
        Vec3 p = w.path->PointAtDistance(d);
        Vec3 dir = w.path->DirectionAtDistance(d);
        // Flattening the direction keeps the arch upright where the path slopes.
        dir.y = 0;
        GameObject* cp = GameObject::Create("Checkpoint " + std::to_string(k + 1), w.checkpoints);
        cp->transform().SetPositionAndRotation(p, Quat::LookRotation(dir.Normalized(), Vec3::Up()));
        auto* rc = cp->AddComponent<RaceCheckpoint>();
        rc->pathDistance = d;
        // The index counts from 0 while the object's name counts from 1, so "Checkpoint 1" has
        // index 0.
        rc->index = static_cast<int>(k);
        if (!showGates) continue;
        float half = t.roadWidth * 0.5f + 1.0f;
        for (float x : {-half, half}) {
            GameObject* post = CreateMeshObject("Post", archPost, archMat, cp);
            post->transform().SetLocalPosition({x, 0, 0});
        }
        CreateMeshObject("Beam", track::BoxMesh({half * 2 + 0.6f, 0.8f, 0.5f}, Color::White(), {0, 6, 0}), archMat, cp);
    }

    // A steering-assist zone at the tightest bend: a player's car that comes through it keeps a
    // firmer steering help from then on (not on drift tracks, where the car is meant to slide).
    if (assistZone) {
        size_t tight = 0;
        // Starting below any possible angle lets point 0 be taken even on a track with no bend;
        // the strict comparison then keeps the first of equally tight points.
        float most = -1;
        for (size_t i = 0; i < n; ++i) {
            float turn = Vec3::Angle(DirAt(c, (i + n - 3) % n), DirAt(c, (i + 3) % n));
            if (turn > most) {
                most = turn;
                tight = i;
            }
        }
        GameObject* zone = GameObject::Create("SteeringAssistZone", root);
        zone->transform().SetPositionAndRotation(c[tight] + Vec3{0, 2, 0}, Quat::LookRotation(DirAt(c, tight), Vec3::Up()));
        // The box reaches from barrier to barrier and 12 m each way along the road. Its centre is
        // raised 2 m, half its height, so its bottom rests at road level.
        auto* box = zone->AddComponent<BoxCollider>(Vec3{t.roadWidth + 2 * kBarrierGap, 4, 24});
        // As a trigger it notices cars passing through without stopping them.
        box->isTrigger = true;
        zone->layer = LayerMask::IgnoreRaycast;
        zone->AddComponent<SteeringAssistZone>();
    }

    // Cinematic camera spots.
    w.cinematicPositions = GameObject::Create("CinematicCameraPositions", root);
    w.cinematicPositions->AddComponent<CinematicCameraPositionsContainer>();
    for (size_t i = 0; i < t.cinematicCameras.size(); ++i) {
        GameObject* s = GameObject::Create("Spot " + std::to_string(i + 1), w.cinematicPositions);
        s->transform().SetPosition(t.cinematicCameras[i]);
    }

    // Scenery.
    GameObject* scenery = GameObject::Create("Scenery", root);
    for (const TrackScenery& s : t.scenery) {
        // A piece with no registered template is skipped, so a layout naming unknown scenery still
        // builds.
        if (!Templates::Has(s.piece)) continue;
        GameObject* g = Templates::Instantiate(s.piece, s.position, Quat::Euler(0, s.heading, 0));
        if (!g) continue;
        // Parented with its world pose kept, so the position and heading given to Instantiate
        // still hold.
        g->transform().SetParent(&scenery->transform(), true);
        // Multiplies the template's own scale instead of replacing it: a template at 2 with a
        // layout scale of 1.5 ends at 3.
        if (s.scale != 1) g->transform().SetLocalScale(g->transform().localScale() * s.scale);
    }
    return w;
}

}  // namespace orin
