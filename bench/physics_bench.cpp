// Physics costs on a level-sized track: 500 placed pieces (road slabs, banked mesh sections,
// ramps, roadside props, checkpoint triggers) with 1, 8 and 16 computer-driven cars lapping it.
// Each iteration is one engine frame holding exactly one 20 ms physics step (car controllers,
// AI drivers, the Bullet step with its substeps, notices, interpolation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "content/track_geometry.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/waypoint_path.h"

using namespace orin;

namespace {

// Builds a course of road pieces in a fresh engine, then times either cars driving on it or single
// rays cast down at it. FreshEngine resets the global engine at the start of both benchmarks, so
// whatever the previous run built is gone before BuildTrack creates its pieces. BuildTrack also
// returns the centre line, which serves as the drivers' waypoint path in one benchmark and as the
// list of ray origins in the other. Both run untimed frames before they measure.
std::shared_ptr<ManualClock> FreshEngine() {
    Engine::ResetAll();
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    Engine::Get().Tick();
    return clock;
}

// A closed, gently winding course of `pieces` 20 m pieces; returns its centre line.
std::vector<Vec3> BuildTrack(int pieces) {
    std::vector<Vec3> centre;
    const float len = 20;
    float heading = 0;
    Vec3 at{0, 0, 0};
    // Heading changes sum to a full turn so the course closes (near enough for a lap path).
    for (int i = 0; i < pieces; ++i) {
        // The sine varies the bend between 0.2 and 1.8 times the average but never reverses it.
        // With 500 pieces the average is 0.72 degrees, so a turn lies between about 0.14 and 1.3
        // degrees.
        float turn = 2 * kPi / static_cast<float>(pieces) * (1.0f + 0.8f * std::sin(static_cast<float>(i) * 0.09f));
        Vec3 dir{std::sin(heading), 0, std::cos(heading)};
        // A piece is placed by its middle because its colliders are laid out around the local
        // origin, from -10 to +10 m along z.
        Vec3 mid = at + dir * (len * 0.5f);
        Quat rot = Quat::AngleAxis(heading * kRad2Deg, Vec3::Up());
        GameObject* piece = GameObject::Create("Piece");
        piece->layer = LayerMask::Ground;
        piece->transform().SetPositionAndRotation(mid, rot);
        // Pieces 3, 10, 17 and so on get a mesh, 71 of 500, so the cars keep crossing between box
        // and mesh surfaces.
        if (i % 7 == 3) {
            // A mesh section, as the loop and curved pieces are.
            std::vector<Vec3> line;
            // Nine points 2.5 m apart, from z = -10 to z = 10.
            for (int k = 0; k <= 8; ++k) line.push_back({0, 0, -len * 0.5f + len * static_cast<float>(k) / 8.0f});
            piece->AddComponent<MeshCollider>(track::ToCollision(track::Road(line, 14, false, 0.4f)));
        } else {
            // The box is lowered by half its height to put its top at y = 0, and the extra 0.5 m
            // of length makes neighbours overlap so that the slight bends open no gaps.
            piece->AddComponent<BoxCollider>(Vec3{14, 1, len + 0.5f}, Vec3{0, -0.5f, 0});
        }
        if (i % 5 == 0) {  // roadside prop
            GameObject* prop = GameObject::Create("Prop", piece);
            // The road's edge is 7 m from its centre, so a prop at 9 m stands clear of it.
            prop->transform().SetLocalPosition({9, 1, 0});
            prop->AddComponent<BoxCollider>(Vec3{1, 2, 1});
        }
        if (i % 25 == 0) {  // checkpoint volume
            GameObject* cp = GameObject::Create("Checkpoint", piece);
            cp->transform().SetLocalPosition({0, 2, 0});
            cp->AddComponent<BoxCollider>(Vec3{14, 4, 1})->isTrigger = true;
        }
        if (i % 40 == 20) {  // a kicker across the road
            GameObject* ramp = GameObject::Create("Ramp", piece);
            ramp->layer = LayerMask::Ground;
            ramp->transform().SetLocalPosition({0, 0.2f, 0});
            // Tilted by 4 degrees, the 8 m plate has about 0.56 m of height between its two ends.
            ramp->transform().SetLocalRotation(Quat::AngleAxis(-4, Vec3::Right()));
            ramp->AddComponent<BoxCollider>(Vec3{14, 0.3f, 8});
        }
        // This stores the start of the piece, not its middle. Position advances along the old
        // heading before the turn is added, so the next piece begins where this one ends.
        centre.push_back(at);
        at += dir * len;
        heading += turn;
    }
    return centre;
}

// Takes the number of cars and the number of physics substeps as its two arguments. The counters
// read after the loop describe how the cars drove, so a timing can be judged together with whether
// they stayed on the road and kept moving.
void BM_PhysicsStepOnTrack(benchmark::State& state) {
    int cars = static_cast<int>(state.range(0));
    auto clock = FreshEngine();
    Physics::SetSubsteps(static_cast<int>(state.range(1)));
    std::vector<Vec3> line = BuildTrack(500);
    auto* path = GameObject::Create("Line")->AddComponent<WaypointPath>();
    for (Vec3& p : line) p.y = 0;
    path->SetPoints(line);
    std::vector<CarController*> list;
    for (int i = 0; i < cars; ++i) {
        float d = 30.0f + static_cast<float>(i) * 14.0f;
        // Cars start 14 m apart in alternating lanes, the first at 30 m and the sixteenth at 240
        // m. The sideways offset is along world x, which is near enough to the road's own sideways
        // direction because the heading is still only about 12 degrees at 240 m.
        Vec3 p = path->PointAtDistance(d) + Vec3{(i % 2) ? 2.5f : -2.5f, 0.1f, 0};
        Vec3 dir = path->DirectionAtDistance(d);
        CarBlueprint bp;
        GameObject* car = BuildCar(bp, p, Quat::LookRotation(dir, Vec3::Up()));
        car->tag = "Enemy";
        auto* ai = car->AddComponent<AICarController>();
        ai->waypointsContainer = path;
        // The same offset as at the start, so a driver does not begin by changing lanes.
        ai->laneOffset = (i % 2) ? 2.5f : -2.5f;
        ai->targetSpeed = 170;
        list.push_back(car->GetComponent<CarController>());
    }
    // 150 frames of 0.02 s are three seconds of driving.
    for (int i = 0; i < 150; ++i) {  // up to speed before measuring
        clock->Advance(0.02);
        Engine::Get().Tick();
    }
    for (auto _ : state) {
        clock->Advance(0.02);
        Engine::Get().Tick();
    }
    float speed = 0;
    int off = 0;
    for (CarController* c : list) {
        speed += c->speed;
        // The road surface is at y = 0, so a car below -2 has fallen off; the comparison adds 1
        // for such a car. It counts positions at the end of the run only.
        off += c->transform().position().y < -2.0f;
    }
    state.counters["off_track"] = static_cast<double>(off);
    int respawns = 0;
    for (CarController* c : list) respawns += c->GetComponent<AICarController>()->respawns;
    state.counters["respawns"] = static_cast<double>(respawns);
    state.counters["cars"] = static_cast<double>(cars);
    state.counters["substeps"] = static_cast<double>(state.range(1));
    state.counters["colliders"] = static_cast<double>(PhysicsWorld::Get().colliderCount());
    state.counters["mean_kmh"] = cars ? speed / static_cast<float>(cars) : 0.0f;
}
// Arguments are cars, then substeps. The two runs with 16 cars differ only in substeps, which
// shows what the substeps cost.
BENCHMARK(BM_PhysicsStepOnTrack)
    ->Args({1, 4})
    ->Args({8, 4})
    ->Args({16, 4})
    ->Args({16, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_RaycastsOnTrack(benchmark::State& state) {
    auto clock = FreshEngine();
    std::vector<Vec3> line = BuildTrack(500);
    for (int f = 0; f < 10; ++f) {
        clock->Advance(0.02);
        Engine::Get().Tick();
    }
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // Each ray starts 5 m above the road and reaches 15 m below its surface. The index steps
        // to another piece every time and wraps after the last, so the rays do not keep testing
        // one spot.
        Vec3 p = line[i++ % line.size()] + Vec3{1, 5, 3};
        RaycastHit hit;
        hits += Physics::Raycast(p, {0, -1, 0}, 20, hit);
        benchmark::DoNotOptimize(hit);
    }
    // The index has counted the rays cast, so it is the divisor; the minimum of 1 avoids dividing
    // by zero.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(std::max<size_t>(1, i));
}
BENCHMARK(BM_RaycastsOnTrack)->Unit(benchmark::kNanosecond);

}  // namespace
