#include <gtest/gtest.h>

#include "platform/render/ui_batch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/focus/focus_ring.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

// Menus without a pointer: the focus moves by keys and pad among what the player can use, an
// open dialog keeps it, and the ring shows where it is.
class FocusTest : public UiTest {
protected:
    void Press(Key k) {
        Input::FeedKey(k, true);
        Step();
        Input::FeedKey(k, false);
        Step();
    }
    Button* Add(GameObject* parent, const std::string& name, Vec2 pos, int* clicks = nullptr) {
        Button* b = ui::CreateButton(parent, name, name, Color::RGB255(40, 120, 220), {200, 70});
        ui::Place(b->gameObject(), {0.5f, 0.5f}, pos, {200, 70});
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    std::string Focused() {
        GameObject* go = EventSystem::current()->currentSelectedGameObject();
        return go ? go->name : "";
    }
    GameObject* Ring() {
        auto* ui = Engine::Get().FindSystem<UiSystem>();
        std::vector<UiNode> nodes;
        ui->Collect(nodes);
        return ui_detail::FocusRingTarget(nodes);
    }
};

TEST_F(FocusTest, ADialogTakesTheFocusBlocksWhatIsUnderItAndGivesTheFocusBack) {
    int play = 0, no = 0;
    Button* playBtn = Add(canvas, "Play", {0, 100}, &play);
    Add(canvas, "Other", {0, -100});
    Image* dim = ui::CreateImage(canvas, "Quit", nullptr, {0, 0, 0, 0.6f});
    ui::Stretch(dim->gameObject());
    auto* modal = dim->gameObject()->AddComponent<ModalPanel>();
    Button* noBtn = Add(dim->gameObject(), "No", {-120, 0}, &no);
    Add(dim->gameObject(), "Yes", {120, 0});
    modal->firstSelected = noBtn;
    dim->gameObject()->SetActive(false);
    playBtn->Select();
    Step();

    dim->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Focused(), "No");
    // Enter presses the dialog's button, never PLAY behind it; arrows stay inside the dialog.
    Press(Key::Enter);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(play, 0);
    Press(Key::Up);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Yes");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Yes");
    // A tap on PLAY's place lands on the dialog.
    Tap(Center(playBtn->gameObject()));
    EXPECT_EQ(play, 0);
    // Closed: the focus is PLAY's again.
    dim->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Focused(), "Play");
    Press(Key::Space);
    EXPECT_EQ(play, 1);
}

TEST_F(FocusTest, TheFocusSkipsHiddenDisabledAndSeeThroughControlsAndTabFollowsTheScreensOrder) {
    Button* a = Add(canvas, "A", {-400, 0});
    Button* hidden = Add(canvas, "Hidden", {-200, 0});
    Button* off = Add(canvas, "Off", {0, 0});
    Button* faded = Add(canvas, "Faded", {200, 0});
    Button* b = Add(canvas, "B", {400, 0});
    hidden->gameObject()->SetActive(false);
    off->interactable = false;
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    a->Select();
    Step();
    Press(Key::Right);
    EXPECT_EQ(Focused(), "B");
    Press(Key::A);  // WASD move too
    EXPECT_EQ(Focused(), "A");
    // Tab goes by the screen's order, then round; Shift+Tab goes back.
    a->focusOrder = 2;
    b->focusOrder = 1;
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "B");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "A");
    Input::FeedKey(Key::LeftShift, true);
    Press(Key::Tab);
    Input::FeedKey(Key::LeftShift, false);
    EXPECT_EQ(Focused(), "B");
    // The focused control turning unusable: the ring goes, and the next press finds a usable one.
    b->interactable = false;
    Step();
    EXPECT_EQ(Ring(), nullptr);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "A");
    EXPECT_EQ(Ring(), a->gameObject());
}

TEST_F(FocusTest, TheRingShowsForKeysAndPadsNotAfterATap) {
    Button* a = Add(canvas, "A", {-200, 0});
    Add(canvas, "B", {200, 0});
    a->Select();
    Step();
    EXPECT_EQ(Ring(), a->gameObject());  // nothing touched yet: a desktop player sees the focus
    size_t withRing = UiBatch::Frame().vertices.size();
    Tap(Center(a->gameObject()));
    EXPECT_EQ(Ring(), nullptr);
    EXPECT_LT(UiBatch::Frame().vertices.size(), withRing);
    Input::FeedGamepadButton(GamepadButton::DPadRight, true);
    Step();
    Input::FeedGamepadButton(GamepadButton::DPadRight, false);
    Step();
    EXPECT_EQ(Focused(), "B");
    EXPECT_NE(Ring(), nullptr);
}

TEST_F(FocusTest, AHeldDirectionRunsDownALongListAndScrollsItIntoView) {
    ScrollRect* grid = ui::CreateScrollGrid(canvas, "Levels", {300, 300}, {240, 60}, {0, 10}, 1);
    std::vector<Button*> items;
    for (int i = 0; i < 20; ++i) {
        Button* b = ui::CreateButton(grid->content->gameObject(), std::to_string(i + 1), std::to_string(i + 1),
                                     Color::RGB255(40, 120, 220), {240, 60});
        items.push_back(b);
    }
    items[0]->Select();
    Step(2);
    // The stick held down: one step at once, then a repeat every few frames.
    Input::FeedGamepadAxis(GamepadAxis::LeftY, 1.0f);
    Step(60);
    Input::FeedGamepadAxis(GamepadAxis::LeftY, 0.0f);
    Step();
    int at = std::stoi(Focused());
    EXPECT_GE(at, 5);
    EXPECT_LE(at, 8);
    // The focused item shows whole inside the list's view.
    auto* view = grid->viewport.get();
    Step();
    Vec2 c = Center(items[static_cast<size_t>(at - 1)]->gameObject());
    Vec2 top = view->LocalToScreen().Apply({0, view->rect().y + view->rect().height});
    Vec2 bottom = view->LocalToScreen().Apply({0, view->rect().y});
    EXPECT_GT(c.y, top.y);
    EXPECT_LT(c.y, bottom.y);
}

}  // namespace
