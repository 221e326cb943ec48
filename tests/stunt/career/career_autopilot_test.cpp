#include <gtest/gtest.h>

#include "content/career_characters.h"
#include "core/game_manager.h"
#include "platform/engine/launch_options.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_controller.h"
#include "stunt/career/character_selection.h"
#include "stunt/level_table.h"
#include "stunt/orin_game_controller.h"
#include "test_support.h"

using namespace orin;

namespace {

// The autopilot plays each career level as a career level: the overview ends after one round,
// the first driver walks to the first parked car and gets in, once the countdown hands the car
// over the autopilot drives it off along the course, and it reaches the finish before the
// level's clock runs out.
class CareerAutopilot : public orin::testing::SceneTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        LaunchOptions::Get().autoplay = false;
        SceneTest::TearDown();
    }
};

TEST_P(CareerAutopilot, FirstDriverTakesTheFirstCarAndReachesTheFinish) {
    auto table = LevelTable::LoadForMode(static_cast<int>(GameMode::CAREER));
    ASSERT_TRUE(table);
    ASSERT_LE(GetParam(), static_cast<int>(table->levels.size()));
    const int seconds = table->levels[static_cast<size_t>(GetParam() - 1)].TimeLimitSeconds();
    DrawNothing();
    LaunchOptions::Get().autoplay = true;
    auto& gm = GameManager::Instance();
    gm.sessionStatus = 1;
    gm.currentGameMode = GameMode::CAREER;
    gm.CurrentLevel = GetParam();
    gm.CurrentPlayer = 0;
    SceneManager::LoadScene("GamePlay");
    Step(2);
    auto* c = GameObject::FindObjectOfType<Orin_GameController>(true);
    ASSERT_TRUE(c);
    auto* sel = dynamic_cast<CharacterSelection*>(c->characterSelection.get());
    ASSERT_TRUE(sel);
    ASSERT_TRUE(StepUntil([&] { return c->rampOverviewCamera && c->rampOverviewCamera->activeSelf(); }, 300));
    GameObject* firstCar = nullptr;
    ASSERT_TRUE(StepUntil([&] {
        if (!firstCar && sel->carsSpawned && !sel->cars.empty()) firstCar = sel->cars[0].get();
        return c->player.get() != nullptr;
    }, 60 * 90)) << "nobody got into a car";
    EXPECT_FALSE(c->rampOverviewCamera->activeSelf());
    EXPECT_EQ(c->player.get(), firstCar);
    ASSERT_EQ(sel->charactersUsed.size(), 1u);
    EXPECT_EQ(sel->charactersUsed[0], CareerCharacters().front().templateName);

    auto* car = c->player->GetComponent<CarController>();
    auto* driver = c->player->GetComponent<AICarController>();
    ASSERT_TRUE(car && driver);
    ASSERT_TRUE(StepUntil([&] { return car->canControl; }, 60 * 15)) << "the countdown never handed the car over";
    EXPECT_TRUE(StepUntil([&] { return driver->progressDistance > 250; }, 60 * 30))
        << "the autopilot made " << driver->progressDistance << " m";
    EXPECT_NE(gm.GameStatus, "Loose");

    // The level's own clock decides a late finish ("Loose"); the frame budget only keeps a level
    // that never ends from running on.
    ASSERT_TRUE(StepUntil([&] { return !gm.GameStatus.empty(); }, (seconds + 30) * 60))
        << "the level did not end; the autopilot made " << driver->progressDistance << " m";
    Vec3 at = c->player ? c->player->transform().position() : Vec3{};
    EXPECT_EQ(gm.GameStatus, "Complete") << "car at (" << at.x << ", " << at.y << ", " << at.z << "), "
                                         << driver->progressDistance << " m along the course";
    // The first driver made it: no fall handed the level to the next one.
    EXPECT_EQ(sel->charactersUsed.size(), 1u);
    EXPECT_EQ(c->player.get(), firstCar);
}

INSTANTIATE_TEST_SUITE_P(EveryCareerLevel, CareerAutopilot, ::testing::Range(1, 13));

}  // namespace
