// First-drive hints: shown once the player can drive, one at a time, moving on when the control
// is used or after a while, hidden over the pause menu, never again once done or dismissed, and
// worded for the keys the player has bound or for touch.
#include <gtest/gtest.h>

#include "content/ui/control_hints_panel.h"
#include "hints/control_hints.h"
#include "platform/engine/game_object.h"
#include "platform/engine/prefs.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "test_support.h"

namespace orin {
namespace {

class ControlHintsTest : public testing::SceneTest {
protected:
    ControlHints* Build(bool* ready) {
        GameObject* canvas = ui::CreateCanvas("Canvas");
        return content::BuildControlHints(canvas, "stunt", [ready] { return *ready; });
    }
    static std::string Line(ControlHints* h) { return h->label->text; }
};

TEST_F(ControlHintsTest, HintsWaitForTheCarThenGoOneByOneAndNeverComeBack) {
    bool ready = false;
    ControlHints* h = Build(&ready);
    Step(30);
    EXPECT_FALSE(h->panel->activeSelf());  // the countdown is still on
    ready = true;
    Step(1);
    ASSERT_TRUE(h->panel->activeSelf());
    EXPECT_EQ(h->current(), 0);
    EXPECT_EQ(Line(h), "Accelerate: Up / W  (pad RT)");
    EXPECT_EQ(h->counter->text, "1/5");
    // Using the control moves on once the hint has been read.
    Input::FeedKey(Key::Up, true);
    Step(60);
    EXPECT_EQ(h->current(), 0);
    Step(40);
    EXPECT_EQ(h->current(), 1);
    Input::FeedKey(Key::Up, false);
    // Paused: hidden, and its time does not run.
    Time::SetTimeScale(0);
    Step(600);
    EXPECT_FALSE(h->panel->activeSelf());
    EXPECT_EQ(h->current(), 1);
    Time::SetTimeScale(1);
    Step(1);
    EXPECT_TRUE(h->panel->activeSelf());
    // Unused hints go after five seconds each.
    Step(60 * 5 * 4 + 30);
    EXPECT_FALSE(h->panel->activeSelf());
    EXPECT_TRUE(ControlHints::Done("stunt"));
    // The next level of the mode shows none.
    ControlHints* again = Build(&ready);
    Step(5);
    EXPECT_FALSE(again->panel->activeSelf());
    EXPECT_FALSE(again->showing());
}

TEST_F(ControlHintsTest, DismissingEndsThemForGood) {
    bool ready = true;
    ControlHints* h = Build(&ready);
    Step(2);
    ASSERT_TRUE(h->showing());
    h->Dismiss();
    Step(1);
    EXPECT_FALSE(h->panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt(ControlHints::PreferenceKey("stunt")), 1);
    EXPECT_FALSE(ControlHints::Done("racing"));  // each mode has its own
}

TEST_F(ControlHintsTest, TheWordsFollowTheBindingsAndTheWayThePlayerPlays) {
    ControlHint nitro{"Nitro", {Action::Nitro}, "tap NOS"};
    ASSERT_EQ(InputActions::BindKey(Action::Nitro, 0, Key::K), BindResult::Bound);
    EXPECT_EQ(ControlHints::LineFor(nitro, InputKind::Keyboard).rfind("Nitro: K", 0), 0u);
    EXPECT_EQ(ControlHints::LineFor(nitro, InputKind::Touch), "Nitro: tap NOS");
    std::string pad = ControlHints::LineFor(nitro, InputKind::Gamepad);
    EXPECT_EQ(pad, "Nitro: " + InputActions::PadName(InputActions::Binding(Action::Nitro).pad));
    ControlHint noControl{"The car drives off as soon as you let go", {}, "lift your finger"};
    EXPECT_EQ(ControlHints::LineFor(noControl, InputKind::Keyboard), "The car drives off as soon as you let go: lift your finger");
}

}  // namespace
}  // namespace orin
