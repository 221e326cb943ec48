// The parking autopilot parks every shipped level inside the hit budget, the garage's cars taking
// turns along the list (every car with every level with ORIN_EVERY_CAR=1); the planner finds ways that need reversing and keeps clear of obstacles; and the
// level files read back as they were written and refuse what is broken.
#include <gtest/gtest.h>

#include "parking/parking_autopilot.h"
#include "parking/parking_planner.h"
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "parking_fixture.h"
#include "stunt/vehicle_list.h"

using namespace orin;
using orin::testing::ParkingTest;

namespace {

struct ParkingCase {
    int level;
    int car;
};

bool EveryCar() {
    const char* v = std::getenv("ORIN_EVERY_CAR");
    return v && std::string(v) == "1";
}

// Each level once, the cars taking turns along the list; with ORIN_EVERY_CAR=1
// (scripts/prove-levels.sh) every level with every car.
std::vector<ParkingCase> ShippedParkingLevels() {
    std::vector<ParkingCase> out;
    const int cars = std::max(1, VehicleList::Count());
    for (int n = 1; n <= ParkingLevel::ShippedCount(); ++n) {
        if (EveryCar())
            for (int car = 0; car < cars; ++car) out.push_back({n, car});
        else
            out.push_back({n, (n - 1) % cars});
    }
    return out;
}

class ParkingAutopilotLevels : public ParkingTest, public ::testing::WithParamInterface<ParkingCase> {};

TEST_P(ParkingAutopilotLevels, ParksWithinTheHitBudget) {
    const ParkingCase& c = GetParam();
    LaunchOptions::Get().autoplay = true;
    ASSERT_TRUE(Open(c.level, c.car));
    ParkingDetectionScript* det = Detector();
    ASSERT_NE(det, nullptr);
    ASSERT_NE(controller->player->GetComponent<ParkingAutopilot>(), nullptr);
    bool parked = StepUntil([&] { return det->isParked || controller->levelFailedFlag; }, 60 * 100);
    EXPECT_TRUE(parked && det->isParked) << "level " << c.level << " with car " << c.car << " not parked; hits left "
                                         << controller->totalhits;
    EXPECT_FALSE(controller->levelFailedFlag);
    EXPECT_GE(controller->totalhits, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ParkingAutopilotLevels, ::testing::ValuesIn(ShippedParkingLevels()),
                         [](const ::testing::TestParamInfo<ParkingCase>& info) {
                             return "Level" + std::to_string(info.param.level) + "_car" + std::to_string(info.param.car);
                         });

TEST(ParkingLevels, ThirtyShipWithTheirBaysAndReadBackAsWritten) {
    ASSERT_EQ(ParkingLevel::ShippedCount(), 30);
    int reversing = 0, props = 0;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        auto L = ParkingLevel::Load(n);
        ASSERT_TRUE(L.has_value());
        EXPECT_EQ(L->number, n);
        EXPECT_GT(L->winReward, L->loseReward);
        auto again = ParkingLevel::Parse(L->ToJson());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->ToJson(), L->ToJson());
        reversing += L->bay.reverse;
        props += static_cast<int>(L->props.size());
    }
    EXPECT_GE(reversing, 5);
    EXPECT_GE(props, 10);
}

TEST(ParkingLevels, BrokenFilesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"[1, 2]", "object"},
        {R"({"bay": {"position": [0, 0, 5]}})", "spawn"},
        {R"({"spawn": {"position": [0, 0, 0]}})", "bay"},
        {R"({"spawn": {"position": [0, 0, 0]}, "bay": {"position": [0, 0, 5], "width": -3}})", "bay"},
        {R"({"spawn": {"position": [0, 0, 0]}, "bay": {"position": [0, 0, 5]}, "obstacles": [{"kind": "cone", "position": [1, 0, 1], "size": [0, 1, 1]}]})", "size"},
        {R"({"spawn": {"position": [0, 0, 0]}, "bay": {"position": [0, 0, 5]}, "props": [{"kind": "rocket", "position": [1, 0, 1]}]})", "rocket"},
        {R"({"spawn": {"position": [0, 0, 0]}, "bay": {"position": [0, 0, 5]}, "area": [10, 0, -10, 5]})", "area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(ParkingLevel::Parse(c.json, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// A dead-end lane whose bay must be backed into: the way turns round and reverses in, and no
// pose along it comes nearer to a wall than the planner's margin.
TEST(ParkingPlanner, BacksIntoADeadEndBayAndKeepsClear) {
    ParkingPlanner planner(-15, -30, 15, 20);
    planner.car = {4.2f, 1.8f, 2.6f, 32.0f};
    planner.AddBox(-6, -5, 0.5f, 50, 0);  // lane walls
    planner.AddBox(6, -5, 0.5f, 50, 0);
    planner.AddBox(0, 15, 12, 0.5f, 0);   // the end of the lane
    ParkingPose start{0, -20, 0};
    ParkingPose goal{0, 10.5f, 180};  // facing back down the lane, nose out
    ParkingPath path = planner.Plan(start, goal, -1);
    ASSERT_TRUE(path.found);
    EXPECT_GE(path.Reversals(), 1);
    EXPECT_EQ(path.segments.back().direction, -1);
    const ParkingPose& last = path.segments.back().points.back();
    EXPECT_NEAR(last.x, goal.x, 0.05f);
    EXPECT_NEAR(last.z, goal.z, 0.05f);
    for (const auto& seg : path.segments)
        for (const ParkingPose& p : seg.points) EXPECT_FALSE(planner.Collides(p));
    // With the lane blocked there is no way.
    planner.AddBox(0, 0, 12, 0.5f, 0);
    EXPECT_FALSE(planner.Plan(start, goal, -1).found);
}

}  // namespace
