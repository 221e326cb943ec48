#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "frontend_fixture.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stunt/vehicle_list.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

// The way a player goes from launching the game to a GT stunt level, as they would tap it.
class StartToLevelTest : public FrontendTest {
protected:
    std::vector<nlohmann::json> AnalyticsFile() {
        sdk::Analytics::Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(sdk::Analytics::LogFilePath());
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    nlohmann::json SaveFile() {
        std::ifstream in(Orin_SaveLoad::GetSavePath());
        return nlohmann::json::parse(in);
    }
    // Index of the first event named `name` in the file, or -1.
    static int IndexOf(const std::vector<nlohmann::json>& events, const std::string& name, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < events.size(); ++i)
            if (events[i]["name"] == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(StartToLevelTest, LaunchConsentMenuGarageBuyACarAndOpenTheGtGrid) {
    // A player with 1,500 coins saved who has not given consent on this install yet.
    const int car = 1;
    const VehicleInfo bought = VehicleList::At(car);
    ASSERT_TRUE(bought.Locked);
    SaveData::Instance().Coins = bought.cashPrice;
    Orin_SaveLoad::SaveProgress();
    Relaunch();

    Open(app::kStartScene);
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    ASSERT_TRUE(WaitForScene("SplashScreen"));
    ASSERT_TRUE(WaitForScene("MainMenu", 6));
    Seconds(1.4);  // the screen fader reveals the menu over a second
    EXPECT_EQ(ui::FindByPath("Canvas/Screen/CoinCounter/Coins")->GetComponent<Text>()->text,
              std::to_string(bought.cashPrice));
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(WaitForScene("PlayerSelection"));
    Seconds(1.4);
    for (int i = 0; i < car; ++i) ASSERT_TRUE(Press("Canvas/Screen/NextButton"));
    ASSERT_TRUE(Press("Canvas/Screen/BuyButton"));
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Press("Canvas/ModeSelection/Panel/Modes/Viewport/Content/GT STUNTS"));
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    const std::string grid = "Canvas/Screen/GtStuntLevels/Viewport/Content/";
    EXPECT_TRUE(ui::FindByPath(grid + "1")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui::FindByPath(grid + "2")->GetComponent<Button>()->interactable);
    ASSERT_TRUE(Press(grid + "1"));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, car);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::GT_STUNTS);

    // The save file: the bought car, the coins spent, a lock entry per racing track, the modes.
    nlohmann::json save = SaveFile();
    EXPECT_EQ(save["Coins"], 0);
    EXPECT_EQ(save["players"].size(), static_cast<size_t>(VehicleList::Count()));
    EXPECT_EQ(save["players"][car]["Locked"], false);
    EXPECT_EQ(save["players"][car]["Name"], bought.Name);
    EXPECT_EQ(save["careerTracksInfo"].size(), 30u);
    EXPECT_EQ(save["gameModes"][2]["modeName"], "GT_STUNTS");
    EXPECT_EQ(save["gameModes"][2]["isLocked"], false);
    EXPECT_EQ(Prefs::GetInt("IsFirsttime1"), 1);

    // The analytics file: the screens' events in the order the player went through them.
    auto events = AnalyticsFile();
    int at = 0;
    const std::vector<std::string> order = {"main_menu_started", "main_menu_ended", "player_selection_started",
                                            "new_player_purchased_" + std::to_string(car), "gt_stunts_mode_selected",
                                            "player_selection_ended", "level_selection_started", "level_selection_ended"};
    for (const std::string& name : order) {
        int i = IndexOf(events, name, at);
        ASSERT_GE(i, 0) << name << " missing or out of order";
        EXPECT_EQ(events[i]["parameter"], name);
        at = i + 1;
    }
    EXPECT_EQ(events[IndexOf(events, "gt_stunts_mode_selected")]["value"], "GT_Stunts");
    EXPECT_EQ(events[IndexOf(events, "new_player_purchased_" + std::to_string(car))]["value"], std::to_string(car));
}

}  // namespace
