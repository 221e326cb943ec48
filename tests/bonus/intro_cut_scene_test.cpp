// The intro cut scene on the first launch: between the consent and the splash, skippable after
// 4 s, played once.
#include <gtest/gtest.h>

#include "../frontend/frontend_fixture.h"
#include "app/runner.h"
#include "platform/engine/engine.h"

namespace orin::testing {

class IntroCutSceneTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        IntroDue();
    }
    bool SkipShown() {
        GameObject* b = ui::FindByPath("Canvas/Screen/SkipBtn");
        return b && b->activeInHierarchy();
    }
};

TEST_F(IntroCutSceneTest, FirstLaunchPlaysItOnceAndSkipGoesOnToTheSplash) {
    Open(app::kStartScene);
    ASSERT_TRUE(Press("Canvas/ConsentDialog/Panel/YesButton"));
    ASSERT_TRUE(WaitForScene("IntroCutScene", 5));
    EXPECT_EQ(Prefs::GetInt("CutScene"), 1);
    Seconds(3.5);
    EXPECT_FALSE(SkipShown());
    Seconds(0.7);
    ASSERT_TRUE(SkipShown());
    ASSERT_TRUE(Press("Canvas/Screen/SkipBtn"));
    EXPECT_TRUE(WaitForScene("SplashScreen", 2));

    // The next launch goes straight on.
    Open(app::kStartScene);
    EXPECT_TRUE(WaitForScene("SplashScreen", 5));
}

TEST_F(IntroCutSceneTest, PlayedToItsEndItGoesOnToTheSplashAtNormalSpeed) {
    Open("IntroCutScene");
    ASSERT_TRUE(WaitForScene("SplashScreen", 20));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Prefs::GetInt("CutScene"), 1);
}

}  // namespace orin::testing
