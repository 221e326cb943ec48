/*
 * Plays the menus and a level by feeding keys, pad buttons and the wheel, then reads which control
 * the EventSystem has selected and what the game did. A press is held for one frame and released
 * for another, so the checks after it see its result. The walk from the menu to a level and back
 * is written once against a table of actions and runs for the keyboard, for pad buttons fed to
 * Input, and for a virtual controller whose presses travel through SDL. Several tests open a
 * window by its path first and go on with keys from there.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/save_data.h"
#include "frontend_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/input_sdl.h"
#include "platform/engine/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

// The screens without a pointer: each opens with its main button selected, arrows and the pad
// move the selection, Enter and pad A press, Escape and pad B go back.
class KeysAndPadTest : public FrontendTest {
public:
    using FrontendTest::Frames;
    // Down and up are fed in separate frames so that the game sees both edges; one call costs two
    // frames. The parameter is spelled orin::Key because the method's own name hides the type
    // here. A call such as Key(Key::Enter) still works, since a name before :: is looked up among
    // types and namespaces, not functions.
    void Key(orin::Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    // The same two-frame press for a pad button, fed straight to Input without SDL.
    void Pad(GamepadButton b) {
        Input::FeedGamepadButton(b, true);
        Frames(1);
        Input::FeedGamepadButton(b, false);
        Frames(1);
    }
    // Gives the bare object name, or an empty string when there is no event system or no
    // selection. Names repeat between screens: PlayButton is found in the menu, the garage and the
    // course preview, so a test has to establish the screen before it relies on the name.
    std::string Selected() {
        EventSystem* es = EventSystem::current();
        GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
        return go ? go->name : "";
    }
    // The focus is on a control the player can see and use (not hidden, disabled or under a dialog).
    bool FocusUsable() {
        // The nodes are collected afresh on each call, because a dialog opened since the last one
        // changes which controls can take the focus. The match is by object, not by name, and no
        // selection counts as unusable.
        EventSystem* es = EventSystem::current();
        GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
        if (!sel) return false;
        std::vector<UiNode> nodes;
        Engine::Get().FindSystem<UiSystem>()->Collect(nodes);
        for (const UiNode* n : ui_detail::FocusCandidates(nodes))
            if (n->go == sel) return true;
        return false;
    }
    // Waits for the player's car to be handed over after the level's start.
    bool WaitForControl(double seconds) {
        // Counts frames at 60 a second, so 30 s is at most 1800 frames. A car that may be driven
        // is not enough: with the time scale at 0 the level is held, and the wait goes on.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            CarController* car = VehicleKit::activePlayerVehicle();
            if (car && car->canControl && Time::timeScale() > 0) return true;
            Frames(1);
        }
        return false;
    }
};

// One player's hands: keys only, or a pad only.
struct Hands {
    // Also the suffix of the generated test's name, so it must differ between the tables.
    const char* name;
    // The actions receive the fixture as an argument because the tables are built at namespace
    // scope, before a test object exists.
    std::function<void(KeysAndPadTest&, MoveDirection)> move;
    // Back and pause are separate because they differ on a pad (B and Start), while Escape serves
    // for both on the keys.
    std::function<void(KeysAndPadTest&)> accept, back, pause;
};

TEST_F(KeysAndPadTest, EnterAcceptsConsentAndPlaysFromTheMenu) {
    Open("ConsentScene");
    EXPECT_EQ(Selected(), "YesButton");
    Key(Key::Enter);
    ASSERT_TRUE(WaitForScene("SplashScreen"));
    ASSERT_TRUE(WaitForScene("MainMenu", 6));
    Seconds(1.4);
    EXPECT_EQ(Selected(), "PlayButton");
    Key(Key::Enter);
    EXPECT_TRUE(WaitForScene("PlayerSelection"));
}

TEST_F(KeysAndPadTest, APadChoosesACarAModeAndALevel) {
    Open("PlayerSelection");
    Seconds(0.8);
    EXPECT_EQ(Selected(), "PlayButton");
    Pad(GamepadButton::A);
    Seconds(1.1);
    ASSERT_TRUE(Active("Canvas/ModeSelection"));
    EXPECT_EQ(Selected(), "CAREER");
    // Right across the locked multiplayer card (its unlock and video buttons) to GT STUNTS.
    std::vector<std::string> visited;
    // The limit of 4 ends the loop if the focus gets stuck or goes round without reaching the
    // card; the assertion after it then reports where it stopped. Starting from CAREER there is at
    // least one move, so visited has a first entry.
    for (int i = 0; i < 4 && Selected() != "GT STUNTS"; ++i) {
        Pad(GamepadButton::DPadRight);
        visited.push_back(Selected());
    }
    ASSERT_EQ(Selected(), "GT STUNTS");
    EXPECT_EQ(visited.front(), "UnlockButton");
    Pad(GamepadButton::A);
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::GT_STUNTS);
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    EXPECT_EQ(Selected(), "1");
    Pad(GamepadButton::A);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
}

TEST_F(KeysAndPadTest, PadBGoesBackFromTheLevelsToTheGarage) {
    // Opening the levels directly skips the mode screen, so the mode it would have chosen is set
    // by hand.
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(1.4);
    Pad(GamepadButton::B);
    EXPECT_TRUE(WaitForScene("PlayerSelection"));
}

const Hands kKeys{
    "keys",
    [](KeysAndPadTest& t, MoveDirection d) {
        // Left, Right and Up are tested in turn and whatever remains is Down.
        t.Key(d == MoveDirection::Left ? Key::Left : d == MoveDirection::Right ? Key::Right
              : d == MoveDirection::Up ? Key::Up : Key::Down);
    },
    [](KeysAndPadTest& t) { t.Key(Key::Enter); },
    [](KeysAndPadTest& t) { t.Key(Key::Escape); },
    [](KeysAndPadTest& t) { t.Key(Key::Escape); },
};
const Hands kPad{
    "pad",
    [](KeysAndPadTest& t, MoveDirection d) {
        t.Pad(d == MoveDirection::Left ? GamepadButton::DPadLeft : d == MoveDirection::Right ? GamepadButton::DPadRight
              : d == MoveDirection::Up ? GamepadButton::DPadUp : GamepadButton::DPadDown);
    },
    [](KeysAndPadTest& t) { t.Pad(GamepadButton::A); },
    [](KeysAndPadTest& t) { t.Pad(GamepadButton::B); },
    [](KeysAndPadTest& t) { t.Pad(GamepadButton::Start); },
};

// A pad plugged in through SDL itself (a virtual controller), its presses pumped through SDL's
// events into the game, frame by frame.
struct SdlPad {
    SdlInput sdl;
    // -1 means no device is attached and a null js means none is open. The two are kept apart
    // because attaching can succeed and opening still fail.
    int index = -1;
    SDL_Joystick* js = nullptr;
    // False when SDL's gamepads do not start or the virtual device cannot be attached and opened.
    // It may leave a half-finished state behind, which Unplug() clears.
    bool Plug() {
        if (!sdl.OpenGamepads()) return false;
        SDL_VirtualJoystickDesc desc;
        // Zeroed first so that the fields not set below, the callbacks among them, are null rather
        // than leftover stack contents.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each axis: with 6 axes, (1 << 6) - 1 is 63, the lowest six bits. The button
        // mask is built the same way. With no gaps in it, button n of the joystick is button n of
        // the controller, which lets Press() hand over a controller button number unchanged.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "Walk Pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        js = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        // Pumped once here so that the arrival of the device is handled before the first press.
        sdl.PumpGamepads();
        return js != nullptr;
    }
    // Works after a complete Plug() and after a failed one, since the handle and the index are
    // checked separately. The joystick is closed before its device is detached, and the reset
    // fields allow another Plug().
    void Unplug() {
        if (js) SDL_JoystickClose(js);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        js = nullptr;
        index = -1;
        sdl.CloseGamepads();
    }
    // Needs a successful Plug(). Setting a virtual button takes effect when SDL next updates its
    // joysticks, so a pump must come before each frame; without it the frame would run with the
    // old button state.
    void Press(KeysAndPadTest& t, SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(js, b, SDL_PRESSED);
        sdl.PumpGamepads();
        t.Frames(1);
        SDL_JoystickSetVirtualButton(js, b, SDL_RELEASED);
        sdl.PumpGamepads();
        t.Frames(1);
    }
};
// Shared because the actions in the table below receive just the fixture and need some way to
// reach the device. It is built on first use, so the runs with keys or the fed pad do not create
// it.
SdlPad& TheSdlPad() {
    static SdlPad p;
    return p;
}

const Hands kSdlPad{
    "sdl_pad",
    [](KeysAndPadTest& t, MoveDirection d) {
        TheSdlPad().Press(t, d == MoveDirection::Left ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                             : d == MoveDirection::Right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                             : d == MoveDirection::Up ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    },
    [](KeysAndPadTest& t) { TheSdlPad().Press(t, SDL_CONTROLLER_BUTTON_A); },
    [](KeysAndPadTest& t) { TheSdlPad().Press(t, SDL_CONTROLLER_BUTTON_B); },
    [](KeysAndPadTest& t) { TheSdlPad().Press(t, SDL_CONTROLLER_BUTTON_START); },
};

// The parameter is the address of a table, so comparing it with &kSdlPad is enough to tell which
// run needs a device.
class EveryScreenTest : public KeysAndPadTest, public ::testing::WithParamInterface<const Hands*> {
protected:
    void SetUp() override {
        KeysAndPadTest::SetUp();
        // The check on the parameter comes first, so Plug() runs for the SDL table alone. Where
        // SDL cannot provide a controller the run is skipped rather than failed.
        if (GetParam() == &kSdlPad && !TheSdlPad().Plug()) GTEST_SKIP() << "SDL's game controllers cannot start here";
    }
    // gtest calls this even when SetUp() has skipped, so Unplug() may meet a device that was only
    // partly set up. It goes before the base class, in the reverse order of SetUp().
    void TearDown() override {
        if (GetParam() == &kSdlPad) TheSdlPad().Unplug();
        KeysAndPadTest::TearDown();
    }
};

// From the menu to a stunt level and back to the menu without a pointer, the focus always on a
// control the player can see and use.
TEST_P(EveryScreenTest, FromTheMenuToALevelAndBack) {
    const Hands& h = *GetParam();
    Open("MainMenu");
    Seconds(1.4);
    EXPECT_EQ(Selected(), "PlayButton");
    EXPECT_TRUE(FocusUsable());
    h.accept(*this);
    ASSERT_TRUE(WaitForScene("PlayerSelection"));
    Seconds(0.8);
    EXPECT_EQ(Selected(), "PlayButton");  // the garage's SELECT
    h.accept(*this);
    Seconds(1.1);
    ASSERT_TRUE(Active("Canvas/ModeSelection"));
    // The focus is checked after each move, not just at the goal, so a stop on a hidden or covered
    // control on the way is reported by name.
    for (int i = 0; i < 6 && Selected() != "GT STUNTS"; ++i) {
        h.move(*this, MoveDirection::Right);
        EXPECT_TRUE(FocusUsable()) << "on " << Selected();
    }
    ASSERT_EQ(Selected(), "GT STUNTS");
    h.accept(*this);
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    EXPECT_EQ(Selected(), "1");
    EXPECT_TRUE(FocusUsable());
    h.accept(*this);
    ASSERT_TRUE(WaitForScene("GamePlay_GT"));
    ASSERT_TRUE(WaitForControl(30));

    // Paused: the pause menu has the focus; down to HOME.
    h.pause(*this);
    ASSERT_TRUE(Active("StuntOverlay/OverlayScreen/PauseMenu"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Selected(), "ResumeBtn");
    for (int i = 0; i < 3 && Selected() != "HomeBtn"; ++i) {
        h.move(*this, MoveDirection::Down);
        EXPECT_TRUE(FocusUsable()) << "on " << Selected();
    }
    ASSERT_EQ(Selected(), "HomeBtn");
    h.accept(*this);
    // HOME leads to the level list, not to the main menu; the way back from there takes two more
    // steps, through the garage.
    ASSERT_TRUE(WaitForScene("LevelSelection"));
    Seconds(1.4);
    EXPECT_TRUE(FocusUsable());
    h.back(*this);
    ASSERT_TRUE(WaitForScene("PlayerSelection"));
    Seconds(0.8);
    EXPECT_TRUE(FocusUsable());
    h.back(*this);
    EXPECT_TRUE(WaitForScene("MainMenu"));
}

INSTANTIATE_TEST_SUITE_P(KeysAndPad, EveryScreenTest, ::testing::Values(&kKeys, &kPad, &kSdlPad),
                         [](const ::testing::TestParamInfo<const Hands*>& i) { return std::string(i.param->name); });

TEST_F(KeysAndPadTest, TheMusicSliderIsReachedAndTurnedDownWithTheArrows) {
    Open("MainMenu");
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/SettingsButton"));
    Seconds(0.5);
    EXPECT_EQ(Selected(), "VolumeSlider");
    Key(Key::Down);
    ASSERT_EQ(Selected(), "MusicSlider");
    // Compared with its starting value, so the test does not depend on how far one press turns the
    // slider.
    const float before = AudioMixer::Group("Music")->volume;
    for (int i = 0; i < 3; ++i) Key(Key::Left);
    EXPECT_LT(AudioMixer::Group("Music")->volume, before);
    EXPECT_NEAR(AudioListener::volume, 1.0f, 1e-4f);  // the master volume stays
    Key(Key::Down);
    EXPECT_NE(Selected(), "MusicSlider");  // on to the graphics row
}

TEST_F(KeysAndPadTest, TheControlsPageRemapsRefusesClashesAndResets) {
    Open("MainMenu");
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/SettingsButton"));
    Seconds(0.5);
    // Tab walks the window's controls in order; 12 presses is the limit before the assertion gives
    // up.
    for (int i = 0; i < 12 && Selected() != "ControlsButton"; ++i) Key(Key::Tab);
    ASSERT_EQ(Selected(), "ControlsButton");
    Key(Key::Enter);
    ASSERT_TRUE(Active("Canvas/Screen/ControlsPage"));
    EXPECT_EQ(Selected(), "Key1");  // Accelerate's key
    // The first Enter makes the button wait, and the next key pressed becomes the binding instead
    // of acting on the page. Key1 and Key2 on the page are keys[0] and keys[1] of the action.
    Key(Key::Enter);
    Key(Key::I);
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[0], Key::I);
    EXPECT_TRUE(Prefs::HasKey("InputBindings"));
    auto* label = ui::FindByPath("Canvas/Screen/ControlsPage/Panel/List/Viewport/Content/throttle/Key1/Text")->GetComponent<Text>();
    EXPECT_EQ(label->text, "I");
    // S brakes: refused, with the reason.
    Key(Key::Right);
    EXPECT_EQ(Selected(), "Key2");
    Key(Key::Enter);
    Key(Key::S);
    // A refused key leaves the old binding in place, here W.
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[1], Key::W);
    auto* msg = ui::FindByPath("Canvas/Screen/ControlsPage/Panel/MessageText")->GetComponent<Text>();
    EXPECT_EQ(msg->text, "S is already used for Brake / reverse");
    // The arrows while waiting for a key are the key, not a move.
    Key(Key::Enter);
    Key(Key::Down);
    EXPECT_EQ(Selected(), "Key2");
    EXPECT_EQ(InputActions::Binding(Action::Throttle).keys[1], Key::W);
    EXPECT_EQ(msg->text, "Down is already used for Brake / reverse");
    Key(Key::Escape);  // nothing waits now: closes the page, not the settings behind it
    EXPECT_FALSE(Active("Canvas/Screen/ControlsPage"));
    EXPECT_TRUE(Active("Canvas/Screen/SettingsWindow"));
    EXPECT_EQ(Selected(), "ControlsButton");
    // Back again and reset.
    Key(Key::Enter);
    ASSERT_TRUE(Press("Canvas/Screen/ControlsPage/Panel/ResetButton"));
    // Reset has to undo both halves: the bindings in use and the stored copy, which would
    // otherwise bring the remapped key back at the next launch.
    EXPECT_TRUE(InputActions::IsDefault());
    EXPECT_FALSE(Prefs::HasKey("InputBindings"));
}

TEST_F(KeysAndPadTest, EnterInTheNameFieldSavesTheProfile) {
    Open("MainMenu");
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/ProfileButton"));
    Frames(2);
    EXPECT_EQ(Selected(), "PlayerNameField");
    Key(Key::Enter);  // start editing
    // Ctrl stays down around the A, which selects the old name so that the text fed next replaces
    // it. The ë takes two bytes in UTF-8, so the comparison below also shows that it is stored
    // whole.
    Input::FeedKey(Key::LeftCtrl, true);
    Key(Key::A);
    Input::FeedKey(Key::LeftCtrl, false);
    Input::FeedText("Zoë");
    Frames(1);
    Key(Key::Enter);
    EXPECT_EQ(SaveData::Instance().playerName, "Zoë");
    EXPECT_EQ(Selected(), "PlayerNameField");  // the focus stays until the window closes
    Seconds(2);
    EXPECT_FALSE(Active("Canvas/Screen/ProfileWindow"));
    EXPECT_EQ(Selected(), "ProfileButton");
}

TEST_F(KeysAndPadTest, SwitchingAwayFromTheWindowPausesTheLevel) {
    // Mode and level are set by hand because the level scene is opened without the screens that
    // choose them.
    GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
    GameManager::Instance().CurrentLevel = 1;
    Open("GamePlay_GT");
    ASSERT_TRUE(WaitForControl(30));
    // Held until well after the return, since Up is both the throttle and a move in a menu. The 40
    // frames below give it two thirds of a second in which it could wrongly shift the focus.
    Input::FeedKey(Key::Up, true);  // accelerating as the player switches away
    Frames(2);
    Engine::Get().BroadcastApplicationFocus(false);
    Frames(1);
    EXPECT_TRUE(Active("StuntOverlay/OverlayScreen/PauseMenu"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Back in the window: still paused, with the menu to resume from.
    Engine::Get().BroadcastApplicationFocus(true);
    Frames(40);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Selected(), "ResumeBtn");  // the held key did not move the pause menu's focus
    // Let go before the walk below, so that its first Up is a fresh press.
    Input::FeedKey(Key::Up, false);
    Frames(1);
    // The controls page opens over the pause menu, with the focus; Escape closes only the page.
    for (int i = 0; i < 4 && Selected() != "ControlsBtn"; ++i) Key(Key::Up);
    ASSERT_EQ(Selected(), "ControlsBtn");
    Key(Key::Enter);
    EXPECT_EQ(Selected(), "Key1");
    Key(Key::Escape);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Selected(), "ControlsBtn");
    Key(Key::Escape);  // and now the pause menu: the level runs on
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Active("StuntOverlay/OverlayScreen/PauseMenu"));
}

TEST_F(KeysAndPadTest, TheCoursePreviewAndTheDriverChoiceTakeEnter) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    GameManager::Instance().CurrentLevel = 1;
    Open("GamePlay");
    // False both for an object that is not found and for one that is inactive, so the loops below
    // can start before the level has built its panels.
    auto shown = [](const char* name) {
        GameObject* go = GameObject::Find(name);
        return go && go->activeInHierarchy();
    };
    // The flight shows once the level's loading cover has gone.
    for (int i = 0; i < 60 * 15 && !(shown("OverViewEndBtn") && !shown("DummyLoading")); ++i) Frames(1);
    ASSERT_TRUE(shown("OverViewEndBtn"));
    Frames(1);
    EXPECT_EQ(Selected(), "PlayButton");
    Key(Key::Enter);  // skips the flight
    Frames(2);
    EXPECT_FALSE(shown("OverViewEndBtn"));
    // At most 600 frames, or 10 s, for the driver choice to appear once the flight is skipped.
    for (int i = 0; i < 60 * 10 && !shown("SelectionPanel"); ++i) Frames(1);
    ASSERT_TRUE(shown("SelectionPanel"));
    EXPECT_EQ(Selected(), "SelectButton");
    Key(Key::Enter);  // DRIVE
    Frames(2);
    EXPECT_FALSE(shown("SelectionPanel"));
}

TEST_F(KeysAndPadTest, TheGaragesCarsBrowseByWheelKeysAndShoulders) {
    Open("PlayerSelection");
    Seconds(0.8);
    // The steps are counted from the car the garage opens on: +1 by wheel, +2 by shoulder, back to
    // +1 by PageUp and to the start by wheel.
    int first = GameManager::Instance().CurrentPlayer;
    Input::FeedScroll(-1);  // wheel down: the next car
    Frames(1);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, first + 1);
    Pad(GamepadButton::RightShoulder);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, first + 2);
    Key(Key::PageUp);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, first + 1);
    Input::FeedScroll(1);
    Frames(1);
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, first);
}

TEST_F(KeysAndPadTest, BackClosesADialogOverTheMenuBeforeAskingToQuit) {
    Open("MainMenu");
    Seconds(1.4);
    ASSERT_TRUE(Press("Canvas/Screen/DailyRewardsButton"));
    Frames(2);
    ASSERT_TRUE(Active("Canvas/Screen/DailyRewardsPanel"));
    EXPECT_TRUE(FocusUsable());
    // One press may do one thing: the panel closes and the quit question stays away until Escape
    // is pressed again.
    Key(Key::Escape);
    EXPECT_FALSE(Active("Canvas/Screen/DailyRewardsPanel"));
    EXPECT_FALSE(Active("Canvas/Screen/ExitDialogue"));
    EXPECT_EQ(Selected(), "DailyRewardsButton");  // the focus is back where it was
    Key(Key::Escape);
    EXPECT_TRUE(Active("Canvas/Screen/ExitDialogue"));
}

}  // namespace
