/*
 * Checks how raw input becomes action values and how control bindings are changed, stored and
 * restored. A test feeds a key, pad control, touch or on-screen button into Input, steps one
 * frame, then reads the result through InputActions, CarInput or Input itself. Fed state stays
 * until the opposite is fed, so a test releases a control before it checks the next one for the
 * same action. Bindings are kept in Prefs under "InputBindings", and a test that changes the
 * stored text must call InputActions::Reload before the new bindings show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/input_actions.h"
#include "platform/engine/prefs.h"
#include "platform/vehicle/car_input.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

class InputActionsTest : public SceneTest {
protected:
    // Holds a control for one frame and reports what the actions read.
    void Frame() { Step(1); }
};

TEST_F(InputActionsTest, DefaultControlsDriveEveryActionFromKeysPadAndScreen) {
    struct Case {
        const char* name;
        Action action;
        std::function<void(bool)> hold;
        // The expected reading while held: 1 for a key or button, the amount of travel for an
        // axis. Steering left reads the negative half of LeftX as a positive amount, so -0.7 gives
        // 0.7, while -0.1 lies in the rest zone and gives 0.
        float value;
    } cases[] = {
        {"W", Action::Throttle, [](bool d) { Input::FeedKey(Key::W, d); }, 1},
        {"right trigger half way", Action::Throttle, [](bool d) { Input::FeedGamepadAxis(GamepadAxis::RightTrigger, d ? 0.5f : 0); }, 0.5f},
        {"left trigger", Action::Brake, [](bool d) { Input::FeedGamepadAxis(GamepadAxis::LeftTrigger, d ? 1.0f : 0); }, 1},
        {"stick left", Action::SteerLeft, [](bool d) { Input::FeedGamepadAxis(GamepadAxis::LeftX, d ? -0.7f : 0); }, 0.7f},
        {"stick resting drift", Action::SteerLeft, [](bool d) { Input::FeedGamepadAxis(GamepadAxis::LeftX, d ? -0.1f : 0); }, 0},
        {"Space", Action::Handbrake, [](bool d) { Input::FeedKey(Key::Space, d); }, 1},
        {"pad X", Action::Handbrake, [](bool d) { Input::FeedGamepadButton(GamepadButton::X, d); }, 1},
        {"on-screen NOS", Action::Nitro, [](bool d) { Input::SetVirtualButton("NOS", d); }, 1},
        {"Left Shift", Action::Nitro, [](bool d) { Input::FeedKey(Key::LeftShift, d); }, 1},
        {"C", Action::Camera, [](bool d) { Input::FeedKey(Key::C, d); }, 1},
        {"pad Back", Action::Reset, [](bool d) { Input::FeedGamepadButton(GamepadButton::Back, d); }, 1},
        {"pad Start", Action::Pause, [](bool d) { Input::FeedGamepadButton(GamepadButton::Start, d); }, 1},
        {"E", Action::GetIn, [](bool d) { Input::FeedKey(Key::E, d); }, 1},
        {"D for the lanes", Action::LaneRight, [](bool d) { Input::FeedKey(Key::D, d); }, 1},
    };
    for (const Case& c : cases) {
        c.hold(true);
        Frame();
        EXPECT_FLOAT_EQ(InputActions::Value(c.action), c.value) << c.name;
        // Pressed follows from the analogue value crossing a threshold, so a trigger at 0.5 counts
        // as a press and the drifting stick at 0 does not.
        EXPECT_EQ(InputActions::Pressed(c.action), c.value > 0.35f) << c.name;
        // Several cases drive the same action, such as W and the right trigger, so a control left
        // down here would spoil the next reading.
        c.hold(false);
        Frame();
        EXPECT_EQ(InputActions::Value(c.action), 0.0f) << c.name;
        // Released reports the change on the frame after letting go. The drifting stick was not a
        // press, so it must not give a release either.
        EXPECT_EQ(InputActions::Released(c.action), c.value > 0.35f) << c.name;
    }
}

TEST_F(InputActionsTest, ARemappedKeyIsStoredAndDrivesTheCarAfterARestart) {
    // Slot 0 holds Up by default and slot 1 holds W. Replacing slot 0 leaves W in place.
    ASSERT_EQ(InputActions::BindKey(Action::Throttle, 0, Key::I), BindResult::Bound);
    ASSERT_EQ(InputActions::BindPad(Action::Nitro, PadControl::LeftShoulder), BindResult::Bound);
    ASSERT_TRUE(Prefs::Save());
    // A new launch: the preferences file is read again.
    Prefs::Reload();
    // The bindings are rebuilt from the preferences just read. Without this the checks below could
    // pass on bindings still in memory and would prove nothing about storage.
    InputActions::Reload();
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[0], Key::I);
    EXPECT_EQ(InputActions::Binding(Action::Nitro).pad, PadControl::LeftShoulder);
    Input::FeedKey(Key::I, true);
    Frame();
    // Read through CarInput to cover the whole path from key to car, not just the binding table.
    EXPECT_EQ(CarInput::Read().throttle, 1.0f);
    Input::FeedKey(Key::I, false);
    Input::FeedKey(Key::Up, true);  // the old key no longer accelerates
    Frame();
    EXPECT_EQ(CarInput::Read().throttle, 0.0f);
    Input::FeedKey(Key::Up, false);
    Input::FeedGamepadButton(GamepadButton::LeftShoulder, true);
    Frame();
    EXPECT_TRUE(CarInput::NitroHeld());

    InputActions::ResetToDefaults();
    EXPECT_TRUE(InputActions::IsDefault());
    // A reset removes the stored entry instead of writing the defaults out.
    EXPECT_FALSE(Prefs::HasKey("InputBindings"));
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[0], Key::Up);
}

TEST_F(InputActionsTest, ConflictsWithinAModeAreRefusedAndReservedKeysKept) {
    // Count is not an action that a conflict can name, so a changed value shows that BindKey
    // filled in the clashing action.
    Action other = Action::Count;
    // S brakes while driving: not also the throttle.
    EXPECT_EQ(InputActions::BindKey(Action::Throttle, 1, Key::S, &other), BindResult::Conflict);
    EXPECT_EQ(other, Action::Brake);
    // A refused bind leaves the slot as it was.
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[1], Key::W);
    // The pad's A is nitro while driving; the draw-line pen may share it (never used together).
    EXPECT_EQ(InputActions::BindPad(Action::Handbrake, PadControl::A, &other), BindResult::Conflict);
    EXPECT_EQ(other, Action::Nitro);
    EXPECT_EQ(InputActions::BindPad(Action::Draw, PadControl::B), BindResult::Bound);
    // The lane changes live in their own mode: the arrows steer elsewhere.
    EXPECT_EQ(InputActions::BindKey(Action::LaneLeft, 1, Key::Q), BindResult::Bound);
    EXPECT_EQ(InputActions::BindKey(Action::LaneLeft, 1, Key::A), BindResult::Bound);
    for (Key k : {Key::Escape, Key::Enter, Key::Tab, Key::F11})
        EXPECT_EQ(InputActions::BindKey(Action::Reset, 0, k), BindResult::Reserved) << InputActions::KeyName(k);
    EXPECT_EQ(InputActions::BindPad(Action::Reset, PadControl::Guide), BindResult::Reserved);
    // The same key in both slots of one action is one binding.
    EXPECT_EQ(InputActions::BindKey(Action::Handbrake, 1, Key::Space), BindResult::Bound);
    // Space moves to slot 1 and slot 0 is emptied, so the action does not list one key twice.
    EXPECT_EQ(InputActions::Binding(Action::Handbrake).keys[0], Key::None);
}

TEST_F(InputActionsTest, BrokenOrClashingStoredControlsFallBackSafely) {
    // Not JSON at all.
    Prefs::SetString("InputBindings", "{not json");
    InputActions::Reload();
    // Unreadable text falls back to the whole default set.
    EXPECT_TRUE(InputActions::IsDefault());
    // Edited by hand: Brake given W, which the throttle keeps; unknown names ignored; a
    // reserved key refused.
    Prefs::SetString("InputBindings",
                     R"({"brake":{"keys":["W","K"],"pad":"Nowhere"},"reset":{"keys":["Escape","R"]},"fly":{}})");
    InputActions::Reload();
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[1], Key::W);
    // The clash costs Brake just the slot that asked for W. K in the other slot is still taken, so
    // one bad entry does not discard its neighbours.
    EXPECT_EQ(InputActions::Binding(Action::Brake).keys[0], Key::None);
    EXPECT_EQ(InputActions::Binding(Action::Brake).keys[1], Key::K);
    // Escape is refused, and R ends up in slot 0 alone although the stored list had it second.
    EXPECT_EQ(InputActions::Binding(Action::Reset).keys[0], Key::R);
    EXPECT_EQ(InputActions::Binding(Action::Reset).keys[1], Key::None);  // not R twice
}

TEST_F(InputActionsTest, TypingInATextFieldDrivesNothing) {
    Input::SetTextInputWanted(true);
    Input::FeedKey(Key::W, true);
    Frame();
    EXPECT_EQ(InputActions::Value(Action::Throttle), 0.0f);
    Input::SetTextInputWanted(false);
    Frame();
    // W has been down since before the text field closed. The held key counts again on the next
    // frame without a new press.
    EXPECT_EQ(InputActions::Value(Action::Throttle), 1.0f);
    Input::FeedKey(Key::W, false);
}

TEST_F(InputActionsTest, TheLastInputKindFollowsWhatThePlayerTouched) {
    EXPECT_EQ(Input::lastInputKind(), InputKind::None);
    Input::FeedTouch(1, TouchPhase::Began, {100, 100});
    Frame();
    EXPECT_EQ(Input::lastInputKind(), InputKind::Touch);
    // The touch has not ended, yet the keyboard takes over: the most recent input decides, not
    // what is still held.
    Input::FeedKey(Key::Up, true);
    Frame();
    EXPECT_EQ(Input::lastInputKind(), InputKind::Keyboard);
    Input::FeedGamepadAxis(GamepadAxis::LeftX, 0.1f);  // a resting stick does not count
    Frame();
    EXPECT_EQ(Input::lastInputKind(), InputKind::Keyboard);
    // Up is still down here, and a trigger pulled to 0.9 wins over it because it is newer.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.9f);
    Frame();
    EXPECT_EQ(Input::lastInputKind(), InputKind::Gamepad);
}

}  // namespace
