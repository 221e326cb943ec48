#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "platform/ui/event_system.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

// The screens without a pointer: each opens with its main button selected, arrows and the pad
// move the selection, Enter and pad A press, Escape and pad B go back.
class KeysAndPadTest : public FrontendTest {
protected:
    void Key(orin::Key k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    void Pad(GamepadButton b) {
        Input::FeedGamepadButton(b, true);
        Frames(1);
        Input::FeedGamepadButton(b, false);
        Frames(1);
    }
    std::string Selected() {
        EventSystem* es = EventSystem::current();
        GameObject* go = es ? es->currentSelectedGameObject() : nullptr;
        return go ? go->name : "";
    }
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
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    Open("LevelSelection");
    Seconds(1.4);
    Pad(GamepadButton::B);
    EXPECT_TRUE(WaitForScene("PlayerSelection"));
}

}  // namespace
