/*
 * Each test builds a small canvas in code, starts one effect and moves simulated time on with
 * Step(frames, seconds per frame), checking text, alpha and active state between the phases. The
 * frame counts are picked to land clearly inside a phase, so changing a duration means recounting
 * them. Several tests set the time scale to 0 to prove that an effect runs in real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/delayed_counter.h"
#include "core/helper.h"
#include "core/screen_fader.h"
#include "platform/render/texture.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class UiUtilitiesTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Input::SetScreenSize({1280, 720});
    }
    // The fader sits on the image's own object, a child of the canvas, which is why the tests
    // reach the canvas through parentObject(). The image is assigned before any frame runs, and
    // callers step at least one frame before they use the fader.
    ScreenFader* MakeFader(const std::string& canvasName, Image** imageOut = nullptr) {
        GameObject* canvas = ui::CreateCanvas(canvasName, 100);
        Image* img = ui::CreateImage(canvas, "FadeImage", Sprites::White(), Color(0.1f, 0.2f, 0.3f, 1), {1280, 720});
        auto* f = img->gameObject()->AddComponent<ScreenFader>();
        f->_image = img;
        if (imageOut) *imageOut = img;
        return f;
    }
};

TEST_F(UiUtilitiesTest, TheFirstFaderWinsAndSurvivesSceneLoads) {
    Image* img = nullptr;
    auto* first = MakeFader("FaderCanvas", &img);
    Step(1);
    EXPECT_EQ(ScreenFader::Instance(), first);
    EXPECT_FALSE(img->enabled());  // nothing covered until asked
    EXPECT_TRUE(first->gameObject()->parentObject()->keptAcrossLoads());
    // Ref turns false once its object is destroyed. The raw pointer to the second fader stays in
    // its own scope because it dangles after the next steps.
    Ref<GameObject> secondCanvas;
    {
        auto* second = MakeFader("LaterFaderCanvas");
        secondCanvas = second->gameObject()->parentObject();
    }
    Step(2);
    EXPECT_FALSE(secondCanvas);  // removed with its canvas
    EXPECT_EQ(ScreenFader::Instance(), first);
    // The first one keeps working, in real time even with the game paused.
    Time::SetTimeScale(0);
    int ends = 0;
    first->FadeOut(1.0f, [&] { ++ends; }, true);
    EXPECT_TRUE(img->enabled());
    // 30 frames are 0.5 s of a 1 s fade, so alpha must be somewhere in the middle; the wide bounds
    // leave room for easing. The 40 frames further down bring it to about 1.17 s, past the end.
    Step(30, 1.0 / 60.0);
    EXPECT_GT(img->color.a, 0.2f);
    EXPECT_LT(img->color.a, 0.8f);
    EXPECT_FLOAT_EQ(img->color.r, 0.1f);  // only alpha is faded
    Step(40, 1.0 / 60.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    EXPECT_FALSE(img->enabled());
}

TEST_F(UiUtilitiesTest, FadeInOutCallsTheDarkMomentThenReveals) {
    Image* img = nullptr;
    auto* fader = MakeFader("FaderCanvas", &img);
    Step(1);
    int dark = 0, ends = 0;
    float alphaAtDark = -1;
    // The checks fit a 0.5 s fade split into halves around the 0.3 s wait: covered at 0.25 s, the
    // dark callback at 0.55 s, clear again at 0.8 s. Alpha is recorded inside the callback because
    // the reveal has begun by the time the test looks, and the initial -1 cannot pass for a
    // recorded value.
    fader->FadeInOut(0.5f, 0.3f, [&] { ++dark; alphaAtDark = img->color.a; }, [&] { ++ends; });
    Step(30, 0.01);  // 0.3 s: covered, waiting
    EXPECT_EQ(dark, 0);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    Step(30, 0.01);  // 0.6 s: past 0.3 + 0.25
    EXPECT_EQ(dark, 1);
    EXPECT_FLOAT_EQ(alphaAtDark, 1.0f);
    EXPECT_EQ(ends, 0);
    Step(40, 0.01);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(img->enabled());
}

TEST_F(UiUtilitiesTest, DelayedCounterCountsInAboutFiftySteps) {
    struct Case {
        int start, end;
        std::vector<int> expected;
    };
    // The step is a fiftieth of the distance but at least 1: 0 to 1000 goes by 20, and 0 to 10
    // goes by 1. The end value stands twice because one more frame passes between reaching it and
    // the end of the counting. Counting down is not animated: 50 to 7 shows 7 at once.
    std::vector<int> byOne, byTwenty;
    for (int i = 0; i <= 10; ++i) byOne.push_back(i);
    byOne.push_back(10);
    for (int i = 0; i <= 1000; i += 20) byTwenty.push_back(i);
    byTwenty.push_back(1000);
    const std::vector<Case> cases = {{0, 10, byOne}, {0, 1000, byTwenty}, {50, 7, {7}}};
    for (const auto& c : cases) {
        GameObject* canvas = ui::CreateCanvas("Hud");
        Text* label = ui::CreateText(canvas, "Coins", "", 30);
        auto* counter = label->gameObject()->AddComponent<DelayedCounter>();
        std::vector<bool> sound;
        counter->audioSfx = [&sound](bool on) { sound.push_back(on); };
        counter->countingDelay = 0.125f;  // exact in binary: one step a frame below
        Step(1);
        Time::SetTimeScale(0);  // real time
        counter->StartCounting(c.start, c.end);
        // One step a frame: the frames are as long as the counting delay.
        std::vector<int> values{std::stoi(label->text)};
        // The start value is read before any step, since StartCounting writes it immediately. The
        // longest case needs 52 values, so the limit of 200 only stops a counter that never
        // finishes.
        for (int f = 0; f < 200 && counter->isCounting(); ++f) {
            Step(1, 0.125);
            values.push_back(std::stoi(label->text));
        }
        EXPECT_EQ(values, c.expected) << c.start << ".." << c.end;
        // The sound goes on once and off once, also when there is nothing to count, so a looping
        // sound cannot be left running.
        EXPECT_EQ(sound, (std::vector<bool>{true, false}));
        Time::SetTimeScale(1);
        GameObject::Destroy(canvas);
        // Gives the destroyed canvas a frame to go before the next case makes another one named
        // "Hud".
        Step(1);
    }
}

TEST_F(UiUtilitiesTest, DelayedCounterBlinksThroughItsAnimation) {
    GameObject* canvas = ui::CreateCanvas("Hud");
    Text* label = ui::CreateText(canvas, "Coins", "", 30);
    auto* blink = label->gameObject()->AddComponent<TweenAnimation>();
    blink->animationType = TweenAnimation::Kind::PunchScale;
    blink->endValueV3 = {0.3f, 0.3f, 0};
    blink->duration = 0.2f;
    // With autoPlay off, a playing tween can only have been started by the counter.
    blink->autoPlay = false;
    auto* counter = label->gameObject()->AddComponent<DelayedCounter>();
    Step(1);
    counter->StartCounting(0, 3);
    ASSERT_TRUE(blink->tween());
    EXPECT_TRUE(blink->IsPlaying());
    EXPECT_EQ(label->text, "0");
    Step(30, 0.1);
    EXPECT_EQ(label->text, "3");
    EXPECT_FALSE(counter->isCounting());
}

TEST_F(UiUtilitiesTest, ShowMessageFadesInStaysAndGoes) {
    GameObject* canvas = ui::CreateCanvas("Screen");
    Text* line = ui::CreateText(canvas, "InfoText", "", 28);
    line->gameObject()->SetActive(false);
    Time::SetTimeScale(0);  // shown on paused screens too
    Helper::ShowMessage(line, "You don't have enough coins yet!", Helper::MessageColor(), 2.0f);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_EQ(line->text, "You don't have enough coins yet!");
    // Alpha is still 0 at this moment, so it is set to 1 for the comparison and checked on its own
    // in the next line.
    EXPECT_EQ(line->color.WithAlpha(1), Color::RGB255(255, 235, 4));
    EXPECT_FLOAT_EQ(line->color.a, 0.0f);
    Step(20, 0.02);  // 0.4 s
    EXPECT_FLOAT_EQ(line->color.a, 1.0f);
    Step(90, 0.02);  // 2.2 s: still there
    EXPECT_FLOAT_EQ(line->color.a, 1.0f);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    Step(30, 0.02);  // 2.8 s: faded and hidden
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(line->color.a, 0.0f);
}

TEST_F(UiUtilitiesTest, ShowInAppSuccessShowsThePanelForItsTime) {
    GameObject* canvas = ui::CreateCanvas("Offers");
    Image* panel = ui::CreatePanel(canvas, "SuccessPanel", Color::Green(), {400, 200});
    panel->color.a = 0;
    panel->gameObject()->SetActive(false);
    Helper::ShowInAppSuccess(panel, 1.0f);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Step(20, 0.02);
    EXPECT_FLOAT_EQ(panel->color.a, 1.0f);
    // 80 frames in all are 1.6 s, enough for the 1 s display and the fades around it.
    Step(60, 0.02);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(UiUtilitiesTest, CountdownShowsOnALabel) {
    GameObject* canvas = ui::CreateCanvas("Daily");
    Text* label = ui::CreateText(canvas, "TimeDue", "", 28);
    int ends = 0;
    // The 2 counts minutes, and the label is filled at once, without waiting for a frame. The
    // parts are not padded with zeros, hence 0:1:59.
    Helper::StartRealtimeCountdown(label, DateTime::Now(), 2, "Next in {0}", label, [&ends] { ++ends; });
    EXPECT_EQ(label->text, "Next in 0:1:59");
    // 125 s overrun the 120 s of the countdown, which shows that the callback runs once and the
    // label stops at zero instead of going negative.
    Step(125, 1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(label->text, "Next in 0:0:0");
}

TEST_F(UiUtilitiesTest, TextureFromSpriteCopiesOnlyANarrowerRectangle) {
    auto tex = Texture::Create(8, 4, Color::White());
    tex->SetPixel(5, 1, Color::Red());
    auto whole = Sprite::FromTexture(tex);
    EXPECT_EQ(Helper::TextureFromSprite(whole), tex);  // as wide as its texture: the texture itself
    const float noBorder[4] = {0, 0, 0, 0};
    // The rectangle starts at x 4, y 0 and is 3 by 2, so the red pixel at (5, 1) of the texture
    // lands at (1, 1) of the copy.
    auto part = Sprite::FromTexture(tex, UiRect{4, 0, 3, 2}, noBorder);
    auto copy = Helper::TextureFromSprite(part);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, tex);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->GetPixel(1, 1), Color::Red());
    EXPECT_EQ(copy->GetPixel(0, 0), Color::White());
    EXPECT_EQ(Helper::TextureFromSprite(nullptr), nullptr);
}

}  // namespace
