// Places in a multiplayer race: ordered by the distance still to drive along the path, equal
// distances in the order the cars were found, and frozen once the ranking is stopped.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/vehicle/waypoint_path.h"
#include "stunt/rank_manager.h"
#include "stunt/vehicle_stats.h"
#include "test_support.h"

namespace orin {
namespace {

class RankingTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        GameManager::Instance().currentGameMode = GameMode::MULTIPLAYER;
        auto* path = GameObject::Create("WaypointPath")->AddComponent<WaypointPath>();
        path->SetPoints({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {0, 0, 300}});
        // Far from the path, so no car moves on to its next waypoint by itself.
        for (const char* name : {"A", "B", "C"}) {
            GameObject* car = GameObject::Create(name);
            car->transform().SetPosition({1000, 0, 0});
            cars.push_back(car->AddComponent<VehicleStats>());
        }
        ranks = GameObject::Create("RankManager")->AddComponent<RankManager>();
        Step(2);
    }
    void Waypoints(int a, int b, int c) {
        cars[0]->currentWaypoint = a;
        cars[1]->currentWaypoint = b;
        cars[2]->currentWaypoint = c;
    }
    std::vector<int> Ranks() const { return {cars[0]->rank, cars[1]->rank, cars[2]->rank}; }
    std::vector<VehicleStats*> cars;
    RankManager* ranks = nullptr;
};

TEST_F(RankingTest, LessDistanceLeftIsAHigherPlaceAndTiesKeepTheOrderFound) {
    ASSERT_EQ(RankManager::Instance(), ranks);
    Step(70);  // the ranking starts a second after the cars are found
    ASSERT_EQ(ranks->TotalRacers(), 3);
    EXPECT_FLOAT_EQ(cars[0]->totalPathDistance, 300);
    Waypoints(1, 2, 1);
    Step(7);
    EXPECT_FLOAT_EQ(cars[1]->GetDistanceFromLastPoint(), 100);
    EXPECT_EQ(Ranks(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(ranks->temp, (std::vector<float>{100, 200, 200}));

    Waypoints(1, 1, 1);
    Step(7);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 2, 3}));

    Waypoints(1, 2, 4);  // C is past the last waypoint: nothing left to drive
    Step(7);
    EXPECT_EQ(Ranks(), (std::vector<int>{3, 2, 1}));
    EXPECT_FLOAT_EQ(cars[2]->PathProgressPercentage(), 100);
}

TEST_F(RankingTest, StoppedRankingKeepsThePlaces) {
    Step(70);
    Waypoints(2, 1, 0);
    Step(7);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 2, 3}));
    ranks->StopUpdatingRanks();
    Waypoints(0, 1, 3);
    Step(30);
    EXPECT_EQ(Ranks(), (std::vector<int>{1, 2, 3}));
}

TEST_F(RankingTest, OutsideMultiplayerTheRankingRemovesItself) {
    GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
    auto* other = GameObject::Create("Other")->AddComponent<RankManager>();
    Ref<RankManager> ref(other);
    Step(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(RankManager::Instance(), ranks);
}

TEST(RemainingDistance, SumOfTheSegmentsFromTheWaypointOn) {
    std::vector<Vec3> pts{{0, 0, 0}, {3, 4, 0}, {3, 4, 10}};
    EXPECT_FLOAT_EQ(VehicleStats::RemainingDistance(pts, 0), 15);
    EXPECT_FLOAT_EQ(VehicleStats::RemainingDistance(pts, 1), 10);
    EXPECT_FLOAT_EQ(VehicleStats::RemainingDistance(pts, 2), 0);
    EXPECT_FLOAT_EQ(VehicleStats::RemainingDistance(pts, 7), 0);
    EXPECT_FLOAT_EQ(VehicleStats::RemainingDistance(pts, -2), 15);
}

}  // namespace
}  // namespace orin
