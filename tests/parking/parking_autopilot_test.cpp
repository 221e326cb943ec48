// The parking autopilot parks every shipped level with the first car of the garage, inside the
// hit budget; the planner finds ways that need reversing and keeps clear of obstacles; and the
// level files read back as they were written and refuse what is broken.
#include <gtest/gtest.h>

#include "parking/parking_autopilot.h"
#include "parking/parking_planner.h"
#include "parking_fixture.h"

using namespace orin;
using orin::testing::ParkingTest;

namespace {

class ParkingAutopilotLevels : public ParkingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ParkingAutopilotLevels, ParksWithinTheHitBudget) {
    const int level = GetParam();
    LaunchOptions::Get().autoplay = true;
    ASSERT_TRUE(Open(level));
    ParkingDetectionScript* det = Detector();
    ASSERT_NE(det, nullptr);
    ASSERT_NE(controller->player->GetComponent<ParkingAutopilot>(), nullptr);
    bool parked = StepUntil([&] { return det->isParked || controller->levelFailedFlag; }, 60 * 100);
    EXPECT_TRUE(parked && det->isParked) << "level " << level << " not parked; hits left " << controller->totalhits;
    EXPECT_FALSE(controller->levelFailedFlag);
    EXPECT_GE(controller->totalhits, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ParkingAutopilotLevels, ::testing::Range(1, ParkingLevel::ShippedCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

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
