// The daily reward calendar of the main menu: a card a day from the first run, the countdown to
// the next one, what each kind of card pays, a clock set back, and a week played through.
#include <gtest/gtest.h>

#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "frontend/orin_daily_rewards.h"
#include "frontend_fixture.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stunt/vehicle_list.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

class DailyRewardsTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        DailyRewardDue();  // a new player
        Open("MainMenu");
        Seconds(1.4);
        daily = GameObject::FindObjectOfType<Orin_DailyRewards>(true);
        ASSERT_TRUE(daily);
    }
    std::string Due() const { return daily->timeDueText->text; }
    bool ClaimOpen() const { return daily->claimBtn->interactable; }
    void Claim() { ASSERT_TRUE(Press("Canvas/Screen/DailyRewardsPanel/Panel/ClaimButton")); }
    void CloseCollect() {
        const std::string ok = "Canvas/Screen/RewardCollectPanel/Panel/OkButton";
        ASSERT_EQ(ui::WhyNotPressable(ok), "");
        ASSERT_TRUE(Press(ok));
    }
    static std::string Info() {
        return ui::FindByPath("Canvas/Screen/RewardCollectPanel/Panel/Text Info")->GetComponent<Text>()->text;
    }
    Orin_DailyRewards* daily = nullptr;
};

TEST_F(DailyRewardsTest, TheFirstRewardIsThereAtOnceAndTheNextOneADayAfterTheClaim) {
    EXPECT_TRUE(Active("Canvas/Screen/DailyRewardsPanel"));  // opens by itself when a reward is due
    EXPECT_EQ(Due(), "CLAIM YOUR REWARD!");
    ASSERT_TRUE(ClaimOpen());
    int coins = SaveData::Instance().Coins;
    Claim();
    EXPECT_EQ(SaveData::Instance().Coins, coins + 250);
    EXPECT_TRUE(Active("Canvas/Screen/RewardCollectPanel"));
    EXPECT_EQ(Info(), "You've Got 250 Coins");
    CloseCollect();
    EXPECT_FALSE(ClaimOpen());
    daily->ClaimReward();  // asked again (the button is off): nothing more
    EXPECT_EQ(SaveData::Instance().Coins, coins + 250);
    EXPECT_EQ(Due().rfind("COME BACK IN 23:59:5", 0), 0u) << Due();
    // The file holds the claim.
    Orin_SaveLoad::LoadProgress();
    ASSERT_EQ(SaveData::Instance().dailyRewardsData.rewards.size(), 7u);
    EXPECT_TRUE(SaveData::Instance().dailyRewardsData.rewards[0].isClaimed);
    EXPECT_FALSE(SaveData::Instance().dailyRewardsData.rewards[1].isClaimed);
    // Not before a whole day: seconds before it the card is still closed, then it opens by itself.
    clock->Advance(86400 - 8);
    daily->ShowDailyRewardsPanel(true);  // the player opens the calendar again
    Seconds(1.0);
    EXPECT_FALSE(ClaimOpen());
    EXPECT_EQ(Due().rfind("COME BACK IN 0:0:", 0), 0u) << Due();
    Seconds(8.0);
    EXPECT_TRUE(ClaimOpen());
    EXPECT_EQ(Due(), "CLAIM YOUR REWARD!");
}

TEST_F(DailyRewardsTest, EachKindOfCardPaysWhatItSaysAndAWeekEndsWithNothingLeftToClaim) {
    auto& save = SaveData::Instance();
    int coins = save.Coins;
    const int day2Car = daily->rewards[1].playerIndexToUnlock, day7Car = daily->rewards[6].playerIndexToUnlock;
    ASSERT_TRUE(save.players.empty());  // this player has never opened the garage
    std::vector<std::string> infos;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day + 1);
        ASSERT_TRUE(ClaimOpen());
        Claim();
        infos.push_back(Info());
        CloseCollect();
        clock->AdvanceDays(1);
        daily->ShowDailyRewardsPanel(false);
    }
    EXPECT_EQ(save.Coins, coins + 250 + 500 + 750 + 1000);
    ASSERT_EQ(save.players.size(), static_cast<size_t>(VehicleList::Count()));
    EXPECT_TRUE(save.players[2].Locked);  // only the won cars opened
    EXPECT_FALSE(save.players[static_cast<size_t>(day2Car)].Locked);
    EXPECT_FALSE(save.players[static_cast<size_t>(day7Car)].Locked);
    EXPECT_TRUE(save.RemoveAds);
    EXPECT_EQ(infos[1], "You've Unlocked " + daily->rewards[1].rewardName);
    EXPECT_EQ(infos[3], "No more ads. Enjoy the ride!");  // the panel's own words
    // Everything claimed: days go by and nothing opens.
    clock->AdvanceDays(3);
    daily->ShowDailyRewardsPanel(false);
    EXPECT_FALSE(daily->isRewardAvailable);
    EXPECT_FALSE(ClaimOpen());
    int after = save.Coins;
    daily->ClaimReward();
    EXPECT_EQ(save.Coins, after);
}

TEST_F(DailyRewardsTest, AClockSetBackNeitherPaysTwiceNorLocksThePlayerOut) {
    Claim();
    CloseCollect();
    int coins = SaveData::Instance().Coins;
    // The claim was stamped a year ahead (the clock was wrong then and is right now).
    auto& data = SaveData::Instance().dailyRewardsData;
    data.lastRewardClaimTime = DateTime::Now().AddSeconds(365.0 * 86400).ToText();
    daily->ShowDailyRewardsPanel(true);
    EXPECT_FALSE(ClaimOpen());
    EXPECT_EQ(SaveData::Instance().Coins, coins);
    // A day later by the real clock the next card is there, once.
    clock->AdvanceDays(1);
    daily->ShowDailyRewardsPanel(true);
    ASSERT_TRUE(ClaimOpen());
    Claim();
    EXPECT_FALSE(ClaimOpen());
}

TEST(DailyRewardTexts, CardsAndCollectLinesByKind) {
    struct Case {
        RewardType type;
        float amount;
        const char* card;
        const char* collect;
    };
    for (Case c : {Case{RewardType::COINS, 250.7f, "250 Coins", "You've Got 250 Coins"},
                   Case{RewardType::PLAYER, 0, "Comet", "You've Unlocked Comet"},
                   Case{RewardType::REMOVE_ADS, 0, "REMOVE ADS", ""},
                   Case{RewardType::UNLOCK_ALL_PLAYERS, 0, "UNLOCK ALL PLAYERS", "You've Unlocked All Cars"},
                   Case{RewardType::UNLOCK_EVERYTHING, 0, "UNLOCK EVERYTHING", "Congratulations! You've Unlocked full game."}}) {
        Orin_RewardItem item;
        item.rewardType = c.type;
        item.rewardAmount = c.amount;
        item.rewardName = c.type == RewardType::COINS ? "Coins" : "Comet";
        EXPECT_EQ(Orin_DailyRewards::CardText(item), c.card);
        EXPECT_EQ(Orin_DailyRewards::CollectText(item), c.collect);
    }
}

}  // namespace
