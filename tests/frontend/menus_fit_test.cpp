// The menus with the longest texts the game puts on them: a 16-character name in the profile
// badge, every message the screens show, the mode cards' locks, the garage's question and
// notes, a locked level's note. Everything stays inside its box, on its line, and off the
// buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "../ui/fit_check.h"
#include "core/save_data.h"
#include "frontend/confirm_dialog.h"
#include "frontend/screen_utils.h"
#include "frontend_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ad_safe_area.h"

using namespace orin;
using orin::testing::FrontendTest;
using orin::testing::LiesInside;
using orin::testing::OverflowingLabels;

namespace {

class MenusFitTest : public FrontendTest {
protected:
    void ExpectFits(const std::string& path) {
        GameObject* root = ui::FindByPath(path);
        ASSERT_TRUE(root) << path;
        for (const std::string& o : OverflowingLabels(root)) ADD_FAILURE() << o;
    }
    Text* Label(const std::string& path) {
        GameObject* go = ui::FindByPath(path);
        return go ? go->GetComponent<Text>() : nullptr;
    }
    // A message shown on `label` covers none of the buttons under `screen`.
    void ExpectOffTheButtons(const std::string& label, const std::string& screen) {
        GameObject* msg = ui::FindByPath(label);
        GameObject* root = ui::FindByPath(screen);
        ASSERT_TRUE(msg && root) << label;
        UiRect m = msg->GetComponent<RectTransform>()->ScreenRect();
        for (Button* b : root->GetComponentsInChildren<Button>(false)) {
            if (!b->gameObject()->activeInHierarchy()) continue;
            UiRect r = b->GetComponent<RectTransform>()->ScreenRect();
            bool overlap = m.x < r.x + r.w && r.x < m.x + m.w && m.y < r.y + r.h && r.y < m.y + m.h;
            EXPECT_FALSE(overlap) << label << " lies on " << orin::testing::PathOf(b->gameObject());
        }
    }
};

TEST_F(MenusFitTest, MainMenuTakesASixteenCharacterNameAndItsMessages) {
    SaveData::Instance().playerName = "WWWWWWWWWWWWWWWW";
    SaveData::Instance().Coins = 9999999;
    Open("MainMenu");
    Seconds(1.5);
    Text* badge = Label("Canvas/Screen/ProfileButton/Text");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text, "WWWWWWWWWWWWWWWW");
    EXPECT_EQ(badge->Layout().lineCount, 1) << "the name is not split";
    ExpectFits("Canvas/Screen/ProfileButton");
    ExpectFits("Canvas/Screen/CoinCounter");

    Text* message = Label("Canvas/Screen/MessageText");
    ASSERT_TRUE(message);
    frontend::ShowMessage(message, "No video available right now. Try again soon!", frontend::kMessageYellow, 2);
    Frames(1);
    ExpectFits("Canvas/Screen/MessageText");
    ExpectOffTheButtons("Canvas/Screen/MessageText", "Canvas/Screen");

    ASSERT_TRUE(Press("Canvas/Screen/ProfileButton"));
    Text* refusal = Label("Canvas/Screen/ProfileWindow/Panel/MessageText");
    ASSERT_TRUE(refusal);
    frontend::ShowMessage(refusal, "Please enter atleast 3 characters in the Name Field!", {1, 0, 0, 1}, 2);
    Frames(1);
    ExpectFits("Canvas/Screen/ProfileWindow");
    EXPECT_TRUE(LiesInside(refusal->gameObject(), ui::FindByPath("Canvas/Screen/ProfileWindow/Panel")));
    ExpectOffTheButtons("Canvas/Screen/ProfileWindow/Panel/MessageText", "Canvas/Screen/ProfileWindow/Panel");
}

