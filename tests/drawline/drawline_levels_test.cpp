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

}  // namespace
