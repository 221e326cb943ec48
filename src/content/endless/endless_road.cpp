/*
 * Builds the endless road as a fixed ring of reusable patches and dresses each one with a country,
 * scenery, a kind of stretch and pickups. Construction happens once: every patch gets its road,
 * props, ramp, flags, roadworks and triggers up front, and dressing afterwards only swaps meshes,
 * moves objects and toggles them. The regenerator's moved callback leads back into the same
 * dressing routine, which reads the patch's world position, so a patch has to be in its new place
 * before it is dressed. The chosen kind and country stay on the patch component, where other code
 * can query them. Meshes come from a cache by name and are shared between patches.
 */
#include "content/endless/endless_road.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/pieces/piece_common.h"
#include "content/pieces/piece_mesh.h"
#include "endless/environment_regenerator.h"
#include "endless/gameplay_controller.h"
#include "endless/road_hazard.h"
#include "endless/stunts/car_stunt_trigger.h"
#include "endless/stunts/jump_start_trigger.h"
#include "endless/traffic/pickups.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_pool.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/particle_system.h"

namespace orin {

namespace {

using pieces::BuiltMesh;
using pieces::CachedMesh;

// Each patch carries twice this many props, one left and one right in each slot along its length.
constexpr int kSceneryPerSide = 4;
constexpr int kCoinsPerLine = 6;
// The lanes plus a 0.8 margin on either side. Scenery, railings, flags, ground and the wide
// triggers are all placed from this value, so changing it moves them together.
constexpr float kRoadHalfWidth = kEndlessLanes * kEndlessLaneWidth * 0.5f + 0.8f;
// A rise of 4 over 22 is a slope of about 10.3 degrees. The mesh, the ramp's end point and the
// launch volume share these values and must stay in step.
constexpr float kRampLength = 22, kRampHeight = 4;
// The order in which the countries come along the road. CountryAt wraps with a literal 5, so
// adding or removing an entry means changing that number too.
const EnvPatchType kCountries[] = {EnvPatchType::Jungle, EnvPatchType::Desert, EnvPatchType::City, EnvPatchType::Snow,
                                   EnvPatchType::Bridge};

// What one patch is made of; it keeps its parts and lays them out anew on every move.
class EndlessPatch : public Component {
public:
    Ref<MeshRenderer> ground;
    Ref<GameObject> bridge;  // deck sides, railings and the sea, only over the water
    // Even entries stand on the left (negative x) and odd ones on the right; entries 2n and 2n+1
    // share slot n along the road.
    std::vector<Ref<MeshRenderer>> scenery;
    Ref<GameObject> ramp;
    Ref<GameObject> flags;
    std::vector<Ref<GameObject>> roadworks;  // root objects (tagged "Traffic"), moved with the patch
    // Pool objects from the last dressing. They are handed back to the pool at the next one, not
    // destroyed.
    std::vector<Ref<GameObject>> pickups;
    Ref<FogChanger> fog;
    // Both values are overwritten on each dressing; KindOf and CountryOf read them back.
    PatchKind kind = PatchKind::Straight;
    EnvPatchType country = EnvPatchType::Jungle;
};

// The name becomes part of the ground mesh's cache key, so no two countries may share one.
const char* CountryName(EnvPatchType c) {
    switch (c) {
        case EnvPatchType::Desert: return "Desert";
        case EnvPatchType::Jungle: return "Jungle";
        case EnvPatchType::City: return "City";
        case EnvPatchType::Snow: return "Snow";
        case EnvPatchType::Bridge: return "Bridge";
    }
    return "Jungle";
}

// Built from z = 0 to the patch's length, so a patch's origin is its near edge. The asphalt box is
// centred at -0.25 and 0.5 thick, which puts the driving surface at y = 0, level with the top of
// the collider.
const BuiltMesh& RoadMesh() {
    return CachedMesh("EndlessRoad", [](PieceMesh& m) {
        const Color asphalt = Color::RGB255(64, 68, 76), line = Color::RGB255(240, 240, 236), edge = Color::RGB255(255, 206, 48);
        const float L = kEndlessPatchLength, w = kRoadHalfWidth;
        m.Box({0, -0.25f, L * 0.5f}, {w * 2, 0.5f, L}, asphalt);
        for (int i = 1; i < kEndlessLanes; ++i) {
            // The boundary between lane i - 1 and lane i. With four lanes, i = 1, 2, 3 gives -1, 0
            // and 1 lane widths, so the outer edges get no dashes here.
            float x = (static_cast<float>(i) - kEndlessLanes * 0.5f) * kEndlessLaneWidth;
            // Dashes are 5 long with gaps of 5: the first runs from z = 2 to 7, the next from 12
            // to 17.
            for (float z = 2; z < L; z += 10) m.Box({x, 0.01f, z + 2.5f}, {0.16f, 0.02f, 5}, line);
        }
        for (float s : {-1.0f, 1.0f}) {
            m.Box({s * (w - 0.5f), 0.01f, L * 0.5f}, {0.22f, 0.02f, L}, edge);
            m.Box({s * (w + 0.25f), 0.12f, L * 0.5f}, {0.5f, 0.24f, L}, Color::RGB255(200, 200, 204));
        }
    });
}

Color GroundColor(EnvPatchType c) {
    switch (c) {
        case EnvPatchType::Desert: return Color::RGB255(226, 190, 128);
        case EnvPatchType::Jungle: return Color::RGB255(72, 156, 64);
        case EnvPatchType::City: return Color::RGB255(120, 124, 132);
        case EnvPatchType::Snow: return Color::RGB255(236, 242, 248);
        case EnvPatchType::Bridge: return Color::RGB255(30, 110, 170);
    }
    return Color::White();
}

const BuiltMesh& GroundMesh(EnvPatchType c) {
    return CachedMesh(std::string("EndlessGround") + CountryName(c), [c](PieceMesh& m) {
        Color g = GroundColor(c);
        const float L = kEndlessPatchLength;
        if (c == EnvPatchType::Bridge) {
            // The sea well below the deck, and the deck's concrete sides.
            m.Box({0, -9, L * 0.5f}, {320, 0.2f, L}, g);
            for (float s : {-1.0f, 1.0f}) m.Box({s * (kRoadHalfWidth + 0.3f), -1.2f, L * 0.5f}, {0.6f, 2.4f, L}, Color::RGB255(176, 180, 186));
            m.Box({0, -3.5f, L * 0.5f}, {kRoadHalfWidth * 2, 1.0f, L}, Color::RGB255(150, 154, 160));
            // The pier reaches from y = -9.5 to -3.5: its foot is under the sea's surface at -8.9
            // and its head sits inside the girder, so no gap shows at either end.
            m.Box({0, -6.5f, L * 0.5f}, {3, 6, 3}, Color::RGB255(150, 154, 160));
            return;
        }
        for (float s : {-1.0f, 1.0f}) {
            // Starts exactly at the road's edge and reaches 160 outwards. Its top is at y = -0.1,
            // below the verge's top at 0.02, so the two surfaces don't flicker where they overlap.
            m.Box({s * (kRoadHalfWidth + 80), -0.3f, L * 0.5f}, {160, 0.4f, L}, g);
            // A lighter verge strip along the road.
            Color verge = ShadeColor(g, c == EnvPatchType::Snow ? 0.92f : 1.12f);
            if (c == EnvPatchType::City) verge = Color::RGB255(170, 170, 174);
            m.Box({s * (kRoadHalfWidth + 2.5f), -0.08f, L * 0.5f}, {5, 0.2f, L}, verge);
        }
    });
}

// The second vector given to Cylinder is the axis from the base, not an end point. Each arm is a
// sideways piece followed by an upright one that starts near its outer end.
const BuiltMesh& Cactus() {
    return CachedMesh("EndlessCactus", [](PieceMesh& m) {
        Color g = Color::RGB255(67, 140, 70);
        m.Cylinder({0, 0, 0}, {0, 4.5f, 0}, 0.45f, 0.4f, 8, g);
        m.Cylinder({0.4f, 1.8f, 0}, {1.0f, 0, 0}, 0.25f, 0.25f, 6, g);
        m.Cylinder({1.3f, 1.7f, 0}, {0, 1.6f, 0}, 0.25f, 0.22f, 6, g);
        m.Cylinder({-0.4f, 2.4f, 0}, {-0.9f, 0, 0}, 0.22f, 0.22f, 6, g);
        m.Cylinder({-1.2f, 2.3f, 0}, {0, 1.3f, 0}, 0.22f, 0.2f, 6, g);
    });
}

const BuiltMesh& SnowPine() {
    return CachedMesh("EndlessSnowPine", [](PieceMesh& m) {
        Color trunk = Color::RGB255(110, 76, 50), needles = Color::RGB255(40, 96, 70), snow = Color::RGB255(245, 248, 252);
        m.Cylinder({0, 0, 0}, {0, 1.6f, 0}, 0.3f, 0.25f, 6, trunk);
        for (int i = 0; i < 3; ++i) {
            // The tiers start at 1.3, 2.9 and 4.5 with radii 2.4, 1.8 and 1.2. Each cone is 2.4
            // high but the step is 1.6, so neighbours overlap by 0.8 and hide the trunk.
            float y = 1.3f + static_cast<float>(i) * 1.6f, r = 2.4f - static_cast<float>(i) * 0.6f;
            m.Cone({0, y, 0}, {0, 2.4f, 0}, r, 8, needles);
            // The cap shares its tip with the green cone. At 1.5 up, that cone has narrowed to 0.9
            // / 2.4 = 0.375 of its radius, so 0.38 keeps the snow just outside it.
            m.Cone({0, y + 1.5f, 0}, {0, 0.9f, 0}, r * 0.38f, 8, snow);
        }
    });
}

// The arm and lamp point along +x. Dress relies on this when it turns the lamps on the right-hand
// side by 180 degrees.
const BuiltMesh& StreetLamp() {
    return CachedMesh("EndlessLamp", [](PieceMesh& m) {
        Color pole = Color::RGB255(60, 66, 74), lamp = Color::RGB255(255, 236, 170);
        m.Cylinder({0, 0, 0}, {0, 7, 0}, 0.12f, 0.1f, 6, pole);
        m.Box({0.8f, 7, 0}, {1.8f, 0.16f, 0.2f}, pole);
        m.Box({1.6f, 6.85f, 0}, {0.6f, 0.2f, 0.4f}, lamp);
    });
}

// A low-poly palm: a leaning trunk in three pieces and a crown of drooping fronds.
const BuiltMesh& Palm(int variant) {
    return CachedMesh("EndlessPalm" + std::to_string(variant), [variant](PieceMesh& m) {
        Color bark = Color::RGB255(140, 100, 62), leaf = Color::RGB255(56, 142, 60), leaf2 = Color::RGB255(85, 170, 70);
        float h = variant ? 10.0f : 8.0f, lean = variant ? -0.8f : 0.9f;
        // The trunk bends at b: 45% of the height is reached with only 40% of the lean, and the
        // two cylinders meet there with the same radius of 0.26.
        Vec3 a{0, 0, 0}, b{lean * 0.4f, h * 0.45f, 0}, c{lean, h, 0};
        m.Cylinder(a, b - a, 0.32f, 0.26f, 5, bark);
        m.Cylinder(b, c - b, 0.26f, 0.2f, 5, bark);
        for (int f = 0; f < 6; ++f) {
            float ang = static_cast<float>(f) * 60.0f * kDeg2Rad + 0.3f;
            Vec3 dir{std::cos(ang), 0, std::sin(ang)}, side{-dir.z, 0, dir.x};
            // The frond rises by 0.4 to its middle and then falls to 1.2 below the crown, which
            // makes the droop.
            Vec3 mid = c + dir * 2.0f + Vec3{0, 0.4f, 0}, tip = c + dir * 3.8f + Vec3{0, -1.2f, 0};
            Color col = f % 2 ? leaf : leaf2;
            m.Sheet(c + side * 0.25f, mid + side * 0.7f, mid - side * 0.7f, c - side * 0.25f, col);
            // The tip is passed twice, so the outer half of the frond closes to a point.
            m.Sheet(mid + side * 0.7f, tip, tip, mid - side * 0.7f, col);
        }
    });
}

const BuiltMesh& Railing() {
    return CachedMesh("EndlessRailing", [](PieceMesh& m) {
        Color steel = Color::RGB255(210, 60, 50);
        const float L = kEndlessPatchLength;
        for (float s : {-1.0f, 1.0f}) {
            float x = s * (kRoadHalfWidth + 0.3f);
            m.Box({x, 1.0f, L * 0.5f}, {0.14f, 0.14f, L}, steel);
            m.Box({x, 0.55f, L * 0.5f}, {0.1f, 0.1f, L}, steel);
            for (float z = 0; z < L; z += 4) m.Box({x, 0.5f, z}, {0.12f, 1.0f, 0.12f}, steel);
            // Suspension towers every patch, with cables.
            m.Box({x * 1.08f, 11, L * 0.5f}, {0.9f, 22, 0.9f}, steel);
            m.Box({0, 21.5f, L * 0.5f}, {kRoadHalfWidth * 2.2f, 0.8f, 0.8f}, steel);
        }
    });
}

const BuiltMesh& Building(int variant) {
    return CachedMesh("EndlessBuilding" + std::to_string(variant), [variant](PieceMesh& m) {
        const Color walls[] = {Color::RGB255(214, 204, 186), Color::RGB255(150, 170, 196), Color::RGB255(196, 130, 110),
                               Color::RGB255(120, 130, 150)};
        Color wall = walls[variant % 4], glass = Color::RGB255(120, 180, 230);
        // SceneryMesh asks for variants 0 to 2, which come out 10, 13 and 16 wide and 18, 34 and
        // 50 high.
        float w = 10 + static_cast<float>(variant % 3) * 3, h = 18 + static_cast<float>((variant * 7) % 5) * 8, d = 10;
        m.Box({0, h * 0.5f, 0}, {w, h, d}, wall);
        // Window bands are 2.4 high, one every 6.4. Stopping at h - 2 keeps the top band under the
        // roof: at h = 18 the bands sit at 3, 9.4 and 15.8, and the last ends at 17. The 0.03
        // offsets lift the glass off the wall so the two don't flicker.
        for (float y = 3; y < h - 2; y += 6.4f) {
            for (float s : {-1.0f, 1.0f})
                m.QuadFacing({s * (w * 0.5f + 0.03f), y - 1.2f, -d * 0.4f}, {s * (w * 0.5f + 0.03f), y - 1.2f, d * 0.4f},
                             {s * (w * 0.5f + 0.03f), y + 1.2f, d * 0.4f}, {s * (w * 0.5f + 0.03f), y + 1.2f, -d * 0.4f},
                             glass, {s, 0, 0});
            m.QuadFacing({-w * 0.4f, y - 1.2f, -d * 0.5f - 0.03f}, {w * 0.4f, y - 1.2f, -d * 0.5f - 0.03f},
                         {w * 0.4f, y + 1.2f, -d * 0.5f - 0.03f}, {-w * 0.4f, y + 1.2f, -d * 0.5f - 0.03f}, glass, {0, 0, -1});
        }
        m.Box({0, h + 0.5f, 0}, {w * 0.4f, 1, d * 0.4f}, ShadeColor(wall, 0.8f));
    });
}

// Maps a random pick to a prop by its remainder, so the number of picks per remainder sets the
// mix: of the picks 0 to 11, a third are cacti in the desert and a quarter are lamps in the city.
std::shared_ptr<Mesh> SceneryMesh(EnvPatchType c, int pick) {
    switch (c) {
        case EnvPatchType::Desert:
            if (pick % 3 == 0) return Cactus().mesh;
            return CachedMesh("EndlessRock" + std::to_string(pick % 3), [pick](PieceMesh& m) {
                       m.Sphere({0, 0.6f, 0}, 1.6f + static_cast<float>(pick % 3) * 0.8f, 7, 5, Color::RGB255(190, 120, 80),
                                {1.3f, 0.8f, 1.0f}, 0.25f, static_cast<uint32_t>(pick + 3));
                   }).mesh;
        case EnvPatchType::Jungle:
            if (pick % 3 == 2)
                return CachedMesh("EndlessBush", [](PieceMesh& m) {
                           m.Sphere({0, 0.9f, 0}, 1.6f, 6, 4, Color::RGB255(46, 125, 50), {1.3f, 0.8f, 1.1f}, 0.2f, 5);
                       }).mesh;
            return Palm(pick % 3).mesh;
        // Dress repeats the test pick % 4 == 3 to tell lamps from buildings when it places and
        // turns them; change both together.
        case EnvPatchType::City: return pick % 4 == 3 ? StreetLamp().mesh : Building(pick % 4).mesh;
        case EnvPatchType::Snow:
            if (pick % 3 != 2) return SnowPine().mesh;
            return CachedMesh("EndlessSnowRock", [](PieceMesh& m) {
                       m.Sphere({0, 0.5f, 0}, 1.8f, 7, 5, Color::RGB255(200, 210, 224), {1.2f, 0.7f, 1.0f}, 0.3f, 9);
                   }).mesh;
        case EnvPatchType::Bridge: return StreetLamp().mesh;
    }
    return nullptr;
}

// The foot is at z = 0 and the high end at z = 22, with a width of 3.2. This is looks only: the
// ramp has no solid collider, just the two trigger volumes that BuildEndlessRoad hangs on it.
const BuiltMesh& RampMesh() {
    return CachedMesh("EndlessRamp", [](PieceMesh& m) {
        Color deck = Color::RGB255(255, 152, 0), stripe = Color::RGB255(33, 33, 33), side = Color::RGB255(230, 81, 0);
        const float L = kRampLength, H = kRampHeight, w = 1.6f;
        Vec3 a{-w, 0, 0}, b{w, 0, 0}, c{w, H, L}, d{-w, H, L};
        m.QuadFacing(a, d, c, b, deck, {0, 1, -0.2f});
        for (int i = 1; i < 6; ++i) {
            float t = static_cast<float>(i) / 6.0f;
            Vec3 o{0, H * t + 0.02f, L * t};
            // Tilted by the slope's own angle, about -10.3 degrees, and raised by 0.02 so that the
            // stripe lies on the deck without sinking in.
            m.Box(o, {w * 2, 0.04f, 0.6f}, stripe, Quat::Euler(-std::atan2(H, L) * kRad2Deg, 0, 0));
        }
        for (float s : {-1.0f, 1.0f}) m.Tri({s * w, 0, 0}, {s * w, H, L}, {s * w, 0, L}, side, {s, 0, 0});
        m.QuadFacing({-w, 0, L}, {w, 0, L}, {w, H, L}, {-w, H, L}, side, {0, 0, 1});
    });
}

const BuiltMesh& BarrierMesh() {
    return CachedMesh("EndlessRoadworks", [](PieceMesh& m) {
        Color red = Color::RGB255(229, 57, 53), white = Color::RGB255(245, 245, 245), cone = Color::RGB255(255, 112, 0);
        float w = kEndlessLaneWidth;
        for (int i = 0; i < 6; ++i) {
            float x = -w * 0.5f + 0.3f + static_cast<float>(i) * (w - 0.6f) / 5.0f;
            m.Box({x, 0.5f, 0}, {(w - 0.6f) / 5.0f, 0.5f, 0.4f}, i % 2 ? red : white);
        }
        for (float s : {-1.0f, 1.0f}) m.Box({s * (w * 0.5f - 0.2f), 0.45f, 0}, {0.15f, 0.9f, 0.5f}, Color::RGB255(60, 60, 60));
        for (int i = 0; i < 3; ++i) {
            // The cones stand at z = -4, -7 and -10, on the side an approaching car reaches first.
            // They are part of the mesh only; the collider covers just the barrier.
            float z = -4.0f - static_cast<float>(i) * 3.0f;
            for (float s : {-0.8f, 0.8f}) {
                m.Cone({s, 0, z}, {0, 0.8f, 0}, 0.28f, 8, cone);
                m.Cylinder({s, 0.35f, z}, {0, 0.12f, 0}, 0.19f, 0.16f, 8, white, false);
            }
        }
        // A warning sign on its trestle.
        m.Box({0, 1.4f, 0.3f}, {1.2f, 0.9f, 0.06f}, Color::RGB255(255, 214, 0));
        m.Box({0, 1.4f, 0.34f}, {0.2f, 0.6f, 0.02f}, Color::RGB255(30, 30, 30));
    });
}

const BuiltMesh& FlagsMesh() {
    return CachedMesh("EndlessFlags", [](PieceMesh& m) {
        const Color cols[] = {Color::RGB255(0, 200, 83), Color::RGB255(255, 255, 255), Color::RGB255(255, 196, 0)};
        for (float s : {-1.0f, 1.0f})
            for (int i = 0; i < 4; ++i) {
                float x = s * (kRoadHalfWidth + 1.6f), z = 6.0f + static_cast<float>(i) * 14.0f;
                m.Cylinder({x, 0, z}, {0, 6, 0}, 0.08f, 0.08f, 6, Color::RGB255(80, 80, 80));
                m.Sheet({x, 5.9f, z}, {x, 5.9f, z + 2.2f}, {x, 4.5f, z + 2.2f}, {x, 4.5f, z}, cols[i % 3]);
            }
    });
}

// Accepts null, and leaves an object alone when it is already in the wanted state, so redressing
// doesn't switch it needlessly.
void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The checkpoint test comes before the quiet start, so even a patch in the first stretch gets its
// flags if a gate falls on it.
PatchKind PickKind(float z, int moveCount) {
    GameplayController* gc = GameplayController::Instance();
    // The gate's stretch: a checkpoint lies on it.
    if (gc) {
        // The gate standing now, or the one placed once it is passed (patches are dressed ahead).
        float now = gc->lastCheckpontPositionZ;
        float after = now + gc->nextCheckpointDistance + gc->checkpointSpawnOffset.z;
        for (float g : {now, after})
            if (g > 0 && g >= z && g < z + kEndlessPatchLength) return PatchKind::CheckpointStretch;
    }
    if (moveCount <= 0 || z < 240) return PatchKind::Straight;  // a quiet start
    int r = Random::Range(0, 100);
    // Out of 100: 20 give a ramp, the next 12 roadworks, and the remaining 68 a plain stretch.
    if (r < 20) return PatchKind::Ramp;
    if (r < 32) return PatchKind::Roadworks;
    return PatchKind::Straight;
}

// Old pickups go back to the pool and the list is cleared before anything else can return, so none
// from the last dressing ride along to the new place. `closed` lists the lanes blocked by
// roadworks.
void LayPickups(EndlessPatch& p, GameObject& patch, PatchKind kind, int rampLane, const std::vector<int>& closed) {
    ObjectPool* pool = ObjectPool::Find("Pickups");
    for (auto& ref : p.pickups)
        if (ref && pool) pool->Despawn(ref.get());
    p.pickups.clear();
    if (!pool) return;
    auto open = [&](int lane) { return std::find(closed.begin(), closed.end(), lane) == closed.end(); };
    auto place = [&](const char* key, int lane, float z, float y = 0) {
        // Closed lanes are skipped silently: if the coin lane drawn below is blocked, the patch
        // gets no coins at all.
        if (!open(lane)) return;
        GameObject* go = pool->Spawn(key, patch.transform().position(), Quat::Identity(), 0, &patch);
        if (!go) return;
        if (auto* pk = go->GetComponent<Pickups>()) pk->PlaceOn(&patch, {EndlessLaneX(lane), y, z});
        p.pickups.emplace_back(go);
    };
    if (kind == PatchKind::Ramp) {
        // Coins along the flight over the ramp's lane.
        for (int i = 0; i < kCoinsPerLine; ++i) place("EndlessCoin", rampLane, 8.0f + static_cast<float>(i) * 8.0f, 0.2f);
        return;
    }
    int lane = Random::Range(0, kEndlessLanes);
    int count = kind == PatchKind::Roadworks ? 4 : kCoinsPerLine;
    for (int i = 0; i < count; ++i) place("EndlessCoin", lane, 6.0f + static_cast<float>(i) * 8.0f);
    int r = Random::Range(0, 100);
    // Adding at least 1 and less than the full lane count never lands on the coin lane again,
    // provided Range leaves out its upper bound. With four lanes and lane 3, the sums 4, 5 and 6
    // wrap to 0, 1 and 2.
    int other = (lane + 1 + Random::Range(0, kEndlessLanes - 1)) % kEndlessLanes;
    // The chances are 30% for a bolt, 8% for a magnet, 6% for health and 56% for nothing.
    if (r < 30) place("EndlessBolt", other, 30);
    else if (r < 38) place("EndlessMagnet", other, 30);
    else if (r < 44) place("EndlessHealth", other, 30);
}

}  // namespace

// Lanes count from the left and are centred on x = 0: with four lanes the centres are at -1.5,
// -0.5, 0.5 and 1.5 lane widths.
float EndlessLaneX(int lane) { return (static_cast<float>(lane) - (kEndlessLanes - 1) * 0.5f) * kEndlessLaneWidth; }

// Each country lasts kEndlessCountryLength and the list repeats after the fifth. Clamping at zero
// keeps a negative z, such as the patch laid behind the start, from giving a negative index.
EnvPatchType CountryAt(float z) {
    int stretch = std::max(0, static_cast<int>(z / kEndlessCountryLength));
    return kCountries[stretch % 5];
}

// An object without the patch component counts as a plain stretch.
PatchKind KindOf(const GameObject& patch) {
    auto* p = patch.GetComponent<EndlessPatch>();
    return p ? p->kind : PatchKind::Straight;
}

EnvPatchType CountryOf(const GameObject& patch) {
    auto* p = patch.GetComponent<EndlessPatch>();
    return p ? p->country : EnvPatchType::Jungle;
}

namespace {
void Dress(GameObject& patch, int moveCount, int forcedKind, int forcedLane);
}  // namespace

// -1 means "not forced": the kind and the ramp's lane are then drawn at random.
void DressPatch(GameObject& patch, int moveCount) { Dress(patch, moveCount, -1, -1); }
// The lane applies to a ramp only; closed lanes for roadworks are still random. A negative lane is
// drawn at random as well.
void DressPatchAs(GameObject& patch, PatchKind kind, int lane) { Dress(patch, 1, static_cast<int>(kind), lane); }

namespace {
void Dress(GameObject& patch, int moveCount, int forcedKind, int forcedLane) {
    auto* p = patch.GetComponent<EndlessPatch>();
    if (!p) return;
    float z = patch.transform().position().z;
    // Taken at the patch's middle, so one that straddles a border belongs to the country holding
    // its centre.
    EnvPatchType country = CountryAt(z + kEndlessPatchLength * 0.5f);
    p->country = country;
    if (p->fog) p->fog->NextPatch = country;
    bool bridge = country == EnvPatchType::Bridge;
    if (p->ground) p->ground->mesh = GroundMesh(country).mesh;
    Show(p->bridge.get(), bridge);
    for (size_t i = 0; i < p->scenery.size(); ++i) {
        MeshRenderer* r = p->scenery[i].get();
        if (!r) continue;
        float side = i % 2 ? 1.0f : -1.0f;
        int pick = Random::Range(0, 12);
        r->mesh = SceneryMesh(country, pick);
        // Between 5 and about 27 from the road's edge, or a fixed 5 on the bridge, which is
        // replaced below.
        float x = kRoadHalfWidth + 5.0f + static_cast<float>(Random::Range(0, 100)) * (bridge ? 0.0f : 0.22f);
        // The largest building is 16 by 10, so a corner can reach about 9.4 from its centre. At 15
        // or more from the road's edge it stays clear at every random angle.
        if (country == EnvPatchType::City && pick % 4 != 3) x += 10;  // buildings stand back from the kerb
        // On the bridge the lamps stand in the line of the railing, since there is no ground
        // beyond it.
        if (bridge) x = kRoadHalfWidth + 0.4f;
        float zz = (static_cast<float>(i / 2) + 0.5f) * kEndlessPatchLength / kSceneryPerSide +
                   (bridge ? 0.0f : static_cast<float>(Random::Range(-4, 5)));
        r->transform().SetLocalPosition({side * x, 0, zz});
        // Lamps lean out over the road; everything else faces it at a random angle.
        float heading = (country == EnvPatchType::City && pick % 4 == 3) || bridge ? (side > 0 ? 180.0f : 0.0f)
                                                                                : static_cast<float>(Random::Range(0, 360));
        r->transform().SetLocalRotation(Quat::Euler(0, heading, 0));
    }
    PatchKind kind = forcedKind >= 0 ? static_cast<PatchKind>(forcedKind) : PickKind(z, moveCount);
    p->kind = kind;
    int rampLane = forcedLane >= 0 ? forcedLane : Random::Range(0, kEndlessLanes);
    Show(p->ramp.get(), kind == PatchKind::Ramp);
    if (kind == PatchKind::Ramp && p->ramp) p->ramp->transform().SetLocalPosition({EndlessLaneX(rampLane), 0, 14});
    Show(p->flags.get(), kind == PatchKind::CheckpointStretch);
    std::vector<int> closed;
    if (kind == PatchKind::Roadworks) {
        int first = Random::Range(0, kEndlessLanes);
        closed.push_back(first);
        // One time in four a neighbouring lane closes too, the one to the right, or to the left
        // when the first is the last lane. That makes at most two, matching the two roadworks
        // objects built per patch.
        if (Random::Range(0, 100) < 25) closed.push_back(first < kEndlessLanes - 1 ? first + 1 : first - 1);
    }
    for (size_t i = 0; i < p->roadworks.size(); ++i) {
        GameObject* rw = p->roadworks[i].get();
        if (!rw) continue;
        bool on = i < closed.size();
        // These are root objects and don't follow the patch, so their world position is worked out
        // anew here, 40 along the patch. It is set before they are shown, so they never appear at
        // their old place.
        if (on) rw->transform().SetPosition(patch.transform().position() + Vec3{EndlessLaneX(closed[i]), 0, 40});
        Show(rw, on);
    }
    // Comes last because it needs the final kind, the ramp's lane and the closed lanes.
    LayPickups(*p, patch, kind, rampLane, closed);
}
}  // namespace

// Call once per regenerator. The end triggers keep a pointer to it, so it has to live as long as
// the patches, which are built under its own object.
void BuildEndlessRoad(EnvironmentRegenerator& regenerator, const std::vector<GameplayLight>& lights) {
    GameObject* holder = regenerator.gameObject();
    regenerator.patchLengthZ = kEndlessPatchLength;
    std::shared_ptr<Material> solid = pieces::SolidMaterial();
    for (int i = 0; i < kEndlessPatchCount; ++i) {
        GameObject* patch = GameObject::Create("RoadPatch" + std::to_string(i + 1), holder);
        // The first patch lies one length behind the origin, so there is road behind the start as
        // well as ahead.
        patch->transform().SetPosition({0, 0, static_cast<float>(i) * kEndlessPatchLength - kEndlessPatchLength});
        auto* p = patch->AddComponent<EndlessPatch>();
        patch->AddComponent<AudioSource>()->playOnAwake = false;  // the pickups' chimes
        GameObject* road = GameObject::Create("Road", patch);
        road->layer = LayerMask::Ground;
        road->AddComponent<MeshRenderer>(RoadMesh().mesh, solid)->castShadows = false;
        // One wider than the road, which takes in the 0.5 kerb on each side. Centred at -0.5 and 1
        // thick, its top is at y = 0.
        auto* deck = road->AddComponent<BoxCollider>(Vec3{kRoadHalfWidth * 2 + 1, 1, kEndlessPatchLength},
                                                     Vec3{0, -0.5f, kEndlessPatchLength * 0.5f});
        (void)deck;
        GameObject* ground = GameObject::Create("Ground", patch);
        auto* gr = ground->AddComponent<MeshRenderer>(GroundMesh(EnvPatchType::Jungle).mesh, solid);
        gr->castShadows = false;
        p->ground = gr;
        GameObject* bridge = GameObject::Create("BridgeRailings", patch);
        bridge->AddComponent<MeshRenderer>(Railing().mesh, solid)->castShadows = false;
        p->bridge = bridge;
        for (int s = 0; s < kSceneryPerSide * 2; ++s) {
            GameObject* prop = GameObject::Create("Scenery" + std::to_string(s + 1), patch);
            std::vector<std::shared_ptr<Material>> mats = {solid};
            // The cactus is a placeholder: dressing picks the real mesh before this function
            // returns.
            p->scenery.emplace_back(prop->AddComponent<MeshRenderer>(Cactus().mesh, mats));
        }
        // The jump ramp with its foot and launch volumes and the glide's end point.
        GameObject* ramp = GameObject::Create("JumpRamp", patch);
        ramp->AddComponent<MeshRenderer>(RampMesh().mesh, solid);
        GameObject* foot = GameObject::Create("RampFoot", ramp);
        foot->transform().SetLocalPosition({0, 1.0f, 0.5f});
        foot->AddComponent<BoxCollider>(Vec3{3.0f, 2.5f, 2.0f})->isTrigger = true;
        foot->layer = 22;  // the pickups' layer: only the player's car meets it
        auto* jump = foot->AddComponent<JumpStartTrigger>();
        GameObject* top = GameObject::Create("RampTop", ramp);
        // Set at the ramp's high end, 0.2 above the deck. It belongs to the ramp, so it moves with
        // it to whichever lane is drawn.
        top->transform().SetLocalPosition({0, kRampHeight + 0.2f, kRampLength});
        top->transform().SetLocalRotation(Quat::Euler(-6, 0, 0));
        jump->posToGo = top;
        GameObject* launch = GameObject::Create("RampLaunch", ramp);
        launch->transform().SetLocalPosition({0, kRampHeight + 1.0f, kRampLength - 1.0f});
        launch->AddComponent<BoxCollider>(Vec3{4.0f, 5.0f, 3.0f})->isTrigger = true;
        launch->layer = 22;
        auto* stunt = launch->AddComponent<CarStuntTrigger>();
        stunt->jumpRef = jump;
        // Patches alternate between a left and a right roll.
        stunt->rollDirection = i % 2 ? RollDirection::Right : RollDirection::Left;
        p->ramp = ramp;
        GameObject* flags = GameObject::Create("CheckpointFlags", patch);
        flags->AddComponent<MeshRenderer>(FlagsMesh().mesh, pieces::DoubleSidedMaterial())->castShadows = false;
        p->flags = flags;
        for (int r = 0; r < 2; ++r) {
            // Created without a parent, which is why Dress has to place it in world space.
            GameObject* rw = GameObject::Create("Roadworks");
            rw->tag = "Traffic";
            rw->layer = 20;  // traffic brakes for it as for a car
            rw->AddComponent<MeshRenderer>(BarrierMesh().mesh, solid);
            rw->AddComponent<BoxCollider>(Vec3{kEndlessLaneWidth - 0.4f, 1.6f, 0.8f}, Vec3{0, 0.8f, 0});
            auto* hz = rw->AddComponent<RoadHazard>();
            // The same half width as the box collider above: (lane width - 0.4) / 2.
            hz->halfWidth = kEndlessLaneWidth * 0.5f - 0.2f;
            hz->halfLength = 0.5f;
            rw->SetActive(false);
            p->roadworks.emplace_back(rw);
        }
        // The country's light and fog switch, across the road at the patch's start.
        GameObject* fogObj = GameObject::Create("FogChanger", patch);
        fogObj->transform().SetLocalPosition({0, 2, 1});
        fogObj->AddComponent<BoxCollider>(Vec3{kRoadHalfWidth * 2, 6, 1})->isTrigger = true;
        fogObj->layer = 22;
        auto* fog = fogObj->AddComponent<FogChanger>();
        fog->Environmentlights = lights;
        p->fog = fog;
        GameObject* end = GameObject::Create("PatchEnd", patch);
        // At the far edge of the patch, where the next one begins.
        end->transform().SetLocalPosition({0, 2, kEndlessPatchLength});
        end->AddComponent<BoxCollider>(Vec3{kRoadHalfWidth * 2, 6, 1})->isTrigger = true;
        end->layer = 22;
        end->AddComponent<PatchEndTrigger>()->regenerator = &regenerator;
        regenerator.patches.emplace_back(patch);
        // Must follow all the building above, since it fills in the parts just stored. A move
        // count of 0 rules out ramps and roadworks on the first laying.
        DressPatch(*patch, 0);
    }
    regenerator.onPatchMoved = [](GameObject& patch, int moves) { DressPatch(patch, moves); };
}

}  // namespace orin
