// The end of a stunt level as the player meets it: the reward sums and the double-reward offer,
// the unlock rule, time-trial best times, the level timer, a loss, and the interstitials of the
// result panel's "next" button.
#include <gtest/gtest.h>

#include "core/delayed_counter.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::StuntLevelTest;

class LevelEndTest : public StuntLevelTest {};

// Career list level 5 pays 150 coins a star; the time trial plays that list.
constexpr int kLevel = 5;

// The sum is 2 stars at 150 coins, 300, plus the picks 20 + 15 = 35, on top of the saved 1000:
// 1335. The panel shows the parts as separate texts, and the total has to agree in memory and in
// the save file.
TEST_F(LevelEndTest, RewardIsStarsTimesTheLevelsCoinsPlusThePickedCoinsOnTopOfTheSavedOnes) {
    SaveWith(1000);
    RewardedReady(false);  // no double-reward offer
    ASSERT_TRUE(Open(GameMode::TIME_TRIAL, kLevel, "GamePlay"));
    ASSERT_TRUE(WaitForGo());
    // The amounts expected below are literals built on 150, so a change to the career list stops
    // the test here instead of showing up as wrong sums.
    ASSERT_EQ(controller->CurrentCareerLevelData()->coinsReward, 150);
    controller->SetStarsCatched(2);
    controller->OnCoinPicked(20);
    controller->OnCoinPicked(15);
    Win();
    ASSERT_EQ(GameManager::Instance().GameStatus, "Complete");
    GameObject* panel = controller->Game_Elements.timeTrialMode_LevelComplete.get();
    EXPECT_FALSE(panel->activeSelf());  // the win is savoured first
    Seconds(controller->GameWinDelay + 0.1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(controller->CountdownForRewardedInterAd->activeSelf());
    LetCountersFinish();
    EXPECT_EQ(TextOf(panel, "CollectedCoinsValue"), "35");
    EXPECT_EQ(TextOf(panel, "RewardValue"), "300");
    EXPECT_EQ(TextOf(panel, "TotalCoinsValue"), "1335");
    EXPECT_EQ(SaveData::Instance().Coins, 1335);
    EXPECT_EQ(SaveFile()["Coins"], 1335);
    EXPECT_EQ(EventCount("timed_level_complete_5"), 1);
}

// Only the level reward counts twice: 1000 + 2 x 300 + 35 = 1635. Doubling the picks as well would
// give 1670. The reward text stays at the single 300, so the doubling is seen in the total alone.
TEST_F(LevelEndTest, WatchingTheOfferedAdDoublesTheLevelRewardButNotThePickedCoins) {
    SaveWith(1000);
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::TIME_TRIAL, kLevel, "GamePlay"));
    ASSERT_TRUE(WaitForGo());
    controller->SetStarsCatched(2);
    controller->OnCoinPicked(35);
    Win();
    // Just 0.05 s into the offer, so the text still shows its first number. The waits below add up
    // to 3.1 s, by which point the ad has been shown.
    Seconds(controller->GameWinDelay + 0.05);
    GameObject* offer = controller->CountdownForRewardedInterAd.get();
    ASSERT_TRUE(offer->activeSelf());
    EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 03");
    Seconds(1.0);
    EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 02");
    Seconds(1.0);
    EXPECT_EQ(controller->CountdownText->text, "Ad Starting In 01");
    EXPECT_EQ(Shown("DoubleRereward"), 0);
    Seconds(1.05);
    EXPECT_EQ(Shown("DoubleRereward"), 1);
    EXPECT_FALSE(offer->activeSelf());
    ASSERT_TRUE(PayReward());
    Frames(1);
    GameObject* popup = controller->rewardedInterSuccessPopUp.get();
    ASSERT_TRUE(popup->activeSelf());
    GameObject* panel = controller->Game_Elements.timeTrialMode_LevelComplete.get();
    EXPECT_FALSE(panel->activeSelf());  // the player collects first
    controller->CloseSuccessPanel();
    Frames(1);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    LetCountersFinish();
    EXPECT_EQ(TextOf(panel, "RewardValue"), "300");
    EXPECT_EQ(TextOf(panel, "TotalCoinsValue"), "1635");
    EXPECT_EQ(SaveData::Instance().Coins, 1635);
    EXPECT_EQ(SaveFile()["Coins"], 1635);
}

