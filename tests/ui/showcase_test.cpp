/*
 * Loads the showcase scene by name and works its controls through their hierarchy paths, reading
 * one shared message label to see what each control did. The steps build on each other within a
 * single scene: every new action overwrites the label's text, so a text check has to follow its
 * own action directly.
 */
#include <gtest/gtest.h>

#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "test_support.h"

using namespace orin;

namespace {

class ShowcaseTest : public orin::testing::SceneTest {};

TEST_F(ShowcaseTest, EveryControlIsThereAndAnswers) {
    ASSERT_TRUE(SceneManager::Exists("UiShowcase"));
    SceneManager::LoadScene("UiShowcase");
    Step(5);
    const std::string content = "Canvas/LevelsPanel/LevelsScroller/Viewport/Content/";
    // The level buttons are named by plain numbers, "1" to "30", so the loop index doubles as the
    // path and as the failure message.
    for (int i = 1; i <= 30; ++i) ASSERT_NE(ui::FindByPath(content + std::to_string(i)), nullptr) << i;
    Text* msg = ui::FindByPath("Canvas/MessageText")->GetComponent<Text>();
    EXPECT_FALSE(msg->gameObject()->activeSelf());

    EXPECT_TRUE(ui::PressByPath(content + "5"));
    EXPECT_TRUE(msg->gameObject()->activeSelf());
    EXPECT_EQ(msg->text, "Level 5");
    Step(150);  // the notice fades out and hides itself
    EXPECT_FALSE(msg->gameObject()->activeSelf());
    EXPECT_FALSE(ui::PressByPath(content + "20"));  // locked

    EXPECT_FALSE(ui::PressByPath("Canvas/ControlsPanel/LockedButton"));
    EXPECT_TRUE(ui::PressByPath("Canvas/ControlsPanel/PlayButton"));
    EXPECT_EQ(msg->text, "Let's race!");
    EXPECT_TRUE(ui::SetSliderByPath("Canvas/ControlsPanel/VolumeSlider", 35));
    EXPECT_EQ(ui::FindByPath("Canvas/ControlsPanel/VolumeValue")->GetComponent<Text>()->text, "35%");
    EXPECT_TRUE(ui::TypeByPath("Canvas/ControlsPanel/NameField", "Ada"));
    EXPECT_EQ(msg->text, "Hello, Ada!");
    EXPECT_TRUE(ui::PressByPath("Canvas/ControlsPanel/Quality/LOW"));
    EXPECT_EQ(msg->text, "Quality: LOW");
    Step(2);
    // Read only after a Step, so the batch belongs to a frame drawn since the last control
    // changed.
    EXPECT_GT(UiBatch::Frame().vertices.size(), 1000u);
    // The breathing play button keeps running while the game is paused.
    Transform& play = ui::FindByPath("Canvas/ControlsPanel/PlayButton")->transform();
    Time::SetTimeScale(0);
    float s0 = play.localScale().x;
    Step(10);
    // Only a difference is checked, so the ten frames must not span a whole breathing cycle.
    EXPECT_NE(play.localScale().x, s0);
}

}  // namespace
