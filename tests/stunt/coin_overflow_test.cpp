// A win on a nearly full purse: the reward sum holds at the largest balance instead of wrapping
// round to a debt, on screen and in the save file.
#include <gtest/gtest.h>

#include <climits>

#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

class CoinOverflowTest : public StuntLevelTest {};

TEST_F(CoinOverflowTest, AGtWinOnANearlyFullPurseSaturates) {
    SaveWith(2147483600);
    RewardedReady(false);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    controller->OnCoinPicked(INT_MAX);  // and a pickup count that would wrap on its own
    controller->OnCoinPicked(10);
    Win();
    Seconds(controller->GameWinDelay + 0.5);
    LetCountersFinish();
    EXPECT_EQ(SaveData::Instance().Coins, INT_MAX);
    EXPECT_EQ(SaveFile()["Coins"], INT_MAX);
}

}  // namespace
}  // namespace orin
