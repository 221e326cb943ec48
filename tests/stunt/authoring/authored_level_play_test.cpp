// A level written with the designer's tool joins the career list and plays like a shipped one:
// it opens from the list, the car starts on its start deck, and the autopilot drives it over
// the designed jump to its finish before the time runs out.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/resources.h"
#include "stunt/authoring/level_design.h"
#include "stunt/level_table.h"
#include "stunt/orin_game_controller.h"
#include "test_support.h"

namespace orin {
namespace {

using Json = nlohmann::ordered_json;

class AuthoredLevelTest : public testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        saved = Resources::dataRoot();
        // A copy of the game's data, so the new level can join the shipped list.
        root = dataDir / "game-data";
        std::filesystem::copy(saved, root, std::filesystem::copy_options::recursive);
        Resources::SetDataRoot(root);
    }
    void TearDown() override {
        LaunchOptions::Get() = LaunchOptions{};
        Resources::SetDataRoot(saved);
        SceneTest::TearDown();
    }
    std::filesystem::path saved, root;
};

TEST_F(AuthoredLevelTest, SavedDesignOpensFromTheCareerListAndIsDrivenToItsFinish) {
    auto text = files::ReadFile(std::filesystem::path(ORIN_SOURCE_DATA_DIR) / ".." / "tools" / "designs" / "gull_rock.json");
    ASSERT_TRUE(text);
    LevelDesignResult design;
    std::string error;
    ASSERT_TRUE(LevelDesign::Build(Json::parse(*text), PieceCatalogue::Shipped(), design, &error)) << error;
    ASSERT_TRUE(LevelDesign::Save(design, 0, root, &error)) << error;

    auto table = LevelTable::LoadForMode(static_cast<int>(GameMode::TIME_TRIAL));
    ASSERT_TRUE(table);
    int number = static_cast<int>(table->levels.size());
    ASSERT_EQ(table->levels.back().title, design.level.title);

    LaunchOptions::Get().autoplay = true;
    auto& gm = GameManager::Instance();
    // The time trial puts the car on the start; the career has the driver walk to the first car.
    for (GameMode mode : {GameMode::TIME_TRIAL, GameMode::CAREER}) {
        SCOPED_TRACE(ToString(mode));
        gm.sessionStatus = 1;
        gm.currentGameMode = mode;
        gm.CurrentLevel = number;
        gm.CurrentPlayer = 0;
        gm.GameStatus.clear();
        SceneManager::LoadScene("GamePlay");
        Step(2);
        auto* controller = GameObject::FindObjectOfType<Orin_GameController>(true);
        ASSERT_TRUE(controller);
        if (mode == GameMode::TIME_TRIAL) {
            ASSERT_TRUE(StepUntil([&] { return controller->player.get() != nullptr; }, 60 * 10));
            EXPECT_LT(Vec3::Distance(controller->player->transform().position(), design.level.playerSpawnPoint.position),
                      4.0f);
        }
        int limit = design.level.TimeLimitSeconds();
        // The career's overview flight and the walk to the car come before the clock starts.
        ASSERT_TRUE(StepUntil([&] { return !gm.GameStatus.empty(); }, (limit + 60) * 60)) << "the level did not end";
        EXPECT_EQ(gm.GameStatus, "Complete");
    }
}

}  // namespace
}  // namespace orin