// Without the reward the sum is 1000 + 300 + 35 = 1335. The result panel opens here without a call
// to CloseSuccessPanel, and that payment is final: a late reward must not raise it to 1635.
TEST_F(LevelEndTest, AnAdClosedWithoutItsRewardPaysTheSingleRewardOnce) {
    SaveWith(1000);
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::TIME_TRIAL, kLevel, "GamePlay"));
    ASSERT_TRUE(WaitForGo());
    controller->SetStarsCatched(2);
    controller->OnCoinPicked(35);
    Win();
    Seconds(controller->GameWinDelay + 3.1);
    ASSERT_EQ(Shown("DoubleRereward"), 1);
    Seconds(1.0);  // the ad is gone and no reward came
    GameObject* panel = controller->Game_Elements.timeTrialMode_LevelComplete.get();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(PayReward());  // a reward arriving late changes nothing
    LetCountersFinish();
    EXPECT_EQ(TextOf(panel, "TotalCoinsValue"), "1335");
    EXPECT_EQ(SaveData::Instance().Coins, 1335);
}

TEST_F(LevelEndTest, SkippingTheOfferShowsTheResultAtOnce) {
    SaveWith(0);
    RewardedReady(true);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Win();
    // Half a second into the countdown, well before its 3 s are up, so the skip meets an offer
    // that is still open.
    Seconds(controller->GameWinDelay + 0.5);
    ASSERT_TRUE(controller->CountdownForRewardedInterAd->activeSelf());
    controller->SkipCountdownTimer();
    Frames(1);
    EXPECT_TRUE(controller->Game_Elements.gtStuntsMode_LevelComplete->activeSelf());
    // Longer than the 2.5 s the countdown had left, so a count that went on after the skip would
    // have shown its ad by now.
    Seconds(3.0);
    EXPECT_EQ(Shown("DoubleRereward"), 0);
    LetCountersFinish();
    int reward = controller->CurrentLevelData()->coinsReward;
    EXPECT_EQ(SaveData::Instance().Coins, reward);  // GT pays the level's reward, stars or not
}

// The saved number is the highest open level. Winning level 1 while it is 1 moves it to 2; winning
// level 1 while it is 3 must leave 3, neither lowering it to 2 nor raising it to 4.
TEST_F(LevelEndTest, WinningTheHighestOpenLevelOpensTheNextOneReplayingAnOlderOneDoesNot) {
    SaveData::Instance().GtStuntsModeLevel = 1;
    SaveWith(0);
    RewardedReady(false);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Win();
    Seconds(controller->GameWinDelay + 1.5);
    EXPECT_EQ(SaveData::Instance().GtStuntsModeLevel, 2);
    EXPECT_EQ(SaveFile()["GtStuntsModeLevel"], 2);

    // Level 1 again, with level 3 already open.
    SaveData::Instance().GtStuntsModeLevel = 3;
    Orin_SaveLoad::SaveProgress();
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Win();
    Seconds(controller->GameWinDelay + 1.5);
    EXPECT_EQ(SaveData::Instance().GtStuntsModeLevel, 3);

    // The time trial opens nothing.
    int career = SaveData::Instance().CareerModeLevel;
    // Played on the highest open career level, where a win that did unlock something would show.
    ASSERT_TRUE(Open(GameMode::TIME_TRIAL, career, "GamePlay"));
    ASSERT_TRUE(WaitForGo());
    Win();
    Seconds(controller->GameWinDelay + 1.5);
    EXPECT_EQ(SaveData::Instance().CareerModeLevel, career);
}

TEST_F(LevelEndTest, LeavingAtOnceFromTheResultKeepsTheRewardAndTheUnlockOnDisk) {
    // The result is written a second after its panel opens; a player pressing home or next
    // straight away must not leave with it unsaved.
    for (bool home : {true, false}) {
        // Reset for each pass, since the first one leaves level 2 open and more than 500 coins
        // behind.
        SaveData::Instance().GtStuntsModeLevel = 1;
        SaveWith(500);
        RewardedReady(false);
        ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
        ASSERT_TRUE(WaitForGo());
        controller->SetStarsCatched(1);
        Win();
        Seconds(controller->GameWinDelay + 0.1);
        ASSERT_TRUE(controller->Game_Elements.gtStuntsMode_LevelComplete->activeSelf());
        // If the result were already on disk here, the presses below would prove nothing about
        // saving on the way out.
        ASSERT_EQ(SaveFile()["Coins"], 500) << "not yet written";
        if (home) controller->MainMenu();
        else controller->NextLevel();
        Frames(1);
        auto file = SaveFile();
        EXPECT_GT(file["Coins"].get<int>(), 500) << (home ? "home" : "next");
        EXPECT_EQ(file["GtStuntsModeLevel"], 2) << (home ? "home" : "next");
    }
}

