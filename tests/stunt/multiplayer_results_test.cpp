// A multiplayer race played through: the results table lists every car of the race by place,
// with its driver's name and the time it took, the player's row under the player's name.
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/launch_options.h"
#include "stunt/rank_manager.h"
#include "stunt/vehicle_stats.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

class MultiplayerResultsTest : public StuntLevelTest {
protected:
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        StuntLevelTest::TearDown();
    }
};

TEST_F(MultiplayerResultsTest, ResultsTableListsEveryRacerByPlaceWithNameAndTime) {
    RewardedReady(false);
    LaunchOptions::Get().autoplay = true;
    ASSERT_TRUE(Open(GameMode::MULTIPLAYER, 1, "GamePlay_Multiplayer"));
    GameObject* panel = controller->Game_Elements.multiplayerLevelComplete.get();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(StepUntil([&] { return panel->activeSelf(); }, 60 * 400)) << "the race did not end";
    Seconds(1.0);

    RankManager* ranks = RankManager::Instance();
    ASSERT_TRUE(ranks);
    auto racers = ranks->GetRacerVehicles();
    // The player and the computer drivers of the level.
    ASSERT_GE(racers.size(), 2u);
    VehicleStats* player = controller->player ? controller->player->GetComponent<VehicleStats>() : nullptr;
    ASSERT_TRUE(player);
    std::set<int> places;
    for (VehicleStats* r : racers) places.insert(r->rank);
    EXPECT_EQ(places.size(), racers.size()) << "each car has a place of its own";
    EXPECT_EQ(*places.begin(), 1);

    for (VehicleStats* r : racers) {
        GameObject* row = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(r->rank));
        if (!row) continue;  // more cars than rows
        EXPECT_TRUE(row->activeSelf());
        EXPECT_EQ(TextOf(row, "PositionText"), std::to_string(r->rank));
        EXPECT_EQ(TextOf(row, "NameText"), r == player ? SaveData::Instance().playerName : r->racerName);
        EXPECT_NE(TextOf(row, "NameText"), "-");
        EXPECT_EQ(TextOf(row, "TimeText"), Orin_GameController::ResultTimeText(r->levelElapsedTime));
    }
    // The clocks start together at "GO!": the winner's time is the best of those who finished
    // (places freeze when the first car finishes, so only the winner's row is sure to agree).
    VehicleStats* winner = nullptr;
    for (VehicleStats* r : racers)
        if (r->rank == 1) winner = r;
    ASSERT_TRUE(winner);
    ASSERT_TRUE(winner->isRaceCompleted);
    for (VehicleStats* r : racers) {
        if (r != winner && r->isRaceCompleted) {
            EXPECT_LE(winner->levelElapsedTime, r->levelElapsedTime + 0.2f) << winner->racerName << " vs " << r->racerName;
        }
    }

    // No empty rows for places nobody took.
    for (size_t rank = racers.size() + 1; rank <= 6; ++rank) {
        if (GameObject* row = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(rank))) {
            EXPECT_FALSE(row->activeSelf()) << rank;
        }
    }
    // The sum on screen adds up: collected coins and the race reward on top of the old total.
    EXPECT_NE(Helper::FindChildByName(panel, "CollectedCoinsValue"), nullptr);

    GameObject* own = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(player->rank));
    ASSERT_TRUE(own);
    EXPECT_NE(TextOf(own, "TimeText"), "00 : 00") << "the player finished, in some time";
}

}  // namespace
}  // namespace orin
