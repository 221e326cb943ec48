/*
 * Runs the loading screen inside a test scene and checks what the player would see: the bar and
 * percentage, the typed tip and the change of scene. The cases that need a panel build it on a new
 * canvas, then either start a load with LoadScene or feed ShowProgress by hand. Stepped frames
 * carry the waiting, loading and typing forward between the checks.
 */
#include <gtest/gtest.h>

#include "content/ui/loading_screen_panel.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "stunt/loading_screen.h"
#include "test_support.h"

namespace orin {
namespace {

class LoadingScreenTest : public testing::SceneTest {};

TEST_F(LoadingScreenTest, LoadsTheNextSceneWhileTheBarFollowsTheLoad) {
    // A destination whose building takes several frames, so the bar has something to follow.
    SceneManager::Register("LoadingTarget", [] { GameObject::Create("TargetMarker"); },
                           {[] {}, [] {}, [] {}, [] {}, [] {}, [] {}});
    GameObject* canvas = ui::CreateCanvas();
    LoadingScreen* ls = BuildLoadingScreen(canvas);
    ls->tips = {"Jump far."};
    ASSERT_FALSE(ls->gameObject()->activeSelf());

    ls->LoadScene("LoadingTarget");
    EXPECT_TRUE(ls->gameObject()->activeSelf());
    EXPECT_EQ(ls->pecentageText->text, "0%");
    // The load waits 0.2 s of real time before it starts.
    Step(6);
    EXPECT_FALSE(ls->async);
    std::vector<float> fills;
    Ref<LoadingScreen> cover(ls);  // goes with the old scene
    ASSERT_TRUE(StepUntil([&] {
        // The Ref turns false once the old scene has taken the screen with it, so it is tested
        // before each use; the raw ls would dangle by then.
        if (cover && cover->async) fills.push_back(cover->FillBar->fillAmount);
        return GameObject::Find("TargetMarker") != nullptr;
    }, 120));
    // An empty or one-value list counts as sorted, so the order check needs several samples, and
    // front() and back() need a vector that isn't empty.
    ASSERT_GE(fills.size(), 3u);
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_GT(fills.back(), fills.front());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "LoadingTarget");
}

TEST_F(LoadingScreenTest, TypesOneTipAndShowsWholePercent) {
    GameObject* canvas = ui::CreateCanvas();
    LoadingScreen* ls = BuildLoadingScreen(canvas);
    ls->tips = {"<color=red>Hold</color> nitro."};
    // The percentage is cut, not rounded: 57.9 shows as 57%, while the bar keeps the exact
    // fraction.
    ls->ShowProgress(0.579f);
    EXPECT_EQ(ls->pecentageText->text, "57%");
    EXPECT_NEAR(ls->FillBar->fillAmount, 0.579f, 1e-6f);
    Step(200);  // well past the 3 s of typing
    EXPECT_EQ(ls->tipTextOnLoading->text, "Tip: <color=red>Hold</color> nitro.");
    // Emptied by hand, so that any second typing would show up as text.
    ls->tipTextOnLoading->text = "";
    ls->ShowProgress(1.5f);  // a second progress call does not type again, and the fill is capped
    Step(200);
    EXPECT_EQ(ls->tipTextOnLoading->text, "");
    EXPECT_EQ(ls->pecentageText->text, "100%");
}

TEST_F(LoadingScreenTest, ShippedTipsSkipCommentsAndBlankLines) {
    auto tips = LoadingScreen::ShippedTips();
    ASSERT_GE(tips.size(), 10u);
    for (auto& t : tips) {
        EXPECT_FALSE(t.empty());
        EXPECT_NE(t[0], '#');
    }
    // No tips give an empty text without the prefix; a list of one makes the pick certain.
    EXPECT_EQ(LoadingScreen::PickTip({}), "");
    EXPECT_EQ(LoadingScreen::PickTip({"A"}), "Tip: A");
}

TEST_F(LoadingScreenTest, UnknownSceneLeavesTheCurrentSceneRunning) {
    GameObject::Create("Stays");
    GameObject* canvas = ui::CreateCanvas();
    LoadingScreen* ls = BuildLoadingScreen(canvas);
    ls->LoadScene("NoSuchScene");
    Step(30);
    EXPECT_NE(GameObject::Find("Stays"), nullptr);
    EXPECT_FALSE(ls->isLoading());
}

}  // namespace
}  // namespace orin
