/*
 * Checks the game's shared state object: how objectives, losses and the timer reach the level's
 * controller, and how the save file is loaded. Each test puts a recording controller into the
 * scene where it needs one, calls the single GameManager instance, then compares GameStatus with
 * the reasons the controller received. The tag on the controller's object matters, because losses
 * and timer calls look for "GameController" while completed tasks also reach an untagged one.
 * GameStatus acts as a latch: once it holds a result, a later loss does not reach the controller.
 * The enum tests stand apart and check the texts that stand for modes, scenes and race settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "core/stunt_level_controller.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

// Replaces the level check with a list of the reasons received, so a test sees how many calls
// arrived, in what order and with which value.
struct RecordingController : StuntLevelController {
    std::vector<int> checks;
    void OnLevelCheck(int reason) override { checks.push_back(reason); }
};

class GameManagerTest : public SceneTest {};

// Walks the enum's own name table, so an enumerator missing from that table is not noticed here.
// It returns void because ASSERT_TRUE leaves the function with a plain return.
template <class E>
void ExpectNamesRoundTrip() {
    for (const auto& [value, name] : EnumNames<E>::items) {
        EXPECT_EQ(ToString(value), name);
        auto back = TryParseEnum<E>(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, value);
        // The number written as text must parse as well, so "12" and "LobbyMode" give the same
        // GameMode.
        EXPECT_EQ(TryParseEnum<E>(std::to_string(static_cast<int>(value))), value);
    }
}

TEST_F(GameManagerTest, EnumValueNamesWorkAsTextBothWays) {
    ExpectNamesRoundTrip<GameMode>();
    ExpectNamesRoundTrip<Scenes>();
    ExpectNamesRoundTrip<EnvironmentEnum>();
    ExpectNamesRoundTrip<RaceType>();
    ExpectNamesRoundTrip<AiDifficulty>();
    // The texts screens hand to each other, and the scene names loaded by value.
    EXPECT_EQ(SceneName(Scenes::GamePlay_MountainClimb), "GamePlay_MountainClimb");
    EXPECT_EQ(static_cast<int>(GameMode::LobbyMode), 12);
    // The second argument is the fallback. It differs from the expected value here and in the next
    // check, so a failed lookup cannot pass as a hit.
    EXPECT_EQ(ParseEnum("Meduim", AiDifficulty::Easy), AiDifficulty::Meduim);
    EXPECT_EQ(ParseEnum("LapKnockout", RaceType::Circuit), RaceType::LapKnockout);
    // Case matters, unknown names and numbers have no value, and there is no environment 0.
    EXPECT_FALSE(TryParseEnum<AiDifficulty>("Medium"));
    EXPECT_FALSE(TryParseEnum<RaceType>("circuit"));
    EXPECT_FALSE(TryParseEnum<EnvironmentEnum>("0"));
    EXPECT_FALSE(TryParseEnum<GameMode>(""));
    // A value without a name is written as its number, although reading "0" back gives nothing:
    // the round trip holds for named values only.
    EXPECT_EQ(ToString(static_cast<EnvironmentEnum>(0)), "0");
}

TEST_F(GameManagerTest, FreshProcessStartsWithTheDocumentedValues) {
    auto& gm = GameManager::Instance();
    EXPECT_FALSE(gm.Initialized);
    EXPECT_EQ(gm.currentGameMode, GameMode::MOUNTAIN_CLIMB);
    EXPECT_EQ(gm.currentSelectedEnvironment, EnvironmentEnum::SUNNY);
    EXPECT_EQ(gm.raceType, "Circuit");
    EXPECT_EQ(gm.difficultyType, "Easy");
    EXPECT_EQ(gm.totalLaps, 1);
    EXPECT_EQ(gm.totalRacers, 2);
    EXPECT_EQ(gm.rewardCoins, 100);
    EXPECT_TRUE(gm.GameStatus.empty());
    EXPECT_EQ(gm.delay0_1.kind, WaitKind::RealSeconds);
    EXPECT_DOUBLE_EQ(gm.delay0_1.seconds, 0.1);

    // A test reset brings back the instance fields and the static totals.
    gm.currentGameMode = GameMode::RACING;
    // One instance field and one static are changed, since resetting the instance alone would
    // leave the static at 7.
    GameManager::totalCareerLevelsCount = 7;
    Engine::ResetAll();
    // Instance() is asked for again, so the check does not depend on the earlier reference
    // outliving the reset.
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::MOUNTAIN_CLIMB);
    EXPECT_EQ(GameManager::totalCareerLevelsCount, 100);
    EXPECT_EQ(GameManager::totalMutiplayerLevelsCount, 15);
    EXPECT_EQ(GameManager::totalDrawlineLevelCount, 30);
}

TEST_F(GameManagerTest, TaskCompleteLowersObjectivesAndAlwaysAsksTheController) {
    auto* ctrl = GameObject::Create("Level")->AddComponent<RecordingController>();
    auto& gm = GameManager::Instance();
    gm.Objectives = 2;
    gm.TaskComplete();
    EXPECT_EQ(gm.Objectives, 1);
    gm.TaskComplete();
    gm.TaskComplete();  // already at 0: stays there, and the controller still checks
    EXPECT_EQ(gm.Objectives, 0);
    // Objectives go 2, 1, 0, 0 while the controller is asked three times, each time with reason 0.
    EXPECT_EQ(ctrl->checks, (std::vector<int>{0, 0, 0}));
}

TEST_F(GameManagerTest, GameLooseAsksTheTaggedControllerOnce) {
    auto* go = GameObject::Create("GameController");
    go->tag = "GameController";
    auto* ctrl = go->AddComponent<RecordingController>();
    auto& gm = GameManager::Instance();
    Log::StartCapture();
    // The first call sets "Loose" and passes on reason 1. The second finds the status already set,
    // logs the warning and stops, so reason 0 does not arrive.
    gm.GameLoose(1);
    gm.GameLoose(0);
    auto lines = Log::StopCapture();
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_EQ(ctrl->checks, (std::vector<int>{1}));
    int warnings = 0;
    for (auto& l : lines) warnings += l.text == "Game loose being called multiple times !";
    EXPECT_EQ(warnings, 1);
}

TEST_F(GameManagerTest, ALossAfterTheWinLeavesTheLevelWon) {
    auto* go = GameObject::Create("GameController");
    go->tag = "GameController";
    auto* ctrl = go->AddComponent<RecordingController>();
    auto& gm = GameManager::Instance();
    // The win is set directly, without playing a level, because GameLoose decides by this text.
    gm.GameStatus = "Complete";
    gm.GameLoose(1);  // the car falls off after crossing the finish
    EXPECT_EQ(gm.GameStatus, "Complete");
    EXPECT_TRUE(ctrl->checks.empty());
}

TEST_F(GameManagerTest, WithoutAControllerTheCallsStopAfterTheirOwnSteps) {
    // An untagged controller is not the one GameLoose and the timer calls reach.
    auto* ctrl = GameObject::Create("Other")->AddComponent<RecordingController>();
    auto& gm = GameManager::Instance();
    gm.GameLoose(1);
    gm.PauseTimer();
    // The status changes before the controller is looked up, so a loss is recorded even when
    // nobody is there to react.
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_TRUE(ctrl->checks.empty());
    EXPECT_FALSE(ctrl->TimerPaused);
}

TEST_F(GameManagerTest, PauseAndResumeTimerSetTheControllersFlag) {
    auto* go = GameObject::Create("GameController");
    go->tag = "GameController";
    auto* ctrl = go->AddComponent<RecordingController>();
    GameManager::Instance().PauseTimer();
    EXPECT_TRUE(ctrl->TimerPaused);
    GameManager::Instance().ResumeTimer();
    EXPECT_FALSE(ctrl->TimerPaused);
}

TEST_F(GameManagerTest, TheSaveFileIsReadOncePerProcess) {
    {
        // The inner block closes the stream, so the text is in the file before the load reads it.
        std::ofstream out(Orin_SaveLoad::GetSavePath());
        out << R"({"Coins": 50})";
    }
    GameManager::LoadSaveOnce();
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_EQ(SaveData::Instance().Coins, 50);
    // A later scene's controller finds it loaded and works on the record in memory.
    SaveData::Instance().Coins = 75;
    {
        std::ofstream out(Orin_SaveLoad::GetSavePath());
        // The file now says 99 and memory says 75, so the last check tells a second read from a
        // skipped one.
        out << R"({"Coins": 99})";
    }
    GameManager::LoadSaveOnce();
    EXPECT_EQ(SaveData::Instance().Coins, 75);
}

}  // namespace
