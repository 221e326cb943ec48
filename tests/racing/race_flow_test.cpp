// From the track card to the main menu, as a player taps it: RACE on the level selection opens
// the race, the autopilot drives it, the results' HOME button leads to the main menu, and the
// save file holds the reward, the next track opened and the racing progress.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "../frontend/frontend_fixture.h"
#include "app/runner.h"
#include "platform/sdk/sdk_threads.h"
#include "platform/ui/text.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "platform/engine/launch_options.h"
#include "platform/ui/ui_automation.h"
#include "racing/race_manager.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

std::string PathOf(GameObject* go) {
    std::string path = go->name;
    for (GameObject* p = go->parentObject(); p; p = p->parentObject()) path = p->name + "/" + path;
    return path;
}

TEST_F(FrontendTest, RaceFromTheTrackCardToTheResultsAndBackToTheMenu) {
    OpenBlank();
    auto& gm = GameManager::Instance();
    GameManager::LoadSaveOnce();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::RACING;  // the garage's RACING button
    LaunchOptions::Get().autoplay = true;
    Open("LevelSelection");
    Seconds(1.4);
    GameObject* race = GameObject::Find("RaceButton");
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(Press(PathOf(race)));
    ASSERT_TRUE(WaitForScene("MyGamePlay", 10));
    EXPECT_EQ(gm.CurrentLevel, 0);
    EXPECT_EQ(gm.raceType, "Circuit");
    ASSERT_NE(RaceManager::instance, nullptr);
    EXPECT_EQ(RaceManager::instance->totalLaps, 3);
    GameObject* home = nullptr;
    for (int i = 0; i < 60 * 400 && !home; ++i) {
        Frames(1, 1.0 / 30);
        RaceManager* rm = RaceManager::instance;
        if (rm && rm->_raceState == RaceManager::RaceState::Complete) home = ui::FindByPath("Canvas/RaceScreen/RaceCompletePanel/Card/HomeBtn");
    }
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(gm.playerRank, 1);
    Seconds(1.5);
    ASSERT_TRUE(Press("Canvas/RaceScreen/RaceCompletePanel/Card/HomeBtn"));
    ASSERT_TRUE(WaitForScene("MainMenu", 10));
    LaunchOptions::Get().autoplay = false;
    std::ifstream in(Orin_SaveLoad::GetSavePath());
    auto save = nlohmann::json::parse(in);
    EXPECT_EQ(save["Coins"], 500);
    EXPECT_EQ(save["RacingModeLevel"], 2);
    EXPECT_EQ(save["careerTracksInfo"][1]["isLocked"], false);
    EXPECT_GT(save["bestTimes"]["circuitBestTime"].get<float>(), 0.0f);
}

// The whole way, as a player meets it: consent, splash, menu, the garage's first car, RACING
// (open once two mountain climb levels are passed), the first track, the race with the shipped
// ad stand-ins (the double-reward offer is turned down), the results and home.
TEST_F(FrontendTest, APlayerLaunchesTheGameAndWinsTheFirstRace) {
    GameManager::LoadSaveOnce();
    SaveData::Instance().MountainClimbModeLevel = 3;
    Orin_SaveLoad::SaveProgress();
    Relaunch();
    StartAnalytics();
    LaunchOptions::Get().autoplay = true;
    Open(app::kStartScene);
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    ASSERT_TRUE(WaitForScene("SplashScreen"));
    ASSERT_TRUE(WaitForScene("MainMenu", 6));
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    ASSERT_TRUE(WaitForScene("PlayerSelection"));
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Press("Canvas/ModeSelection/Panel/Modes/Viewport/Content/RACING"));
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    GameObject* race = GameObject::Find("RaceButton");
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(Press(PathOf(race)));
    ASSERT_TRUE(WaitForScene("MyGamePlay", 10));
    auto& gm = GameManager::Instance();
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        return gm.showStats;
    }, 60 * 240, 1.0 / 30));
    EXPECT_EQ(gm.playerRank, 1);
    GameObject* home = nullptr;
    bool declined = false;
    ASSERT_TRUE(StepUntil([&] {
        sdk::Worker::DrainAll();
        if (!declined)
            if (GameObject* skip = GameObject::Find("SkipBtn"); skip && ui::WhyNotPressable(PathOf(skip)).empty()) {
                declined = ui::PressByPath(PathOf(skip));
            }
        home = ui::FindByPath("Canvas/RaceScreen/RaceCompletePanel/Card/HomeBtn");
        return home && home->activeInHierarchy() && ui::WhyNotPressable(PathOf(home)).empty();
    }, 60 * 40));
    EXPECT_EQ(ui::FindByPath("Canvas/RaceScreen/RaceCompletePanel/Card/Reward/RewardCurrency")->GetComponent<Text>()->text, "500");
    Seconds(1.0);
    ASSERT_TRUE(Press(PathOf(home)));
    ASSERT_TRUE(WaitForScene("MainMenu", 10));
    LaunchOptions::Get().autoplay = false;
    EXPECT_EQ(SaveData::Instance().Coins, 500);
    EXPECT_FALSE(SaveData::Instance().careerTracksInfo.at(1).isLocked);
    EXPECT_TRUE(HasEvent("racing_mode_1_started", "started"));
    EXPECT_TRUE(HasEvent("racing_mode_1_completed", "started"));
    EXPECT_TRUE(HasEvent("racing_mode_to_main_menu", "completed"));
}

}  // namespace
