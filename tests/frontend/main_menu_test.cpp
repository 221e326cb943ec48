/*
 * Runs the main menu as a player would, pressing buttons by their scene paths and reading back
 * what changed. Results are checked in four places: the objects on screen, SaveData for coins and
 * name, Prefs for settings, and the engine state those settings drive, such as volume and quality.
 * Several tests open a scene twice or relaunch, to tell a value that was stored from one that
 * merely stayed in memory. The menu is opened first and then given simulated time, since polling,
 * loading and closing windows take place over frames.
 */
#include <gtest/gtest.h>

#include "../services/fake_ad_adapters.h"
#include "content/settings_window_panel.h"
#include "frontend/orin_main_menu.h"
#include "frontend/settings_window.h"
#include "frontend/sounds_continuer.h"
#include "presentation/radio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "frontend_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "platform/vehicle/vehicle_kit.h"
#include "frontend/screen_utils.h"
#include "services/remote_config_manager.h"

using namespace orin;
using orin::testing::FakeDirectAdapter;
using orin::testing::FakeMediationAdapter;
using orin::testing::FrontendTest;

namespace {

class MainMenuTest : public FrontendTest {
protected:
    void OpenMenu() {
        Open("MainMenu");
        Seconds(0.5);
    }
    // Gives null both when nothing stands at the path and when the object there has no Text;
    // ToggleAt works the same way for toggles.
    Text* Label(const std::string& path) {
        GameObject* go = ui::FindByPath(path);
        return go ? go->GetComponent<Text>() : nullptr;
    }
    Toggle* ToggleAt(const std::string& path) {
        GameObject* go = ui::FindByPath(path);
        return go ? go->GetComponent<Toggle>() : nullptr;
    }
    // Needs the menu to be open already. A failed ASSERT leaves only this helper, so the calling
    // test carries on after it.
    void OpenSettings() {
        ASSERT_TRUE(Press("Canvas/Screen/SettingsButton"));
        ASSERT_TRUE(Active("Canvas/Screen/SettingsWindow"));
    }
    // Ends in a slash, so tests append a child's path directly.
    const std::string kSettings = "Canvas/Screen/SettingsWindow/Panel/";
};

TEST_F(MainMenuTest, OpeningSendsItsEventShowsCoinsAndMarksTheSession) {
    StartAnalytics();
    SaveData::Instance().Coins = 1234;
    // Stored as well as held in memory, so the menu shows 1234 even if opening it loads the
    // progress again.
    Orin_SaveLoad::SaveProgress();
    OpenMenu();
    EXPECT_TRUE(HasEvent("main_menu_started", "started"));
    EXPECT_EQ(GameManager::Instance().sessionStatus, 1);
    EXPECT_EQ(Label("Canvas/Screen/CoinCounter/Coins")->text, "1234");
    EXPECT_FALSE(Active("Canvas/Screen/ExitDialogue"));
}

TEST_F(MainMenuTest, PlayGoesToTheGarageAndDrawLineToItsLevels) {
    StartAnalytics();
    OpenMenu();
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    EXPECT_TRUE(HasEvent("main_menu_ended", "ended"));
    EXPECT_TRUE(WaitForScene("PlayerSelection"));

    Open("MainMenu");
    Seconds(0.5);
    ASSERT_TRUE(Press("Canvas/Screen/DrawLineButton"));
    EXPECT_EQ(GameManager::Instance().currentGameMode, GameMode::DrawLine);
    // The mode event must be followed directly by the one that ends player selection, because this
    // route skips the garage. The iterator is checked against the end before each dereference.
    auto names = EventNames();
    auto at = std::find(names.begin(), names.end(), "drawline_mode_selected");
    ASSERT_NE(at, names.end());
    ASSERT_NE(at + 1, names.end());
    EXPECT_EQ(*(at + 1), "player_selection_ended");
    EXPECT_TRUE(HasEvent("drawline_mode_selected", "drawlinw"));
    EXPECT_TRUE(WaitForScene("LevelSelection"));
}

// A load that cannot start has to undo everything the press began: the loading panel closes, the
// loading flag clears and input works again, which the quit button proves at the end.
TEST_F(MainMenuTest, AMissingSceneLeavesTheMenuUsable) {
    OpenMenu();
    auto* menu = GameObject::FindObjectOfType<Orin_MainMenu>();
    menu->NextScene = static_cast<Scenes>(77);  // no such scene in this build
    // Capture starts before the press, so the message is caught whenever the load reports it.
    Log::StartCapture();
    ASSERT_TRUE(Press("Canvas/Screen/PlayButton"));
    Seconds(0.5);
    EXPECT_TRUE(Log::CapturedContains("couldn't be loaded"));
    Log::StopCapture();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(Active("Canvas/LoadingPanel"));
    EXPECT_FALSE(menu->isLoading());
    ASSERT_NE(EventSystem::current(), nullptr);
    EXPECT_TRUE(Press("Canvas/Screen/QuitButton"));
    EXPECT_TRUE(Active("Canvas/Screen/ExitDialogue"));
}

TEST_F(MainMenuTest, WatchVideoButtonFollowsRewardedAvailabilityAndPaysCoins) {
    GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
    auto* direct = GameObject::Create("Direct")->AddComponent<FakeDirectAdapter>();
    auto* mediation = GameObject::Create("Mediation")->AddComponent<FakeMediationAdapter>();
    for (auto* go : {direct->gameObject(), mediation->gameObject()}) GameObject::DontDestroyOnLoad(go);
    Frames(6);
    OpenMenu();
    auto* watch = ui::FindByPath("Canvas/Screen/WatchVideoButton")->GetComponent<Button>();
    // The button follows availability by polling, not at once, so each change is given a little
    // over a second to show.
    Seconds(1.1);
    EXPECT_FALSE(watch->interactable);
    direct->rewardedReady = mediation->rewardedReady = true;
    Seconds(1.1);
    EXPECT_TRUE(watch->interactable);
    ASSERT_TRUE(Press("Canvas/Screen/WatchVideoButton"));
    // Either adapter may have been handed the request; the one holding a callback is the one that
    // was asked to show the video. Calling it plays the part of a video watched to the end.
    auto pay = direct->pendingReward ? direct->pendingReward : mediation->pendingReward;
    ASSERT_TRUE(pay);
    pay();
    // Coins are paid inside the callback, and the counter on screen catches up a frame later.
    EXPECT_EQ(SaveData::Instance().Coins, 500);
    Frames(1);
    EXPECT_EQ(Label("Canvas/Screen/CoinCounter/Coins")->text, "500");
    direct->rewardedReady = mediation->rewardedReady = false;
    Seconds(1.1);
    EXPECT_FALSE(watch->interactable);
}

TEST_F(MainMenuTest, StorePagesSkipTheNextAppOpenAd) {
    OpenMenu();
    Orin_MainMenu::DontShowAppOpen = false;
    ASSERT_TRUE(Press("Canvas/Screen/RateUsButton"));
    EXPECT_TRUE(Orin_MainMenu::DontShowAppOpen);
    EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.orinstudio.orinstunts");
    // Cleared again so that the second button has to set the flag itself and cannot pass on the
    // first one's press.
    Orin_MainMenu::DontShowAppOpen = false;
    ASSERT_TRUE(Press("Canvas/Screen/MoreGamesButton"));
    EXPECT_TRUE(Orin_MainMenu::DontShowAppOpen);
    EXPECT_EQ(Application::openedUrls().back(), "market://search?q=pub:OrinStudio");
}

// Windows and dialogs draw over the menu's own buttons: none of the menu's buttons (the featured
// game tile among them) may stand later in the screen's drawing order than a window.
TEST_F(MainMenuTest, EveryWindowDrawsOverEveryMenuButton) {
    OpenMenu();
    GameObject* screen = ui::FindByPath("Canvas/Screen");
    ASSERT_NE(screen, nullptr);
    // Start values outside any real index, so the first button and the first window found always
    // replace them.
    int lastButton = -1, firstWindow = 1 << 30;
    std::string lastButtonName, firstWindowName;
    int windows = 0;
    const Transform& t = screen->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        // Only direct children of the screen are looked at, and the window test comes first, so a
        // window that also carries a Button is counted as a window.
        if (child->GetComponent<ModalPanel>()) {
            ++windows;
            if (i < firstWindow) firstWindow = i, firstWindowName = child->name;
        } else if (child->GetComponent<Button>() && i > lastButton) {
            lastButton = i, lastButtonName = child->name;
        }
    }
    ASSERT_GE(windows, 3) << "the settings, profile and quit windows";
    // If the last button comes before the first window, every button comes before every window, so
    // one comparison covers all pairs.
    EXPECT_LT(lastButton, firstWindow) << lastButtonName << " draws over " << firstWindowName;
}

