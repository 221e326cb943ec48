// The proof of every shipped draw-line level: its stored solution, drawn headless like a
// player's stroke, brings the car to the finish within the time limit; its stored failing line
// does not.
#include <gtest/gtest.h>

#include "drawline/drawline_level.h"
#include "drawline/line_trial.h"
#include "test_support.h"

using namespace orin;

namespace {

constexpr float kTimeLimit = 20.0f;  // game seconds from the car setting off
constexpr int kShippedLevels = 30;

class ShippedDrawLineLevel : public orin::testing::SceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Application::SetInternetReachability(NetworkReachability::NotReachable);
        levels = DrawLineLevelData::LoadShipped();
    }
    LineTrialResult Play(const std::vector<Vec2>& line) {
        return RunLineTrial(GetParam(), line, kTimeLimit, [this] { Step(1); });
    }
    std::vector<DrawLineLevelData> levels;
};

TEST_P(ShippedDrawLineLevel, StoredSolutionReachesTheFinish) {
    ASSERT_EQ(static_cast<int>(levels.size()), kShippedLevels);
    const auto& level = levels[static_cast<size_t>(GetParam() - 1)];
    ASSERT_GE(level.solution.size(), 2u);
    LineTrialResult r = Play(level.solution);
    EXPECT_TRUE(r.drawn) << r.reason;
    EXPECT_TRUE(r.reached) << level.title << ": " << r.reason;
    EXPECT_LT(r.seconds, kTimeLimit);
}

TEST_P(ShippedDrawLineLevel, StoredFailingLineDoesNot) {
    const auto& level = levels[static_cast<size_t>(GetParam() - 1)];
    ASSERT_FALSE(level.failing.empty());
    LineTrialResult r = Play(level.failing);
    EXPECT_FALSE(r.reached) << level.title << ": the failing line won";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedDrawLineLevel, ::testing::Range(1, kShippedLevels + 1));

// The player must see where to go before drawing: the view is 19.2 units across with the car 30 %
// from the left and at half height; on the widest phones it is 8.6 units tall, and the banner
// strip and the HUD take a band off its bottom and top.
TEST(ShippedDrawLineLevels, EveryFinishIsInSightFromTheStart) {
    auto levels = DrawLineLevelData::LoadShipped();
    ASSERT_EQ(static_cast<int>(levels.size()), kShippedLevels);
    for (const auto& l : levels) {
        SCOPED_TRACE(l.title);
        float left = l.car.x - 0.3f * 19.2f, right = l.car.x + 0.7f * 19.2f;
        EXPECT_GT(l.finishCenter.x - l.finishSize.x / 2, left);
        EXPECT_LT(l.finishCenter.x + l.finishSize.x / 2, right - 0.4f);
        float bottom = l.finishCenter.y - l.finishSize.y / 2;  // where the flag stands
        EXPECT_GT(bottom, l.car.y - 4.3f + 0.9f);
        EXPECT_LT(bottom, l.car.y + 4.3f - 1.0f);
        EXPECT_LT(l.killY, bottom - 2.0f);
    }
}

}  // namespace
