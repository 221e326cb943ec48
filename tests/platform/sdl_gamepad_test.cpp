// A game controller attached through SDL itself (a virtual joystick with the standard pad
// layout), so the whole path runs as with a real pad: SDL's game-controller mapping, its
// events, the game's translation into Input, the driving actions, hot-plugging and rumble.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/input_actions.h"
#include "platform/engine/input_sdl.h"
#include "platform/vehicle/car_input.h"
#include "test_support.h"

using namespace orin;
using orin::testing::SceneTest;

namespace {

struct RumbleLog {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

int SDLCALL OnRumble(void* userdata, Uint16 low, Uint16 high) {
    auto* log = static_cast<RumbleLog*>(userdata);
    ++log->calls;
    log->low = low;
    log->high = high;
    return 0;
}

class SdlGamepadTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        if (!sdl.OpenGamepads()) GTEST_SKIP() << "SDL's game controllers cannot start here";
    }
    void TearDown() override {
        if (js) SDL_JoystickClose(js);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        sdl.CloseGamepads();
        SceneTest::TearDown();
    }
    // Plugs in a pad with every standard button and axis.
    void Plug() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "Test Pad";
        desc.userdata = &rumble;
        desc.Rumble = OnRumble;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        js = SDL_JoystickOpen(index);
        ASSERT_NE(js, nullptr) << SDL_GetError();
        Pump();
    }
    // SDL's events for the pad, then a frame of the game.
    void Pump() {
        sdl.PumpGamepads();
        Step(1);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(js, a, v); }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(js, b, down ? SDL_PRESSED : SDL_RELEASED);
    }

    SdlInput sdl;
    RumbleLog rumble;
    int index = -1;
    SDL_Joystick* js = nullptr;
};

TEST_F(SdlGamepadTest, APluggedInPadDrivesRumblesAndLetsGoWhenPulledOut) {
    Plug();
    EXPECT_EQ(sdl.padCount(), 1);
    EXPECT_EQ(Input::gamepadCount(), 1);
    EXPECT_EQ(Input::gamepadName(), "Test Pad");
    // At rest: nothing drives.
    CarInputState rest = CarInput::Read();
    EXPECT_EQ(rest.throttle, 0.0f);
    EXPECT_EQ(rest.steer, 0.0f);

    // Right trigger down, stick most of the way left, X held.
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -26000);
    Button(SDL_CONTROLLER_BUTTON_X, true);
    Pump();
    CarInputState in = CarInput::Read();
    EXPECT_NEAR(in.throttle, 1.0f, 1e-3f);
    EXPECT_NEAR(in.steer, -26000.0f / 32767.0f, 1e-3f);
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_EQ(Input::lastInputKind(), InputKind::Gamepad);

    // A pressed pad button is a pressed action on its frame only.
    Button(SDL_CONTROLLER_BUTTON_START, true);
    Pump();
    EXPECT_TRUE(InputActions::Pressed(Action::Pause));
    Pump();
    EXPECT_FALSE(InputActions::Pressed(Action::Pause));
    EXPECT_TRUE(InputActions::Held(Action::Pause));

    // A hit or a landing asks for rumble; SDL hands it to the pad's motors.
    Input::Rumble(0.5f, 1.0f, 0.2f);
    EXPECT_EQ(rumble.calls, 1);
    EXPECT_NEAR(rumble.low, 32768, 2);
    EXPECT_EQ(rumble.high, 65535);

    // Pulled out mid-turn: the car must not keep accelerating and steering.
    SDL_JoystickClose(js);
    js = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    index = -1;
    Pump();
    EXPECT_EQ(Input::gamepadCount(), 0);
    in = CarInput::Read();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.steer, 0.0f);
    EXPECT_EQ(in.handbrake, 0.0f);
    rumble.calls = 0;
    Input::Rumble(1, 1, 0.2f);  // no pad: nothing to play it
    EXPECT_EQ(rumble.calls, 0);
}

TEST_F(SdlGamepadTest, APadPluggedInLaterIsPickedUp) {
    EXPECT_EQ(Input::gamepadCount(), 0);
    Plug();
    EXPECT_EQ(Input::gamepadCount(), 1);
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
}

}  // namespace
