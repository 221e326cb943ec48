#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/waypoint_path.h"
#include "vehicle/vehicle_test_support.h"

using namespace orin;
using orin::testing::CarTest;

namespace {

// A stadium-shaped lap: two straights joined by half circles, run clockwise seen from above.
std::vector<Vec3> Stadium(float straight, float radius, float spacing) {
    std::vector<Vec3> pts;
    auto line = [&](Vec3 a, Vec3 b) {
        int n = std::max(1, static_cast<int>(Vec3::Distance(a, b) / spacing));
        for (int i = 0; i < n; ++i) pts.push_back(Vec3::LerpUnclamped(a, b, static_cast<float>(i) / n));
    };
    auto arc = [&](Vec3 c, float from) {
        int n = std::max(4, static_cast<int>(kPi * radius / spacing));
        for (int i = 0; i < n; ++i) {
            float a = from + kPi * static_cast<float>(i) / n;
            pts.push_back(c + Vec3{std::cos(a), 0, -std::sin(a)} * radius);
        }
    };
    float h = straight * 0.5f;
    line({-radius, 0, -h}, {-radius, 0, h});  // up the left side (+Z)
    arc({0, 0, h}, kPi);                      // over the top to the right
    line({radius, 0, h}, {radius, 0, -h});    // down the right side
    arc({0, 0, -h}, 0);                       // round the bottom back to the left
    return pts;
}

TEST_F(CarTest, WaypointPathMeasuresAndFindsPoints) {
    auto* g = GameObject::Create("Path");
    auto* path = g->AddComponent<WaypointPath>();
    path->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    ASSERT_EQ(path->NodeCount(), 4);
    EXPECT_EQ(path->distances(), (std::vector<float>{0, 10, 20, 30}));
    struct Case {
        bool closed;
        float length;
        float at;
        Vec3 point;
    } cases[] = {
        {true, 40, 5, {0, 0, 5}},      {true, 40, 35, {5, 0, 0}},  {true, 40, 45, {0, 0, 5}},
        {true, 40, -5, {5, 0, 0}},     {false, 30, 35, {10, 0, 0}}, {false, 30, -5, {0, 0, 0}},
        {false, 30, 15, {5, 0, 10}},
    };
    for (const Case& c : cases) {
        path->closed = c.closed;
        EXPECT_FLOAT_EQ(path->Length(), c.length);
        Vec3 p = path->PointAtDistance(c.at);
        EXPECT_NEAR(Vec3::Distance(p, c.point), 0.0f, 1e-4f) << c.closed << " " << c.at;
    }
    path->closed = true;
    EXPECT_NEAR(path->NearestDistance({-3, 0, 4}), 4.0f, 1e-4f);
    EXPECT_NEAR(path->NearestDistance({12, 0, 7}), 23.0f, 1e-4f);
    EXPECT_NEAR(path->NearestDistance({2, 5, -1}), 38.0f, 1e-4f);
    EXPECT_EQ(path->NearestNode({9, 0, 11}), 2);
    Vec3 dir = path->DirectionAtDistance(15);
    EXPECT_NEAR(dir.x, 1.0f, 1e-4f);
    // A moved node counts from the next frame, or at once after Refresh.
    path->nodes()[1]->SetPosition({0, 0, 20});
    Run(1);
    EXPECT_FLOAT_EQ(path->DistanceOfNode(1), 20.0f);
    path->nodes()[1]->SetPosition({0, 0, 15});
    path->Refresh();
    EXPECT_FLOAT_EQ(path->DistanceOfNode(1), 15.0f);
}

TEST_F(CarTest, AiCompletesThreeLapsOfAClosedPath) {
    Ground(1200, 1200);
    auto* pg = GameObject::Create("Track");
    auto* path = pg->AddComponent<WaypointPath>();
    path->SetPoints(Stadium(160, 40, 8));
    CarController* car = Car({-40, 0.05f, -60});
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    ai->targetSpeed = 150;
    float worst = 0;
    bool done = RunUntil([&] {
        Vec3 at{Pos(car).x, 0, Pos(car).z};
        worst = std::max(worst, Vec3::Distance(path->PointAtDistance(path->NearestDistance(at)), at));
        return ai->lap >= 3;
    }, 9000);
    ASSERT_TRUE(done) << "lap " << ai->lap << " progress " << ai->progressDistance;
    EXPECT_GE(ai->progressDistance, 3 * path->Length());
    EXPECT_EQ(ai->respawns, 0);
    EXPECT_LT(worst, 5.0f);  // kept to the track
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(CarTest, AiWaitsForControlAndStopsAtTheEndOfAnOpenPath) {
    Ground();
    auto* pg = GameObject::Create("Path");
    auto* path = pg->AddComponent<WaypointPath>();
    path->closed = false;
    path->SetPoints({{0, 0, 0}, {0, 0, 100}, {30, 0, 160}});
    CarController* car = Car({0, 0.05f, 0});
    car->canControl = false;
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    Run(100);
    EXPECT_LT(Vec3::Distance(Pos(car), {0, 0, 0}), 0.5f);  // holds before the start
    car->canControl = true;
    ASSERT_TRUE(RunUntil([&] { return ai->finished() && car->speed < 1.0f; }, 3000));
    EXPECT_LT(Vec3::Distance(Pos(car), {30, Pos(car).y, 160}), 8.0f);
    // Off: the car is the player's again.
    ai->SetEnabled(false);
    EXPECT_FALSE(car->externalController);
}

TEST_F(CarTest, AiBacksOutWhenStuckAgainstAWall) {
    Ground();
    auto* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({0, 2, 3.2f});  // half a metre in front of the bumper
    wall->AddComponent<BoxCollider>(Vec3{30, 4, 1});
    auto* pg = GameObject::Create("Path");
    auto* path = pg->AddComponent<WaypointPath>();
    path->closed = false;
    // The path turns hard right at once: no car turns that tight from nose to the wall.
    path->SetPoints({{0, 0, 0}, {0, 0, 1}, {8, 0, 1}, {80, 0, 1}});
    CarController* car = Car({0, 0.05f, 0});
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    ai->respawnWhenStuck = false;
    bool reversed = false;
    ASSERT_TRUE(RunUntil([&] {
        reversed |= ai->state == AICarController::State::Reversing;
        return Pos(car).x > 40;
    }, 3000));
    EXPECT_TRUE(reversed);
}

TEST_F(CarTest, AiPutsAnUpturnedCarBackOnThePath) {
    Ground();
    auto* pg = GameObject::Create("Path");
    auto* path = pg->AddComponent<WaypointPath>();
    path->SetPoints(Stadium(100, 30, 8));
    CarController* car = Car({-30, 1.5f, 0}, Quat::AngleAxis(180, Vec3::Forward()));
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    ASSERT_TRUE(RunUntil([&] { return ai->respawns > 0; }, 400));
    Run(100);
    EXPECT_GT(car->transform().up().y, 0.95f);
    EXPECT_LT(Vec3::Distance(path->PointAtDistance(path->NearestDistance(Pos(car))), Pos(car)), 2.0f);
    EXPECT_GT(car->speed, 10.0f);  // and driving again
}

TEST_F(CarTest, DifficultyScalesTheSpeed) {
    Ground(3000);
    auto* pg = GameObject::Create("Path");
    auto* path = pg->AddComponent<WaypointPath>();
    path->closed = false;
    path->SetPoints({{0, 0, -1400}, {0, 0, 1400}});
    float top[2];
    int level[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        CarController* car = Car({static_cast<float>(i) * 10, 0.05f, -1390});
        auto* ai = car->gameObject()->AddComponent<AICarController>();
        ai->waypointsContainer = path;
        ai->targetSpeed = 150;
        ai->SetDifficulty(level[i]);
        Run(900);
        top[i] = car->speed;
        GameObject::Destroy(car->gameObject());
        Run(1);
    }
    EXPECT_NEAR(top[0], 120.0f, 5.0f);  // easy: 0.8
    EXPECT_NEAR(top[1], 150.0f, 5.0f);
}

}  // namespace

namespace {
TEST_F(CarTest, AiComesBackAfterFallingOffTheCourse) {
    Ground(200, 30);  // a narrow strip over nothing
    auto* path = GameObject::Create("Path")->AddComponent<WaypointPath>();
    path->closed = false;
    path->SetPoints({{0, 0, -90}, {0, 0, 90}});
    CarController* car = Car({0, 0.05f, -80});
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    Run(50);
    car->Reposition({40, 2, -40}, Quat::Identity());  // shoved off the side
    ASSERT_TRUE(RunUntil([&] { return ai->respawns > 0; }, 300));
    Run(100);
    EXPECT_LT(std::fabs(Pos(car).x), 2.0f);
    EXPECT_GT(Pos(car).y, -0.5f);
    EXPECT_TRUE(car->AllWheelsGrounded());
}

// A rival that holds its lane 2.6 m to the right, side by side with the driver: the driver
// moves over rather than rubbing against it, unless told to keep its line.
// A driver told to keep its distance follows a slower car in its lane instead of running into
// it (a rival shunting the player off the road); one that is not told closes right up.
TEST_F(CarTest, AiKeepsItsDistanceBehindASlowerCarAhead) {
    struct Case {
        float keepBehind;
        bool contact;  // the follower comes within a car's length of the car ahead
    };
    const Case cases[] = {{6.0f, false}, {0.0f, true}};
    Ground();
    struct Run_ {
        CarController *lead, *follower;
        float closest = 1e9f;
    };
    std::vector<Run_> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        float x = 60.0f * static_cast<float>(i);
        auto* path = GameObject::Create("Path")->AddComponent<WaypointPath>();
        path->closed = false;
        path->SetPoints({{x, 0, 0}, {x, 0, 400}, {x, 0, 800}});
        CarController* lead = Car({x, 0.05f, 30});
        CarController* follower = Car({x, 0.05f, 0});
        auto* slow = lead->gameObject()->AddComponent<AICarController>();
        slow->waypointsContainer = path;
        slow->targetSpeed = 40;
        auto* fast = follower->gameObject()->AddComponent<AICarController>();
        fast->waypointsContainer = path;
        fast->targetSpeed = 120;
        fast->sideRoom = 0;
        fast->keepBehind = cases[i].keepBehind;
        runs.push_back({lead, follower});
    }
    for (int f = 0; f < 900; ++f) {
        Run(1);
        for (auto& r : runs) r.closest = std::min(r.closest, Pos(r.lead).z - Pos(r.follower).z);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("keepBehind " + std::to_string(cases[i].keepBehind));
        const Run_& r = runs[i];
        ASSERT_GT(Pos(r.lead).z, 80.0f) << "the car ahead did not get going";
        if (cases[i].contact) {
            EXPECT_LT(r.closest, 5.5f);
        } else {
            EXPECT_GT(r.closest, 6.5f);  // two metres and more between the bumpers at the closest
            // Settled at about the distance asked for (4.5 m of car and 6 m), not left behind.
            float gap = Pos(r.lead).z - Pos(r.follower).z;
            EXPECT_GT(gap, 8.5f);
            EXPECT_LT(gap, 16.0f);
        }
    }
}

TEST_F(CarTest, AiMakesRoomForACarAlongside) {
    struct Case {
        float sideRoom;
        float minShift, maxShift;  // m the driver ends up left of its line
    };
    // It moves over until the gap between the two is about 3.3 m between centres.
    const Case cases[] = {{1.5f, 0.5f, 1.0f}, {0.0f, -0.25f, 0.25f}};
    Ground();
    // Both cases side by side in one world, far apart.
    struct Run_ {
        CarController* car;
        CarController* rival;
        float x;
    };
    std::vector<Run_> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        float x = 60.0f * static_cast<float>(i);
        auto* path = GameObject::Create("Path")->AddComponent<WaypointPath>();
        path->closed = false;
        path->SetPoints({{x, 0, 0}, {x, 0, 400}, {x, 0, 800}});
        CarController* car = Car({x, 0.05f, 0});
        CarController* rival = Car({x + 2.6f, 0.05f, 0});
        auto* ai = car->gameObject()->AddComponent<AICarController>();
        ai->waypointsContainer = path;
        ai->targetSpeed = 60;
        ai->sideRoom = cases[i].sideRoom;
        auto* other = rival->gameObject()->AddComponent<AICarController>();
        other->waypointsContainer = path;
        other->targetSpeed = 60;
        other->laneOffset = 2.6f;
        other->sideRoom = 0;
        runs.push_back({car, rival, x});
    }
    Run(300);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].sideRoom);
        const Run_& r = runs[i];
        ASSERT_GT(Pos(r.car).z, 50.0f) << "the car did not get going";
        ASSERT_LT(std::fabs(Pos(r.car).z - Pos(r.rival).z), 5.0f) << "the cars are no longer side by side";
        float shift = r.x - Pos(r.car).x;
        EXPECT_GE(shift, cases[i].minShift);
        EXPECT_LE(shift, cases[i].maxShift);
    }
}

}  // namespace