// The cases are a level with no time yet, a slower best and a faster best. Zero stands for no
// time, so 83.4 replaces it although it is larger; 90 gives way to 83.4; 70 stays. Level 2 has
// index 1 in the list, which counts from zero.
TEST_F(LevelEndTest, TimeTrialKeepsTheBestTimeOfEachLevel) {
    RewardedReady(false);
    struct Case {
        float before, run, after;
    };
    for (Case k : {Case{0.0f, 83.4f, 83.4f}, Case{90.0f, 83.4f, 83.4f}, Case{70.0f, 83.4f, 70.0f}}) {
        auto& save = SaveData::Instance();
        GameManager::LoadSaveOnce();
        save.careerLevelBestTime.at(1) = k.before;
        Orin_SaveLoad::SaveProgress();
        ASSERT_TRUE(Open(GameMode::TIME_TRIAL, 2, "GamePlay"));
        ASSERT_TRUE(WaitForGo());
        Frames(2);
        EXPECT_GT(controller->ElapsedTime(), 0.0f);  // the trial clock runs from "GO!" on
        EXPECT_LT(controller->ElapsedTime(), 0.1f);  // and from there only
        controller->levelElapsedTime = k.run;
        Win();
        Seconds(0.5);
        // Half a second after the win the clock must still read the run's time, otherwise the wait
        // before the panel would be added to the result.
        EXPECT_FLOAT_EQ(controller->ElapsedTime(), k.run);  // stopped at the finish
        Seconds(controller->GameWinDelay + 1.5);
        EXPECT_FLOAT_EQ(save.careerLevelBestTime[1], k.after) << "best before " << k.before;
        EXPECT_FLOAT_EQ(SaveFile()["careerLevelBestTime"][1].get<float>(), k.after);
        GameObject* panel = controller->Game_Elements.timeTrialMode_LevelComplete.get();
        // 83.4 s is 1 minute and 23 whole seconds. The text is the same in all three cases, so it
        // follows the run just finished and not the stored best, which is 70 in the last case.
        EXPECT_EQ(TextOf(panel, "LevelBestTimeValue"), "01 : 23");
    }
}

TEST_F(LevelEndTest, TimerTurnsRedAtFifteenSecondsAndTheLevelIsLostAtZero) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    Frames(2);  // the clock's first tick comes with "GO!"
    const Level_Data* level = controller->CurrentLevelData();
    EXPECT_LT(controller->LevelTime, static_cast<float>(level->minutes * 60 + level->seconds));  // counting down
    Text* timer = controller->Game_Elements.Timer_txt.get();
    GameObject* ticker = controller->SFX_Elements.CountDown.get();
    // Skips most of the level. The clock has to pass through exactly 16 and 15 for the two waits
    // below to end, so they also check that it drops in whole seconds.
    controller->LevelTime = 18;
    ASSERT_TRUE(StepUntil([&] { return controller->LevelTime == 16; }, 200));
    Frames(1);
    // 16 is the last second in the normal colour and without the ticker; 15 is the first red one
    // and switches the ticker on.
    EXPECT_EQ(timer->text, "00:16");
    EXPECT_NE(timer->color, (Color{1, 0, 0, 1}));
    EXPECT_FALSE(ticker->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return controller->LevelTime == 15; }, 200));
    Frames(1);
    EXPECT_EQ(timer->text, "00:15");
    EXPECT_EQ(timer->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(ticker->activeSelf());
    EXPECT_TRUE(GameManager::Instance().GameStatus.empty());
    ASSERT_TRUE(StepUntil([&] { return !GameManager::Instance().GameStatus.empty(); }, 60 * 20));
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(timer->text, "00:00");
    EXPECT_FALSE(ticker->activeSelf());
    Seconds(controller->GameLooseDelay + 0.1);
    EXPECT_TRUE(controller->Game_Elements.LevelFailed->activeSelf());
    EXPECT_TRUE(controller->Game_Elements.ReasonObject->activeSelf());
    EXPECT_EQ(controller->Game_Elements.GameOverText->text, controller->States.at(0).Reason);
    Seconds(3);
    EXPECT_EQ(timer->text, "00:00");  // the clock stays stopped
}

