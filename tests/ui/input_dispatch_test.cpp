#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

class DispatchTest : public UiTest {
protected:
    Button* Make(GameObject* parent, const std::string& name, Vec2 pos, int* counter) {
        Button* b = ui::CreateButton(parent, name, name, ui::DefaultTheme().primary, {200, 80});
        ui::Place(b->gameObject(), {0.5f, 0.5f}, pos, {200, 80});
        b->onClick.AddListener([counter] { ++*counter; });
        return b;
    }
};

TEST_F(DispatchTest, AClickReachesTheTopMostControlOnly) {
    int below = 0, above = 0;
    Make(canvas, "Lower", {0, 0}, &below);
    Button* upper = Make(canvas, "Upper", {60, 0}, &above);  // drawn later: on top where they overlap
    Vec2 overlap{640 + 20, 360};
    Tap(overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({640 - 80, 360});  // the part of the lower one nothing covers
    EXPECT_EQ(below, 1);

    upper->interactable = false;  // still there: it takes the tap and ignores it
    Tap(overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);

    auto* group = upper->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;  // now it lets the pointer through
    Tap(overlap);
    EXPECT_EQ(below, 2);
    group->blocksRaycasts = true;
    upper->interactable = true;
    upper->gameObject()->SetActive(false);  // inactive objects are not there at all
    Tap(overlap);
    EXPECT_EQ(below, 3);
    upper->gameObject()->SetActive(true);

    // A canvas with a higher sorting order is on top whatever the creation order.
    GameObject* popup = ui::CreateCanvas("Popup", 10);
    Image* blocker = ui::CreateImage(popup, "Blocker", nullptr, {0, 0, 0, 0}, {1280, 720});  // clear, still blocks
    ui::Stretch(blocker->gameObject());
    Tap(overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 3);
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    Tap(overlap);
    EXPECT_EQ(above, 2);
    // Labels do not take the pointer: the tap on a button's text presses the button.
    Text* label = upper->transform().Find("Text")->gameObject()->GetComponent<Text>();
    EXPECT_FALSE(label->raycastTarget);
}

TEST_F(DispatchTest, NothingIsPressedWhileTheDispatcherIsOff) {
    int clicks = 0;
    Button* b = Make(canvas, "Play", {0, 0}, &clicks);
    EventSystem* es = EventSystem::current();
    ASSERT_NE(es, nullptr);
    es->SetEnabled(false);
    Tap(Center(b->gameObject()));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui::PressByPath("Canvas/Play"));
    EXPECT_NE(ui::WhyNotPressable("Canvas/Play").find("dispatcher"), std::string::npos);

    // An overlay standing in for an outside service still answers (an ad's close button).
    GameObject* ad = ui::CreateCanvas("Ad", 100);
    ad->GetComponent<Canvas>()->alwaysInteractive = true;
    int closes = 0;
    Make(ad, "Close", {500, 300}, &closes);
    Tap(Center(ad->transform().Find("Close")->gameObject()));
    EXPECT_EQ(closes, 1);

    es->SetEnabled(true);
    Tap(Center(b->gameObject()));
    EXPECT_EQ(clicks, 1);

    // Switched off in the middle of a press: the release clicks nothing.
    ui::TouchDown(Center(b->gameObject()));
    Step();
    EXPECT_TRUE(b->IsHeld());
    es->SetEnabled(false);
    EXPECT_FALSE(b->IsHeld());
    Step();
    es->SetEnabled(true);
    ui::TouchUp(Center(b->gameObject()));
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DispatchTest, AClickNeedsTheReleaseOverTheSameControl) {
    int a = 0, b = 0;
    Button* ba = Make(canvas, "A", {-300, 0}, &a);
    Button* bb = Make(canvas, "B", {300, 0}, &b);
    Drag(Center(ba->gameObject()), Center(bb->gameObject()));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Sliding off and back on before letting go still counts.
    ui::TouchDown(Center(ba->gameObject()));
    Step();
    ui::TouchMove({100, 100});
    Step();
    ui::TouchMove(Center(ba->gameObject()));
    Step();
    ui::TouchUp(Center(ba->gameObject()));
    Step();
    EXPECT_EQ(a, 1);
    // The mouse is finger 0.
    Input::FeedMouseButton(0, true, Center(bb->gameObject()));
    Step();
    Input::FeedMouseButton(0, false, Center(bb->gameObject()));
    Step();
    EXPECT_EQ(b, 1);
}