TEST_F(MainMenuTest, BackKeyClosesWindowsThenAsksBeforeQuitting) {
    OpenMenu();
    OpenSettings();
    // Pressed for one frame and then released, so the next press counts as a new one. The first
    // closes just the open window; the second, with none open, brings up the question.
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    Input::FeedKey(Key::Escape, false);
    Frames(1);
    EXPECT_FALSE(Active("Canvas/Screen/SettingsWindow"));
    EXPECT_FALSE(Active("Canvas/Screen/ExitDialogue"));
    Input::FeedKey(Key::Escape, true);
    Frames(1);
    Input::FeedKey(Key::Escape, false);
    Frames(1);
    EXPECT_TRUE(Active("Canvas/Screen/ExitDialogue"));
    ASSERT_TRUE(Press("Canvas/Screen/ExitDialogue/Panel/NoButton"));
    EXPECT_FALSE(Active("Canvas/Screen/ExitDialogue"));
    // NO must leave the engine running. The request appears only after YES, and it is a flag the
    // test can read, so the test process itself goes on.
    EXPECT_FALSE(Engine::Get().quitRequested());
    ASSERT_TRUE(Press("Canvas/Screen/QuitButton"));
    ASSERT_TRUE(Press("Canvas/Screen/ExitDialogue/Panel/YesButton"));
    EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(MainMenuTest, SettingsShowTheSceneDefaultsWhenNothingIsStoredAndStoreEachChoice) {
    // Level 1 is in force without being the player's choice: the window must mark MEDIUM and yet
    // store nothing merely by opening.
    Application::ApplyDeviceDefaultQuality(1);  // a fresh start on a software rasteriser
    OpenMenu();
    OpenSettings();
    EXPECT_TRUE(ToggleAt(kSettings + "Quality/MEDIUM")->isOn());  // the level in force, not stored
    EXPECT_FALSE(ToggleAt(kSettings + "Quality/HIGH")->isOn());
    EXPECT_FALSE(Prefs::HasKey("GRAPHICS_QUALITY"));
    EXPECT_TRUE(ToggleAt(kSettings + "Controls/ARROWS")->isOn());
    EXPECT_TRUE(ToggleAt(kSettings + "Hand/RIGHT")->isOn());
    EXPECT_FALSE(Prefs::HasKey("Controls"));

    ASSERT_TRUE(Press(kSettings + "Controls/STEERING"));
    // The stored number follows the choice, 1 for the wheel and 0 for the arrows, and the running
    // vehicle settings change with it.
    EXPECT_EQ(Prefs::GetInt("Controls", -1), 1);
    EXPECT_EQ(VehicleKit::settings().steeringMode, SteeringMode::SteeringWheel);
    ASSERT_TRUE(Press(kSettings + "Hand/LEFT"));
    EXPECT_EQ(Prefs::GetInt("LEFT_HANDED", -1), 1);
    EXPECT_FALSE(Prefs::dirty());  // flushed at once
    ASSERT_TRUE(Press(kSettings + "Quality/LOW"));
    EXPECT_EQ(Application::qualityLevel(), 0);
    EXPECT_EQ(Prefs::GetInt("GRAPHICS_QUALITY", -1), 0);
    EXPECT_FALSE(Application::qualityIsDeviceDefault());  // the player's choice from now on

    // The window reflects what is stored the next time it opens.
    ASSERT_TRUE(Press(kSettings + "CloseButton"));
    // Changed behind the closed window's back, so the toggles can only be right if the window
    // reads Prefs each time it opens.
    Prefs::SetInt("Controls", 0);
    Prefs::SetInt("LEFT_HANDED", 0);
    Prefs::SetInt("GRAPHICS_QUALITY", 1);
    OpenSettings();
    EXPECT_TRUE(ToggleAt(kSettings + "Controls/ARROWS")->isOn());
    EXPECT_FALSE(ToggleAt(kSettings + "Controls/STEERING")->isOn());
    EXPECT_TRUE(ToggleAt(kSettings + "Hand/RIGHT")->isOn());
    EXPECT_TRUE(ToggleAt(kSettings + "Quality/MEDIUM")->isOn());
    EXPECT_FALSE(ToggleAt(kSettings + "Quality/LOW")->isOn());
    // Opening the window also applies the stored level: LOW had left it at 0, and 1 now comes from
    // Prefs.
    EXPECT_EQ(Application::qualityLevel(), 1);
}

TEST_F(MainMenuTest, VolumePlaysAtOnceAndIsStoredBySave) {
    OpenMenu();
    OpenSettings();
    // Moving the slider is heard at once but stays out of Prefs until Save is pressed, unlike the
    // toggles, which are stored on the press.
    ASSERT_TRUE(ui::SetSliderByPath(kSettings + "VolumeSlider", 0.25f));
    Frames(1);
    EXPECT_NEAR(AudioListener::volume, 0.25f, 0.01f);
    EXPECT_FALSE(Prefs::HasKey("MASTER_VOLUME"));
    ASSERT_TRUE(Press(kSettings + "SaveButton"));
    EXPECT_NEAR(Prefs::GetFloat("MASTER_VOLUME", -1), 0.25f, 0.01f);
    EXPECT_FALSE(Prefs::dirty());
    EXPECT_EQ(Label(kSettings + "MessageText")->text, "Settigns Saved Successfully!");
    EXPECT_TRUE(Active(kSettings + "MessageText"));

    // The next screen applies the stored volume as it opens.
    AudioListener::volume = 1.0f;
    Open("MainMenu");
    Seconds(0.5);
    EXPECT_NEAR(AudioListener::volume, 0.25f, 0.01f);
}

// Builds the arrow variant of the window on a canvas of its own, without the menu. Counter runs
// from 0 to 2 and picks which GraphicsButton is shown; the arrow that would lead past an end is
// hidden.
TEST_F(MainMenuTest, QualityArrowsStopAtTheirEndsAndStillApply) {
    GameObject* canvas = ui::CreateCanvas("Canvas");
    SettingsWindow* w = content::BuildSettingsWindow(canvas, content::QualitySelector::Arrows);
    w->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(w->Counter, 0);
    EXPECT_FALSE(w->Left->activeSelf());
    w->RightButton();
    w->RightButton();
    EXPECT_EQ(w->Counter, 2);
    EXPECT_FALSE(w->Right->activeSelf());
    EXPECT_TRUE(w->Left->activeSelf());
    EXPECT_TRUE(w->GraphicsButton[2]->activeSelf());
    EXPECT_FALSE(w->GraphicsButton[1]->activeSelf());
    // Moves the real level away from the Counter, so that applying quality 2 again becomes visible
    // even though the Counter stays put. The same is done at the low end further down.
    Application::SetQualityLevel(0);
    w->RightButton();  // at the end: nothing moves, quality 2 is applied again
    EXPECT_EQ(w->Counter, 2);
    EXPECT_EQ(Application::qualityLevel(), 2);
    EXPECT_EQ(Prefs::GetInt("GRAPHICS_QUALITY", -1), 2);
    w->LeftButton();
    w->LeftButton();
    EXPECT_EQ(w->Counter, 0);
    EXPECT_FALSE(w->Left->activeSelf());
    EXPECT_TRUE(w->Right->activeSelf());
    EXPECT_TRUE(w->GraphicsButton[0]->activeSelf());
    Application::SetQualityLevel(2);
    w->LeftButton();
    EXPECT_EQ(w->Counter, 0);
    EXPECT_EQ(Application::qualityLevel(), 0);
}

TEST_F(MainMenuTest, ProfileNameNeedsThreeCharactersThatAreNotBlank) {
    OpenMenu();
    ASSERT_TRUE(Press("Canvas/Screen/ProfileButton"));
    const std::string p = "Canvas/Screen/ProfileWindow/Panel/";
    auto* field = ui::FindByPath(p + "PlayerNameField")->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "You");  // the stored name shows as the window opens
    // Typing goes in beside what the field already holds, so the stored name is cleared first.
    field->SetText("");
    // Six characters typed but just two that are not blank, so the length alone would let it
    // through.
    ASSERT_TRUE(ui::TypeByPath(p + "PlayerNameField", "  ab  "));
    ASSERT_TRUE(Press(p + "SaveButton"));
    EXPECT_EQ(SaveData::Instance().playerName, "You");
    Text* msg = Label(p + "MessageText");
    EXPECT_EQ(msg->text, "Please enter atleast 3 characters in the Name Field!");
    EXPECT_FLOAT_EQ(msg->color.r, 1.0f);
    EXPECT_FLOAT_EQ(msg->color.g, 0.0f);
    // Longer than a successful save takes to close the window, so finding it open shows that a
    // refusal does not start the closing.
    Seconds(2.0);
    EXPECT_TRUE(Active("Canvas/Screen/ProfileWindow"));

    field->SetText("");
    ASSERT_TRUE(ui::TypeByPath(p + "PlayerNameField", "abc "));
    ASSERT_TRUE(Press(p + "SaveButton"));
    // Blanks are ignored when counting but kept when saving: the trailing space is part of the
    // stored name and is still there after a relaunch.
    EXPECT_EQ(SaveData::Instance().playerName, "abc ");
    EXPECT_EQ(msg->text, "Profile Saved Successfully!");
    EXPECT_EQ(Label("Canvas/Screen/ProfileButton/Text")->text, "abc ");
    Relaunch();
    Orin_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().playerName, "abc ");
}

