// A stunt level's screens with the longest texts the game puts on them: the speed read-out at
// three digits, the result cards with the biggest sums, the race results with full-length
// names, the failure reasons. Everything stays inside its box and on its line.
#include <gtest/gtest.h>

#include "../ui/fit_check.h"
#include "platform/ui/ui_automation.h"
#include "stunt_level_fixture.h"

namespace orin {
namespace {

using testing::LiesInside;
using testing::OverflowingLabels;
using testing::StuntLevelTest;

class ScreensFitTest : public StuntLevelTest {
protected:
    static void Fill(GameObject* panel, const char* child, const std::string& text) {
        if (Text* t = TextIn(panel, child)) t->text = text;
    }
    static void ExpectFits(GameObject* root) {
        ASSERT_TRUE(root);
        for (const std::string& o : OverflowingLabels(root)) ADD_FAILURE() << o;
    }
    // The card of a result panel and its buttons inside it.
    static void ExpectButtonsOnTheCard(GameObject* panel) {
        GameObject* card = Helper::FindChildByName(panel, "Card");
        ASSERT_TRUE(card);
        for (const char* b : {"HomeBtn", "RetryBtn", "NextBtn"})
            if (GameObject* g = Helper::FindChildByName(card, b)) {
                if (!g->activeInHierarchy()) continue;
                EXPECT_TRUE(LiesInside(g, card)) << b << " sticks out of " << panel->name;
            }
    }
};

TEST_F(ScreensFitTest, HudAndResultCardsHoldTheirLongestTexts) {
    ASSERT_TRUE(Open(GameMode::GT_STUNTS, 1, "GamePlay_GT"));
    ASSERT_TRUE(WaitForGo());
    // The speed read-out at three digits keeps its unit on the same line.
    Text* speed = TextIn(controller->HUD.get(), "KMH Label");
    ASSERT_TRUE(speed);
    for (const char* reading : {"8 <size=80>kmph</size>", "250 <size=80>kmph</size>", "999 <size=80>kmph</size>"}) {
        speed->text = reading;
        EXPECT_EQ(speed->Layout().lineCount, 1) << reading;
    }
    speed->text = "999 <size=80>kmph</size>";
    ExpectFits(controller->HUD.get());

    // Every result card and the failure card with its longest reason, at the largest sums.
    auto& e = controller->Game_Elements;
    for (GameObject* panel : {e.freeMode_LevelComplete.get(), e.careerMode_LevelComplete.get(),
                              e.gtStuntsMode_LevelComplete.get(), e.mountainClimbMode_LevelComplete.get(),
                              e.timeTrialMode_LevelComplete.get(), e.LevelFailed.get()}) {
        ASSERT_TRUE(panel);
        SCOPED_TRACE(panel->name);
        panel->SetActive(true);
        Fill(panel, "CollectedCoinsValue", "9999");
        Fill(panel, "RewardValue", "99999");
        Fill(panel, "TotalCoinsValue", "9999999");
        Fill(panel, "LevelBestTimeValue", "59 : 59");
        Fill(panel, "title", "Mode Complete");
        ExpectFits(panel);
        ExpectButtonsOnTheCard(panel);
        panel->SetActive(false);
    }
    e.LevelFailed->SetActive(true);
    e.ReasonObject->SetActive(true);
    for (const GameOver& reason : controller->States) {
        e.GameOverText->text = reason.Reason;
        ExpectFits(e.LevelFailed.get());
    }
}

TEST_F(ScreensFitTest, RaceResultsHoldFullLengthNamesAndLongSums) {
    ASSERT_TRUE(Open(GameMode::MULTIPLAYER, 1, "GamePlay_Multiplayer"));
    Frames(10);
    GameObject* panel = controller->Game_Elements.multiplayerLevelComplete.get();
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    for (int rank = 1; rank <= 4; ++rank) {
        GameObject* row = Helper::FindChildByName(panel, "ResultRow_" + std::to_string(rank));
        ASSERT_TRUE(row) << rank;
        Fill(row, "NameText", "WWWWWWWWWWWWWWWW");  // the longest name the profile takes (16)
        Fill(row, "TimeText", "59 : 59");
        EXPECT_EQ(TextIn(row, "NameText")->Layout().lineCount, 1);
        EXPECT_TRUE(LiesInside(row, Helper::FindChildByName(panel, "Card")));
    }
    Fill(panel, "CollectedCoinsValue", "9999");
    Fill(panel, "RewardValue", "99999");
    Fill(panel, "TotalCoinsValue", "9999999");
    ExpectFits(panel);
    ExpectButtonsOnTheCard(panel);
    // The opponent card takes the same names.
    GameObject* card = controller->Game_Elements.multiplayerOpponentScreen.get();
    ASSERT_TRUE(card);
    Fill(card, "PlayerName", "WWWWWWWWWWWWWWWW (Thunderhoof)");
    Fill(card, "OpponentName", "Maxwell");
    ExpectFits(card);
}

}  // namespace
}  // namespace orin