TEST_F(DispatchTest, DraggingAScrollGridScrollsItAndCancelsTheButtonClick) {
    ScrollRect* scroll = ui::CreateScrollGrid(canvas, "Levels", {400, 300}, {100, 100}, {20, 20}, 3);
    ui::Place(scroll->gameObject(), {0.5f, 0.5f}, {0, 0}, {400, 300});
    GameObject* content = scroll->content->gameObject();
    int clicks[30] = {};
    for (int i = 0; i < 30; ++i) {
        Button* b = ui::CreateButton(content, std::to_string(i + 1), std::to_string(i + 1), ui::DefaultTheme().secondary);
        b->onClick.AddListener([&clicks, i] { ++clicks[i]; });
    }
    Step();
    GameObject* first = content->transform().Find("1")->gameObject();
    GameObject* tenth = content->transform().Find("10")->gameObject();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);  // at the top
    // The tenth button is below the view: a tap there does not reach it.
    Vec2 tenthAt = Center(tenth);
    EXPECT_GT(tenthAt.y, 360 + 150);
    Tap(tenthAt);
    EXPECT_EQ(clicks[9], 0);
    EXPECT_FALSE(ui::PressByPath("Canvas/Levels/Viewport/Content/10"));

    float before = Center(first).y;
    Drag(Center(first), Center(first) + Vec2{0, -200}, 10);
    EXPECT_EQ(clicks[0], 0);  // the press became a scroll
    float released = Center(first).y;
    EXPECT_NEAR(released, before - 200, 30);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    Step(10);
    EXPECT_LT(Center(first).y, released - 20);  // a flick keeps gliding after the finger lifts
    Step(240);
    float settled = Center(first).y;
    Step(10);
    EXPECT_EQ(Center(first).y, settled);  // and comes to rest

    // Scrolled part way, the tenth button is in view and a tap presses it.
    scroll->SetVerticalNormalizedPosition(0.7f);
    Step();
    ASSERT_LT(Center(tenth).y, 360 + 150);
    ASSERT_GT(Center(tenth).y, 360 - 150);
    Tap(Center(tenth));
    EXPECT_EQ(clicks[9], 1);

    // Dragged past the end it springs back; the wheel scrolls too.
    Vec2 view = Center(scroll->gameObject());
    scroll->SetVerticalNormalizedPosition(1.0f);
    Drag(view, view + Vec2{0, 300}, 6);
    EXPECT_GT(Center(first).y, before + 20);  // pulled beyond the top for now
    Step(180);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 0.01f);
    Input::FeedMouseMove(view);
    Input::FeedScroll(-3);  // towards the player: further down the list
    Step();
    EXPECT_LT(scroll->verticalNormalizedPosition(), 0.9f);
    scroll->SetVerticalNormalizedPosition(0);
    Step();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-3f);
    EXPECT_TRUE(ui::PressByPath("Canvas/Levels/Viewport/Content/30"));  // the last row is in view now
    EXPECT_EQ(clicks[29], 1);
    EXPECT_FALSE(ui::PressByPath("Canvas/Levels/Viewport/Content/1"));
}

TEST_F(DispatchTest, ArrowsMoveTheSelectionAndEnterPressesIt) {
    int a = 0, b = 0, c = 0;
    Make(canvas, "A", {-250, 100}, &a);
    Make(canvas, "B", {250, 100}, &b);
    Make(canvas, "C", {-250, -100}, &c);
    EventSystem* es = EventSystem::current();
    auto key = [&](Key k) {
        Input::FeedKey(k, true);
        Step();
        Input::FeedKey(k, false);
        Step();
    };
    key(Key::Down);  // nothing selected: the upper-left control
    ASSERT_NE(es->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(es->currentSelectedGameObject()->name, "A");
    key(Key::Right);
    EXPECT_EQ(es->currentSelectedGameObject()->name, "B");
    key(Key::Enter);
    EXPECT_EQ(b, 1);
    key(Key::Left);
    key(Key::Down);
    EXPECT_EQ(es->currentSelectedGameObject()->name, "C");
    Input::FeedGamepadButton(GamepadButton::A, true);
    Step();
    Input::FeedGamepadButton(GamepadButton::A, false);
    Step();
    EXPECT_EQ(c, 1);
    key(Key::Escape);  // the back key is the screens' business
    EXPECT_EQ(a + b + c, 2);
    es->keyboardNavigation = false;
    key(Key::Up);
    EXPECT_EQ(es->currentSelectedGameObject()->name, "C");
}

TEST_F(DispatchTest, PressByPathActsLikeAPlayersTap) {
    int clicks = 0;
    GameObject* menu = ui::CreateObject(canvas, "MainMenu", {1280, 720});
    Button* play = Make(menu, "PlayButton", {0, 0}, &clicks);
    EXPECT_TRUE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    EXPECT_TRUE(ui::PressByPath("Canvas/MainMenu/PlayButton/Text"));  // a label presses its button
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ui::PressByPath("Canvas/MainMenu/Nope"));
    play->interactable = false;
    EXPECT_FALSE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    play->interactable = true;
    menu->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    menu->GetComponent<CanvasGroup>()->interactable = true;
    Image* cover = ui::CreateImage(canvas, "Cover", nullptr, {0, 0, 0, 0.5f}, {1280, 720});
    EXPECT_FALSE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    EXPECT_NE(ui::WhyNotPressable("Canvas/MainMenu/PlayButton").find("Cover"), std::string::npos);
    cover->gameObject()->SetActive(false);
    menu->SetActive(false);
    EXPECT_FALSE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    menu->SetActive(true);
    EXPECT_TRUE(ui::PressByPath("Canvas/MainMenu/PlayButton"));
    EXPECT_EQ(clicks, 3);
}

TEST_F(DispatchTest, AListenerMayDestroyItsButtonOrSwitchTheDispatcherOff) {
    int clicks = 0;
    Button* b = Make(canvas, "Once", {0, 0}, &clicks);
    b->onClick.AddListener([b] { GameObject::Destroy(b->gameObject()); });
    Button* ad = Make(canvas, "ShowAd", {0, 200}, &clicks);
    ad->onClick.AddListener([] { EventSystem::current()->SetEnabled(false); });
    Tap(Center(b->gameObject()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui::FindByPath("Canvas/Once"), nullptr);
    Tap(Center(ad->gameObject()));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(Center(ad->gameObject()));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
