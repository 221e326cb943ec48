/*
 * Drives the splash screen and the update prompt through set spans of time and checks what they
 * show between them. The splash tests either build a splash by hand or open the real scene, then
 * wait for the main menu. The update tests write remote values first, start the store that holds
 * them, and only then build a screen with a build number to compare. Times are picked just before
 * and just after a change, so each wait counts from the ones before it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/orin_splash_screen.h"
#include "frontend/update_game_check.h"
#include "frontend_fixture.h"
#include "platform/engine/application.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/remote_config_manager.h"

using namespace orin;
using orin::testing::FrontendTest;

namespace {

class SplashTest : public FrontendTest {
protected:
    // A splash of our own with a bar and a label, waiting `wait` seconds.
    Orin_SplashScreen* MakeSplash(float wait, Image*& bar, Text*& label) {
        GameObject* go = GameObject::Create("Splash");
        // The object stays inactive until its fields are set, so the splash first runs with its
        // wait, bar and label in place.
        go->SetActive(false);
        bar = GameObject::Create("Bar")->AddComponent<Image>();
        label = GameObject::Create("Label")->AddComponent<Text>();
        auto* s = go->AddComponent<Orin_SplashScreen>();
        s->WaitTime = wait;
        s->fillBar = bar;
        s->percentageText = label;
        go->SetActive(true);
        return s;
    }
};

TEST_F(SplashTest, LoadsTheSaveFillsTheBarAndMovesOnAfterItsTime) {
    Image* bar = nullptr;
    Text* label = nullptr;
    Orin_SplashScreen* splash = MakeSplash(3.0f, bar, label);
    Frames(1);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(std::filesystem::exists(Orin_SaveLoad::GetSavePath()));
    EXPECT_EQ(Application::targetFrameRate, 30);
    Seconds(1.0);
    // The bar fills over the wait less one second, here 3 - 1 = 2 seconds, so one second in it
    // stands at half. The tolerance of 0.05 is a tenth of a second of filling, or three frames at
    // 30 a second.
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_EQ(label->text.back(), '%');
    // stoi stops at the percent sign, so "50%" reads as 50.
    int shown = std::stoi(label->text);
    EXPECT_GE(shown, 45);
    EXPECT_LE(shown, 55);
    // This makes 2.1 seconds in all, just past the two seconds of filling.
    Seconds(1.1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(label->text, "100%");
    EXPECT_EQ(splash->loadOperation(), nullptr);  // still waiting its last second
    EXPECT_EQ(Application::targetFrameRate, 30);
    Seconds(1.0);
    EXPECT_TRUE(WaitForScene("MainMenu", 1.0));
    // The menu and the levels after it are not held to the splash's rate.
    EXPECT_EQ(Application::targetFrameRate, Application::kPlayFrameRate);
}

TEST_F(SplashTest, AShortWaitFillsTheBarAtOnceButStillWaits) {
    Image* bar = nullptr;
    Text* label = nullptr;
    // A wait of one second leaves 1 - 1 = 0 seconds for filling, so the first frame must already
    // show a full bar and not divide by zero into something else.
    Orin_SplashScreen* splash = MakeSplash(1.0f, bar, label);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(label->text, "100%");
    Seconds(0.8);
    EXPECT_EQ(splash->loadOperation(), nullptr);
    EXPECT_TRUE(WaitForScene("MainMenu", 1.0));
}

TEST_F(SplashTest, TheSplashSceneStartsTheServicesThatOutliveIt) {
    Open("SplashScreen");
    Seconds(0.5);
    EXPECT_NE(RemoteConfigManager::Instance(), nullptr);
    EXPECT_NE(FirebaseAnalytics::Instance(), nullptr);
    EXPECT_TRUE(WaitForScene("MainMenu", 5.0));
    // The services are looked up again after two frames of the menu, not just at the moment the
    // scene changes.
    Frames(2);
    EXPECT_NE(RemoteConfigManager::Instance(), nullptr);
    EXPECT_NE(FirebaseAnalytics::Instance(), nullptr);
}

class UpdateCheckTest : public FrontendTest {
protected:
    void StartRemote(bool allowPanel, int latest) {
        // The values are written before the store is created, so they are there when it starts.
        WriteRemote({{"CanShowUpdatePanel", allowPanel}, {"CurrentVersion", latest}});
        GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
        Frames(6);
    }
    // A screen with the check and its panel, as a scene would hold it.
    GameObject* MakeScreen(int bundle) {
        GameObject* panel = GameObject::Create("UpdatePanel");
        panel->SetActive(false);
        GameObject* go = GameObject::Create("UpdateCheck");
        go->SetActive(false);
        // The check is set up while its object is inactive, so it starts with both its build
        // number and its panel known.
        auto* c = go->AddComponent<UpdateGameCheck>();
        c->CurrentBundle = bundle;
        c->updatePanel = panel;
        go->SetActive(true);
        return panel;
    }
};

TEST_F(UpdateCheckTest, ANewerBuildShowsThePanelOncePerProcess) {
    StartRemote(true, 13);
    GameObject* panel = MakeScreen(12);
    // The waits of 0.4 and then 0.2 seconds fall on either side of the half-second delay.
    Seconds(0.4);
    EXPECT_FALSE(panel->activeSelf());  // half a second after the scene starts
    Seconds(0.2);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(UpdateGameCheck::UpdatePanelShown);
    GameObject::FindObjectOfType<UpdateGameCheck>()->CancelUpdate();
    EXPECT_FALSE(panel->activeSelf());

    // The menu opens again later in the same run: no second panel.
    GameObject* again = MakeScreen(12);
    // Build 12 is still older than 13 and the delay has passed, so only the static
    // UpdatePanelShown can keep this panel hidden.
    Seconds(1.0);
    EXPECT_FALSE(again->activeSelf());
}

TEST_F(UpdateCheckTest, NoPanelForTheSameBuildASwitchedOffPanelOrNoRemoteStore) {
    {
        GameObject* panel = MakeScreen(12);  // no remote store in the scene
        Seconds(1.0);
        EXPECT_FALSE(panel->activeSelf());
    }
    StartRemote(true, 12);
    GameObject* same = MakeScreen(12);
    Seconds(1.0);
    EXPECT_FALSE(same->activeSelf());
    EXPECT_FALSE(UpdateGameCheck::UpdatePanelShown);

    Relaunch();
    // Build 40 is far above 12, so the switched-off setting alone must hold the panel back.
    StartRemote(false, 40);
    GameObject* off = MakeScreen(12);
    Seconds(1.0);
    EXPECT_FALSE(off->activeSelf());
}

TEST_F(UpdateCheckTest, AcceptOpensTheStorePageAndHidesThePanel) {
    StartRemote(true, 99);
    GameObject* panel = MakeScreen(12);
    Seconds(1.0);
    ASSERT_TRUE(panel->activeSelf());
    GameObject::FindObjectOfType<UpdateGameCheck>()->AcceptUpdate();
    EXPECT_FALSE(panel->activeSelf());
    // An assert, because back() on an empty list is undefined.
    ASSERT_FALSE(Application::openedUrls().empty());
    EXPECT_EQ(Application::openedUrls().back(), "market://details?id=com.orinstudio.orinstunts");
}

}  // namespace
