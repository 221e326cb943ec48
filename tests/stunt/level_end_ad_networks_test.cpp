// The end of a GT level with the shipped game's ad networks: the double-reward offer counts down,
// the rewarded video plays to its end and the reward is doubled in the save; and when the video
// cannot be had, the single reward is paid once and nothing is left waiting.
#include <gtest/gtest.h>

#include "platform/sdk/ad_network.h"
#include "services/admob_manager.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

class LevelEndAdNetworksTest : public StuntLevelTest {
protected:
    bool RealAdNetworks() const override { return true; }
    sdk::AdNetwork& Direct() { return sdk::AdNetwork::Direct(); }
    // Plays GT level 1 to its win and waits out the win delay.
    void WinGtLevelOne() {
        ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
        ASSERT_TRUE(WaitForGo());
        Win();
        Seconds(controller->GameWinDelay + 0.05);
    }
    GameObject* ResultPanel() { return controller->Game_Elements.gtStuntsMode_LevelComplete.get(); }
};

TEST_F(LevelEndAdNetworksTest, TheWatchedVideoDoublesTheRewardInTheSave) {
    Direct().settings.autoClose = true;  // the player closes it once the reward is in
    SaveWith(100);
    WinGtLevelOne();
    int reward = controller->CurrentLevelData()->coinsReward;
    ASSERT_TRUE(controller->CountdownForRewardedInterAd->activeSelf());
    EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 03");
    Seconds(3.1);
    ASSERT_TRUE(sdk::AdNetwork::AnyFullScreenAdShowing());
    EXPECT_EQ(Direct().fullScreenAd()->format, sdk::AdFormat::Rewarded);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Seconds(10.5);  // watched to the end, then closed
    EXPECT_FALSE(sdk::AdNetwork::AnyFullScreenAdShowing());
    GameObject* popup = controller->rewardedInterSuccessPopUp.get();
    ASSERT_TRUE(popup->activeSelf());
    controller->CloseSuccessPanel();
    Frames(1);
    EXPECT_TRUE(ResultPanel()->activeSelf());
    LetCountersFinish();
    EXPECT_EQ(SaveData::Instance().Coins, 100 + 2 * reward);
    EXPECT_EQ(SaveFile()["Coins"], 100 + 2 * reward);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelEndAdNetworksTest, WithoutAVideoTheRewardIsPaidOnceAndNothingWaits) {
    struct Case {
        const char* what;
        bool fill, failShows;
    };
    for (Case c : {Case{"no fill", false, false}, Case{"the video fails to show", true, true}}) {
        SCOPED_TRACE(c.what);
        // The video preloaded at start is gone; the next one fills or not.
        auto* admob = AdmobManager::instance();
        sdk::AdNetwork::Direct().Destroy(admob->admobRewardVideoView);
        admob->admobRewardedViewState = AdViewState::Idle;
        Direct().settings.fill = c.fill;
        Direct().settings.failShows = c.failShows;
        admob->RequestRewardedVideo();
        Seconds(1.2);
        SaveWith(100);
        WinGtLevelOne();
        int reward = controller->CurrentLevelData()->coinsReward;
        EXPECT_EQ(controller->CountdownForRewardedInterAd->activeSelf(), c.fill);  // an offer only with a video
        Seconds(4.5);  // the offer, if any, has run its course
        EXPECT_FALSE(sdk::AdNetwork::AnyFullScreenAdShowing());
        EXPECT_FALSE(controller->CountdownForRewardedInterAd->activeSelf());
        EXPECT_TRUE(ResultPanel()->activeSelf());
        LetCountersFinish();
        EXPECT_EQ(SaveData::Instance().Coins, 100 + reward);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        Seconds(12);
        EXPECT_EQ(SaveData::Instance().Coins, 100 + reward);
    }
}

}  // namespace
}  // namespace orin