// The first loss decides. Reason 1 arrives before reason 0 in the same frame and once more a frame
// later, yet the panel shows reason 1, one event is sent and the picked coins are added once: 1000
// + 40 = 1040, where a second payment would give 1080.
TEST_F(LevelEndTest, ALossReportedTwiceShowsOneFailurePanelAndKeepsThePickedCoinsOnce) {
    SaveWith(1000);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    controller->OnCoinPicked(40);
    auto& gm = GameManager::Instance();
    gm.GameLoose(1);
    gm.GameLoose(0);  // the timer runs out in the same moment
    Frames(1);
    gm.GameLoose(1);
    EXPECT_EQ(gm.GameStatus, "Loose");
    Seconds(controller->GameLooseDelay + 0.1);
    GameObject* panel = controller->Game_Elements.LevelFailed.get();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(controller->Game_Elements.GameOverText->text, controller->States.at(1).Reason);
    Seconds(3);
    EXPECT_EQ(EventCount("gt_stunt_mode_level_failed"), 1);
    EXPECT_EQ(TextOf(panel, "CollectedCoinsValue"), "40");
    EXPECT_EQ(TextOf(panel, "TotalCoinsValue"), "1040");
    EXPECT_EQ(SaveData::Instance().Coins, 1040);
    EXPECT_EQ(SaveFile()["Coins"], 1040);
    // A finish crossed after the loss does not turn it into a win.
    gm.TaskComplete();
    Seconds(controller->GameWinDelay + 1);
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_FALSE(controller->Game_Elements.gtStuntsMode_LevelComplete->activeSelf());
}

TEST_F(LevelEndTest, NextShowsAnInterstitialAfterLevelsOneTwoAndFourButNotThreeOrFive) {
    InterstitialReady(true);
    RewardedReady(false);
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    for (int level = 1; level <= 5; ++level) {
        // The level the previous "next" loaded.
        ASSERT_TRUE(StepUntil([&] {
            sdk::Worker::DrainAll();
            // During the load there may be no controller, or still the one of the level just left,
            // so the level number is compared as well. The fixture's pointer is renewed because
            // the old one belongs to the level that was left.
            controller = GameObject::FindObjectOfType<Orin_GameController>();
            return controller && controller->currentLevel == level && controller->currentModePlaybleLevel > 0;
        }, 60 * 10)) << level;
        // Drops the calls of earlier presses, so the count below belongs to this press alone.
        ClearAdCalls();
        controller->NextLevel();
        EXPECT_EQ(Shown("NextLevel"), level == 3 || level == 5 ? 0 : 1) << "level " << level;
        EXPECT_TRUE(controller->Game_Elements.LoadingScreen->activeSelf());
        EXPECT_EQ(GameManager::Instance().CurrentLevel, level + 1);
    }
    // The last "next" loads level 6.
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        auto* c = GameObject::FindObjectOfType<Orin_GameController>();
        return c && c->currentLevel == 6;
    }, 60 * 10));
}

// Levels 1 and 2 do show an interstitial when played in the GT mode, and one is ready here, so a
// count of 0 comes from the mode.
TEST_F(LevelEndTest, FreeModeNeverShowsTheNextInterstitial) {
    InterstitialReady(true);
    for (int level : {1, 2}) {
        ASSERT_TRUE(Open(GameMode::FREE, level, "GamePlay"));
        ASSERT_TRUE(StepUntil([&] { return controller->currentModePlaybleLevel > 0; }, 60 * 5));
        ClearAdCalls();
        controller->NextLevel();
        EXPECT_EQ(Shown("NextLevel"), 0);
        EXPECT_TRUE(GameManager::Instance().randomizeVehicleInFreeMode);
        Frames(2);
    }
}

// 245 is 4 x 60 + 5. Fractions are cut off, not rounded, so 15.7 reads 15, and a time below zero
// reads as zero. 3725 is 1 h 2 min 5 s, of which the result keeps 2 and 5.
TEST(LevelTexts, TimerAndResultTimes) {
    EXPECT_EQ(Orin_GameController::TimerText(245), "04:05");
    EXPECT_EQ(Orin_GameController::TimerText(15.7f), "00:15");
    EXPECT_EQ(Orin_GameController::TimerText(-3), "00:00");
    EXPECT_EQ(Orin_GameController::ResultTimeText(83.4f), "01 : 23");
    EXPECT_EQ(Orin_GameController::ResultTimeText(3725), "02 : 05");  // whole hours dropped
}

}  // namespace
}  // namespace orin
