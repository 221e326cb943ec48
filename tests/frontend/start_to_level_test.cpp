#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "frontend_fixture.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/sdk/sdk_threads.h"
#include "stunt/vehicle_list.h"
#include "content/endless/endless_templates.h"
#include "core/helper.h"
#include "endless/gameplay_controller.h"
#include "endless/lanes/lane_manager.h"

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
    static GameObject* FindActive(const std::string& name) { return GameObject::Find(name); }
    // The object's path from its root, as ui::PressByPath takes it.
    static std::string PathOf(GameObject* go) {
        std::string path = go->name;
        for (GameObject* p = go->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
        return path;
    }
    // Index of the first event named `name` in the file, or -1.
    static int IndexOf(const std::vector<nlohmann::json>& events, const std::string& name, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < events.size(); ++i)
            if (events[i]["name"] == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(StartToLevelTest, LaunchBuyACarWinGtLevelOneByAutopilotAndFindLevelTwoOpen) {
    // A player with coins saved from earlier play, on an install that has not given consent yet.
    const int car = 2;
    const VehicleInfo bought = VehicleList::At(car);
    ASSERT_TRUE(bought.Locked);
    ASSERT_LE(bought.LevelRequired, 0);
    SaveData::Instance().Coins = bought.cashPrice;
    Orin_SaveLoad::SaveProgress();
    Relaunch();
    StartAnalytics();  // stands for the analytics object of the splash, ready from the first screen
    LaunchOptions::Get().autoplay = true;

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
    ASSERT_TRUE(Press("Canvas/PurchaseConfirm/Panel/YesButton"));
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

    // The level, driven by the autopilot to its finish.
    ASSERT_TRUE(WaitForScene("GamePlay_GT"));
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        return GameManager::Instance().GameStatus == "Complete" || GameManager::Instance().GameStatus == "Loose";
    }, 60 * 240));
    ASSERT_EQ(GameManager::Instance().GameStatus, "Complete");
    // The double-reward offer comes up (a rewarded video is ready): this player says no thanks.
    GameObject* skip = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        skip = FindActive("SkipBtn");
        return skip && ui::WhyNotPressable(PathOf(skip)).empty();
    }, 60 * 10));
    ASSERT_TRUE(Press(PathOf(skip)));
    // The result panel's home button leads back to the level grid.
    GameObject* home = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        home = FindActive("HomeBtn");
        return home && ui::WhyNotPressable(PathOf(home)).empty();
    }, 60 * 30));
    Seconds(2.0);  // the player watches the reward count up
    ASSERT_TRUE(Press(PathOf(home)));
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    EXPECT_TRUE(ui::FindByPath(grid + "1")->GetComponent<Button>()->interactable);
    EXPECT_TRUE(ui::FindByPath(grid + "2")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui::FindByPath(grid + "3")->GetComponent<Button>()->interactable);
    LaunchOptions::Get().autoplay = false;

    // The save file: level 2 of GT opened, the bought car, the level's coins, track and mode locks.
    nlohmann::json save = SaveFile();
    EXPECT_EQ(save["GtStuntsModeLevel"], 2);
    EXPECT_GT(save["Coins"].get<int>(), 0);  // the level paid
    EXPECT_EQ(save["Coins"], SaveData::Instance().Coins);
    EXPECT_EQ(save["players"].size(), static_cast<size_t>(VehicleList::Count()));
    EXPECT_EQ(save["players"][car]["Locked"], false);
    EXPECT_EQ(save["players"][car]["Name"], bought.Name);
    EXPECT_EQ(save["careerTracksInfo"].size(), 30u);
    EXPECT_EQ(save["gameModes"][2]["modeName"], "GT_STUNTS");
    EXPECT_EQ(save["gameModes"][2]["isLocked"], false);
    EXPECT_EQ(save["hashOfSaveData"], Orin_SaveLoad::ComputeHash(SaveData::Instance()));
    EXPECT_EQ(Prefs::GetInt("IsFirsttime1"), 1);

    // The analytics file: every screen's events in the order the player went through them.
    auto events = AnalyticsFile();
    const std::vector<std::string> order = {"main_menu_started", "main_menu_ended", "player_selection_started",
                                            "new_player_purchased_" + std::to_string(car), "gt_stunts_mode_selected",
                                            "player_selection_ended", "level_selection_started", "level_selection_ended",
                                            "gt_stunt_mode_level_started", "gt_stunts_level_complete_1",
                                            "level_selection_started"};
    int at = 0;
    for (const std::string& name : order) {
        int i = IndexOf(events, name, at);
        ASSERT_GE(i, 0) << name << " missing or out of order";
        EXPECT_EQ(events[i]["parameter"], name);
        at = i + 1;
    }
    EXPECT_EQ(events[IndexOf(events, "gt_stunts_mode_selected")]["value"], "GT_Stunts");
    EXPECT_EQ(events[IndexOf(events, "new_player_purchased_" + std::to_string(car))]["value"], std::to_string(car));
    EXPECT_EQ(events[IndexOf(events, "gt_stunt_mode_level_started")]["value"], "1");
    EXPECT_EQ(events[IndexOf(events, "gt_stunts_level_complete_1")]["value"], "completed");
}

}  // namespace

namespace {

class GarageToEndlessTest : public StartToLevelTest {};

// From the garage's ENDLESS button into a run with the car on the turntable, by the arrows.
TEST_F(GarageToEndlessTest, TheEndlessButtonStartsARunWithTheChosenCar) {
    Prefs::SetInt(Helper::UnlockedAllModes_str, 1);
    SaveData::Instance().Coins = 0;
    Orin_SaveLoad::SaveProgress();
    Relaunch();
    GameManager::Instance().sessionStatus = 1;
    Open("PlayerSelection");
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Press("Canvas/ModeSelection/Panel/Modes/Viewport/Content/ENDLESS"));
    ASSERT_TRUE(WaitForScene("EndLess", 6));
    Seconds(1.5);
    auto* gc = GameplayController::Instance();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->player);
    EXPECT_EQ(gc->player->name, EndlessCarTemplate(GameManager::Instance().CurrentPlayer));
    EXPECT_EQ(gc->currentGameState, GameState::PLAYING);
    EXPECT_GT(gc->player->transform().position().z, 5.0f);  // on its way
    int lane = LaneManager::Instance()->currentLane;
    Input::FeedKey(Key::Left, true);
    Frames(1);
    Input::FeedKey(Key::Left, false);
    Frames(1);
    EXPECT_EQ(LaneManager::Instance()->currentLane, lane - 1);
    // Leaving through the pause menu goes home.
    ASSERT_TRUE(Press("Canvas/EndlessScreen/HUD/PauseBtn"));
    Frames(2);
    ASSERT_TRUE(Press("Canvas/EndlessScreen/PauseScreen/Card/HomeBtn"));
    ASSERT_TRUE(WaitForScene("MainMenu", 6));
}

}  // namespace
