#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/steering_wheel_control.h"
#include "ui/ui_test_support.h"

using namespace orin;
using orin::testing::UiTest;

namespace {

class DrivingControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dc = DrivingControls::Create(canvas);
        dc->steerRate = 0;  // full lock at once: the tests read the axes frame by frame
        Step();
    }
    Vec2 At(const Ref<HoldButton>& b) { return Center(b->gameObject()); }
    DrivingControls* dc = nullptr;
};

TEST_F(DrivingControlsTest, TwoThumbsSteerAndAccelerateAtOnce) {
    ui::TouchDown(At(dc->rightButton), 3);
    ui::TouchDown(At(dc->accelPedal), 4);
    Step();
    Step();  // the controls read the held buttons in the frame after the press
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    ui::TouchDown(At(dc->nosButton), 5);
    Step();
    Step();
    EXPECT_TRUE(Input::GetButton("NOS"));
    EXPECT_FALSE(Input::GetButton("Handbrake"));
    // The steering thumb rolls over to the left arrow without lifting.
    ui::TouchMove(At(dc->leftButton), 3);
    Step();
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    ui::TouchUp(At(dc->leftButton), 3);
    ui::TouchUp(At(dc->accelPedal), 4);
    ui::TouchUp(At(dc->nosButton), 5);
    ui::TouchDown(At(dc->brakePedal), 6);
    ui::TouchDown(At(dc->handbrakeButton), 7);
    Step();
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_TRUE(Input::GetButton("Handbrake"));
    EXPECT_FALSE(Input::GetButton("NOS"));
    // Hiding the controls lets go of everything, so the car does not keep braking.
    dc->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Handbrake"));
}

TEST_F(DrivingControlsTest, LeftHandedMirrorsTheLayoutAndKeepsTheArrowsInOrder) {
    Vec2 left = At(dc->leftButton), right = At(dc->rightButton), pedal = At(dc->accelPedal);
    EXPECT_LT(left.x, 640);
    EXPECT_GT(pedal.x, 640);
    Prefs::SetInt("LEFT_HANDED", 1);
    dc->ApplyOrientation();
    Vec2 ml = At(dc->leftButton), mr = At(dc->rightButton), mp = At(dc->accelPedal);
    EXPECT_NEAR(mp.x, 1280 - pedal.x, 0.01f);
    EXPECT_NEAR(mp.y, pedal.y, 0.01f);
    EXPECT_GT(ml.x, 640);
    EXPECT_LT(ml.x, mr.x);  // left still left of right
    EXPECT_NEAR(mr.x, 1280 - left.x, 0.01f);
    dc->ApplyOrientation();  // applying again changes nothing
    EXPECT_NEAR(At(dc->accelPedal).x, mp.x, 0.01f);
    Prefs::SetInt("LEFT_HANDED", 0);
    dc->ApplyOrientation();
    EXPECT_NEAR(At(dc->leftButton).x, left.x, 0.01f);
    EXPECT_NEAR(At(dc->rightButton).x, right.x, 0.01f);
}

TEST_F(DrivingControlsTest, TheWheelTurnsWithTheFingerAndSpringsBack) {
    Prefs::SetInt("Controls", 1);
    dc->ApplyStoredSettings();
    EXPECT_EQ(dc->mode(), DrivingControls::Mode::SteeringWheel);
    EXPECT_FALSE(dc->leftButton->gameObject()->activeInHierarchy());
    Vec2 c = Center(dc->wheel->gameObject());
    float r = 100;
    ui::TouchDown(c + Vec2{0, -r}, 2);  // top of the wheel
    ui::TouchDown(At(dc->accelPedal), 3);
    Step();
    // Clockwise on screen a quarter turn, in small steps.
    for (int i = 1; i <= 9; ++i) {
        float a = -kPi / 2 + kPi / 2 * (i / 9.0f);
        ui::TouchMove(c + Vec2{std::cos(a) * r, std::sin(a) * r}, 2);
        Step();
    }
    Step();
    EXPECT_NEAR(dc->wheel->angle(), 90.0f, 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 90.0f / dc->wheel->maximumAngle, 0.01f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // The wheel image turned clockwise (negative Z in the UI).
    EXPECT_NEAR(mathf::DeltaAngle(dc->wheel->transform().localEulerAngles().z, -90.0f), 0, 1.0f);
    ui::TouchUp(c + Vec2{r, 0}, 2);
    Step(60);
    EXPECT_EQ(dc->wheel->angle(), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(DrivingControlsTest, TheyShowForTouchOnlyAndTheWheelTurnsWithAnySteering) {
    auto* group = dc->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // A desktop start: driving by keys, the controls hidden and taking no taps.
    Input::FeedKey(Key::Up, true);
    Step();
    EXPECT_FALSE(dc->shown());
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    Input::FeedKey(Key::Up, false);
    // The first touch brings them back and already presses what it lands on.
    ui::TouchDown(At(dc->accelPedal), 4);
    Step();
    EXPECT_TRUE(dc->shown());
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(dc->accelPedal->isDown());
    ui::TouchUp(At(dc->accelPedal), 4);
    Step();
    // A pad takes over: hidden again.
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Step();
    EXPECT_FALSE(dc->shown());
    Input::FeedGamepadAxis(GamepadAxis::RightTrigger, 0.0f);
    // Turned on in the controls page: shown whatever drives, and the wheel shows the keys' steering.
    DrivingControls::SetAlwaysShown(true);
    dc->SetMode(DrivingControls::Mode::SteeringWheel);
    Input::FeedKey(Key::Right, true);
    Step(30);
    EXPECT_TRUE(dc->shown());
    EXPECT_NEAR(dc->wheel->shownAngle(), dc->wheel->maximumAngle, 1.0f);
    EXPECT_EQ(dc->wheel->value(), 0.0f);  // its own input stays off: no feedback into the steering
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Input::FeedKey(Key::Right, false);
    Step(30);
    EXPECT_NEAR(dc->wheel->shownAngle(), 0.0f, 1.0f);
}

}  // namespace
