// The way a player reaches a parking level: the main menu, the garage's PARKING button, the
// level grid, the level itself (parked by the autopilot), the result panel's home button back
// to the grid with level 2 open and the coins in the save file.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "../frontend/frontend_fixture.h"
#include "app/runner.h"
#include "content/parking/parking_scene.h"
#include "parking/parking_game_controller.h"
#include "platform/engine/launch_options.h"
#include "platform/sdk/sdk_threads.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

class GarageToParkingTest : public FrontendTest {
protected:
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        FrontendTest::TearDown();
    }
    static std::string PathOf(GameObject* go) {
        std::string path = go->name;
        for (GameObject* p = go->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
        return path;
    }
};

TEST_F(GarageToParkingTest, ParkingButtonLevelOneParkedAndLevelTwoOpen) {
    RegisterParkingScene();
    SaveData::Instance().Coins = 100;
    SaveData::Instance().GtStuntsModeLevel = 4;  // three GT levels won open the parking mode
    Orin_SaveLoad::SaveProgress();
    Relaunch();
    StartAnalytics();
    LaunchOptions::Get().autoplay = true;

    Open(app::kStartScene);
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    ASSERT_TRUE(WaitForScene("MainMenu", 10));
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(WaitForScene("PlayerSelection"));
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Press("Canvas/ModeSelection/Panel/Modes/Viewport/Content/PARKING"));
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    const std::string grid = "Canvas/Screen/ParkingLevels/Viewport/Content/";
    ASSERT_NE(ui::FindByPath(grid + "30"), nullptr);  // every shipped level has its button
    EXPECT_TRUE(ui::FindByPath(grid + "1")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui::FindByPath(grid + "2")->GetComponent<Button>()->interactable);
    ASSERT_TRUE(Press(grid + "1"));

    ASSERT_TRUE(WaitForScene("MyParkingMode"));
    // Parked, the double-reward offer comes up (the shipped networks have a video ready): this
    // player says no thanks.
    GameObject* skip = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        skip = GameObject::Find("SkipBtn");
        return skip && ui::WhyNotPressable(PathOf(skip)).empty();
    }, 60 * 120));
    ASSERT_TRUE(Press(PathOf(skip)));
    ParkingGameController* c = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        c = ParkingGameController::instance;
        return c && c->parking_UI.LevelCompletePanel && c->parking_UI.LevelCompletePanel->activeInHierarchy();
    }, 60 * 120));
    EXPECT_FALSE(c->levelFailedFlag);
    Seconds(2.0);
    const int win = c->parking_Level_Props[0].winReward;
    EXPECT_EQ(c->parking_UI.completetotalCoins->text, std::to_string(100 + win));
    GameObject* home = ui::FindByPath("Canvas/ParkingScreen/LevelCompletePanel/Card/HomeBtn");
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(Press(PathOf(home)));
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    EXPECT_TRUE(ui::FindByPath(grid + "2")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(ui::FindByPath(grid + "3")->GetComponent<Button>()->interactable);

    std::ifstream in(Orin_SaveLoad::GetSavePath());
    nlohmann::json save = nlohmann::json::parse(in);
    EXPECT_EQ(save["ParkingModeLevel"], 2);
    EXPECT_EQ(save["Coins"], 100 + win);
}

}  // namespace
