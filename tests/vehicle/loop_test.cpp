/*
 * Sends an AI-driven car round a vertical loop built from the game's own track geometry and checks
 * that its wheels stay on the road over the top. The collision mesh and the waypoint path use the
 * same radius and shift, so the path follows the road surface. The car is launched at speed, the
 * AI steers, and a predicate run after every step gathers the height and contact figures judged at
 * the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/track_geometry.h"
#include "platform/physics/mesh_collider.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "vehicle/vehicle_test_support.h"

using namespace orin;
using orin::testing::CarTest;

namespace {

// A car takes a vertical loop at stunt speed: round the inside with its wheels on the road, and
// out on the far lane, upright and driving.
TEST_F(CarTest, LoopsTheLoopAtStuntSpeeds) {
    // Ignoring drag and engine, 40 m/s at the bottom of the 12 m loop leaves about 34 m/s at the
    // top, where roughly 11 m/s is enough to stay pressed to the road.
    struct Case {
        float radius, speed;  // m, m/s
    } cases[] = {{12, 40}, {30, 80}};
    for (const Case& c : cases) {
        Engine::ResetAll();
        clock = std::make_shared<ManualClock>();
        Engine::Get().SetClock(clock);
        Engine::Get().Tick();
        Ground(4000, 400);
        // The exit lane lies 10 m to the side and the road is 9 m wide, so the two lanes clear
        // each other by 1 m.
        const float shift = 10, width = 9;
        auto* loop = GameObject::Create("Loop");
        loop->layer = LayerMask::Ground;
        loop->AddComponent<MeshCollider>(track::ToCollision(track::Loop(c.radius, width, shift)));
        auto* pg = GameObject::Create("Line");
        auto* path = pg->AddComponent<WaypointPath>();
        path->closed = false;
        std::vector<Vec3> pts{{0, 0, -400}, {0, 0, -200}, {0, 0, -20}};
        for (const Vec3& p : track::LoopCentreLine(c.radius, shift, 64)) pts.push_back(p);
        pts.push_back({shift, 0, 200});
        pts.push_back({shift, 0, 600});
        path->SetPoints(pts);

        CarController* car = Car({0, 0.05f, -300});
        car->maxspeed = 340;
        auto* ai = car->gameObject()->AddComponent<AICarController>();
        // Converts to km/h: 40 m/s becomes 144 and 80 m/s becomes 288, both below the maxspeed of
        // 340.
        ai->targetSpeed = c.speed * 3.6f;
        ai->stopAtEnd = false;
        Run(5);
        car->rigid()->SetVelocity({0, 0, c.speed});
        float top = 0;
        int groundedAtTop = 0, topSteps = 0;
        bool out = RunUntil([&] {
            float y = Pos(car).y;
            top = std::max(top, y);
            // Samples only the upper part of the loop; for a radius of 12 that is above 20.4 m,
            // with the top at 24 m.
            if (y > c.radius * 1.7f) {
                ++topSteps;
                groundedAtTop += car->groundedWheelCount() >= 2;
            }
            // The height condition keeps a car that bypassed the loop on the flat from counting as
            // through.
            return Pos(car).z > 150 && top > c.radius;
        }, 1500);
        ASSERT_TRUE(out) << c.radius << " z " << Pos(car).z << " top " << top;
        EXPECT_GT(top, c.radius * 1.8f) << c.radius;
        // With no samples the equality below would hold as 0 == 0.
        ASSERT_GT(topSteps, 0);
        EXPECT_EQ(groundedAtTop, topSteps) << c.radius << ": wheels left the road at the top";
        EXPECT_NEAR(Pos(car).x, shift, 2.5f) << c.radius;
        EXPECT_LT(Pos(car).y, 0.3f);
        EXPECT_GT(car->transform().up().y, 0.97f);
        EXPECT_TRUE(car->AllWheelsGrounded());
        // A respawn could also put the car upright on the exit lane, so it must not have happened.
        EXPECT_EQ(ai->respawns, 0);
        EXPECT_GT(car->speed, c.speed * 3.6f * 0.6f);
    }
}

}  // namespace