TEST_F(MainMenuTest, ProfileWindowClosesShortlyAfterASave) {
    OpenMenu();
    ASSERT_TRUE(Press("Canvas/Screen/ProfileButton"));
    const std::string p = "Canvas/Screen/ProfileWindow/Panel/";
    ui::FindByPath(p + "PlayerNameField")->GetComponent<InputField>()->SetText("");
    ASSERT_TRUE(ui::TypeByPath(p + "PlayerNameField", "Nina"));
    ASSERT_TRUE(Press(p + "SaveButton"));
    // The window stays up long enough for the message to be read: still open 1.3 s after the save
    // and closed by 1.7 s.
    Seconds(1.3);
    EXPECT_TRUE(Active("Canvas/Screen/ProfileWindow"));
    Seconds(0.4);
    EXPECT_FALSE(Active("Canvas/Screen/ProfileWindow"));
}

TEST_F(MainMenuTest, MenuMusicCarriesOnThroughTheMenusAndStopsInAGameplayScene) {
    // The static makes the registration happen once per process, even if the test is repeated.
    static bool registered = [] {
        SceneManager::Register("GamePlay_MusicCheck", [] { GameObject::Create("Level"); });
        return true;
    }();
    (void)registered;
    OpenMenu();
    // Kept to compare identity later: the same object must survive each change between menus, not
    // an equal one made anew.
    SoundsContinuer* music = SoundsContinuer::Instance;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->thisAudioSource);
    EXPECT_TRUE(music->thisAudioSource->isPlaying());
    EXPECT_TRUE(music->gameObject()->GetComponent<Radio>());  // one track after another, round again
    Open("PlayerSelection");
    Frames(2);
    EXPECT_EQ(SoundsContinuer::Instance, music);
    // Taken before the next scene change; a restarted track would fall back below it.
    float position = music->thisAudioSource->time();
    Open("MainMenu");  // a second music object arrives and steps aside
    Frames(2);
    EXPECT_EQ(SoundsContinuer::Instance, music);
    EXPECT_EQ(GameObject::FindObjectsOfType<SoundsContinuer>().size(), 1u);
    EXPECT_GT(music->thisAudioSource->time(), position);  // carried on, not restarted
    Open("GamePlay_MusicCheck");
    Frames(2);
    // Both the object and the static pointer must go, so nothing is left pointing at destroyed
    // music and the next menu can start its own.
    EXPECT_EQ(SoundsContinuer::Instance, nullptr);
    EXPECT_TRUE(GameObject::FindObjectsOfType<SoundsContinuer>().empty());
    Open("MainMenu");
    Frames(1);
    EXPECT_NE(SoundsContinuer::Instance, nullptr);
}

}  // namespace