TEST_F(MenusFitTest, GarageModeCardsAndTheLevelGridTakeTheirLongestTexts) {
    SaveData::Instance().Coins = 9999999;
    Open("PlayerSelection");
    Seconds(1.5);
    // The garage's note, and the question before buying the dearest car.
    Text* info = Label("Canvas/Screen/InfoText");
    ASSERT_TRUE(info);
    frontend::ShowMessage(info, "You don't have enough coins yet!", frontend::kMessageYellow, 2);
    Frames(1);
    ExpectFits("Canvas/Screen/InfoText");
    ExpectOffTheButtons("Canvas/Screen/InfoText", "Canvas/Screen");
    auto* confirm = ui::FindByPath("Canvas/PurchaseConfirm")->GetComponent<ConfirmDialog>();
    ASSERT_TRUE(confirm);
    confirm->Ask("Buy Thunderhoof for 26,000 coins?", nullptr);
    Frames(1);
    ExpectFits("Canvas/PurchaseConfirm");
    confirm->No();

    // The mode cards: every lock rule's text and the video counters.
    GameObject* panel = ui::FindByPath("Canvas/ModeSelection");
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    Frames(2);
    ExpectFits("Canvas/ModeSelection");
    Text* modeInfo = Label("Canvas/ModeSelection/Panel/InfoText");
    ASSERT_TRUE(modeInfo);
    frontend::ShowMessage(modeInfo, "Congratulations! You have unlocked this mode", frontend::kMessageYellow, 2);
    Frames(1);
    ExpectFits("Canvas/ModeSelection/Panel/InfoText");
    ExpectOffTheButtons("Canvas/ModeSelection/Panel/InfoText", "Canvas/ModeSelection");
    // A video counter reads at a phone's size.
    for (Text* t : panel->GetComponentsInChildren<Text>(false))
        if (t->gameObject()->parentObject() && t->gameObject()->parentObject()->name == "WatchVideo") {
            EXPECT_GE(t->Layout().fontSize, 13) << orin::testing::PathOf(t->gameObject());
        }

    // A locked level's note, over the level grid.
    panel->SetActive(false);
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(2.5);
    const std::string grid = "Canvas/Screen/CareerLevels/Viewport/Content/";
    ASSERT_TRUE(ui::FindByPath(grid + "12"));
    EXPECT_FALSE(ui::FindByPath(grid + "12")->GetComponent<Button>()->interactable);
    // A finger on locked level 2: no level starts, a note says what opens it.
    const Vec2 at = ui::ScreenPointOf(grid + "2");
    ui::TouchDown(at);
    Frames(1);
    ui::TouchUp(at);
    Frames(2);
    Text* note = Label("Canvas/Screen/MessageText");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->gameObject()->activeSelf()) << "a tap on a locked level says why";
    EXPECT_EQ(note->text, "Win level 1 to open level 2");
    Frames(30);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LevelSelection");
    note->text = "Win level 11 to open level 12";
    ExpectFits("Canvas/Screen/MessageText");
    ExpectOffTheButtons("Canvas/Screen/MessageText", "Canvas/Screen");
}

}  // namespace

namespace {

// With a banner on screen (the strip reserved) the level grid's first three rows still show
// whole inside the grid's view; a longer list hints at more below.
TEST_F(MenusFitTest, ALevelGridShowsWholeRowsAboveABanner) {
    AdSafeArea::Sim = SimDevice::AdSpace_Bottom;
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(2.5);
    GameObject* view = ui::FindByPath("Canvas/Screen/CareerLevels/Viewport");
    GameObject* content = ui::FindByPath("Canvas/Screen/CareerLevels/Viewport/Content");
    ASSERT_TRUE(view && content);
    const int count = content->transform().childCount();
    ASSERT_GE(count, 12);
    for (int i = 0; i < std::min(count, 15); ++i) {
        GameObject* b = content->transform().GetChild(i)->gameObject();
        EXPECT_TRUE(LiesInside(b, view)) << b->name;
    }
    EXPECT_EQ(ui::FindByPath("Canvas/Screen/CareerLevels/MoreBelow")->activeSelf(), count > 15);
}

}  // namespace

namespace {

// With a banner on screen the mode grid still shows every card whole.
TEST_F(MenusFitTest, TheModeGridShowsEveryCardAboveABanner) {
    AdSafeArea::Sim = SimDevice::AdSpace_Bottom;
    Open("PlayerSelection");
    Seconds(1.5);
    GameObject* panel = ui::FindByPath("Canvas/ModeSelection");
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    Frames(2);
    GameObject* view = ui::FindByPath("Canvas/ModeSelection/Panel/Modes/Viewport");
    GameObject* content = ui::FindByPath("Canvas/ModeSelection/Panel/Modes/Viewport/Content");
    ASSERT_TRUE(view && content);
    ASSERT_GE(content->transform().childCount(), 11);
    for (int i = 0; i < content->transform().childCount(); ++i) {
        GameObject* card = content->transform().GetChild(i)->gameObject();
        EXPECT_TRUE(LiesInside(card, view)) << card->name;
    }
    ExpectFits("Canvas/ModeSelection");
}

}  // namespace
