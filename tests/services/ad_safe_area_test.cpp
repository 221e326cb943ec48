/*
 * Checks how UI panels give up, or take back, a strip at the bottom of the screen for ads. The
 * tests build a manager with a strip object and one or more panels, step the engine, then read
 * three results: whether the strip is active, the static AdSafeArea::Sim value and the panels'
 * anchors. Sim is shared by all panels, so a test depends on the manager having run before it
 * looks. Banner visibility comes from the ad network, connection state and preferences from the
 * fixture. The last test builds the complete service set and presses its real buttons by path.
 */
#include <gtest/gtest.h>

#include "content/service_objects.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/sdk_threads.h"
#include "platform/sdk/system_screens.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_builder.h"
#include "services/ad_safe_area.h"
#include "services/ad_safe_area_manager.h"
#include "services/ads_manager_wrapper.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::ServicesTest;

namespace {

class AdSpaceTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Anchors are fractions of the screen, so the expected numbers hold for this size only:
        // 100/720 gives 0.1388889 and 40/1280 gives 0.03125.
        Input::SetScreenSize({1280, 720});
    }
    // The strip is assigned after AddComponent returns, so code that runs inside that call does
    // not have it yet. Callers step the engine before they check the strip.
    AdSafeAreaManager* MakeManager(GameObject** uiOut = nullptr) {
        GameObject* root = GameObject::Create("AdSafeAreaManager");
        GameObject* strip = GameObject::Create("AdSpace", root);
        auto* m = root->AddComponent<AdSafeAreaManager>();
        m->adSpaceUI = strip;
        if (uiOut) *uiOut = strip;
        return m;
    }
    // Each panel gets a canvas of its own and covers the full 1280x720, so its anchors can be
    // compared directly with screen fractions. The object name matters too, because it appears in
    // the panel's log line.
    AdSafeArea* MakePanel(const char* name) {
        GameObject* canvas = ui::CreateCanvas(std::string(name) + "Canvas");
        GameObject* panel = ui::CreateObject(canvas, name, {1280, 720});
        return panel->AddComponent<AdSafeArea>();
    }
};

TEST_F(AdSpaceTest, OnlineWithAdsThePanelsLeaveTheBottomStripFree) {
    GameObject* strip = nullptr;
    auto* manager = MakeManager(&strip);
    auto* a = MakePanel("MainMenu");
    auto* b = MakePanel("Garage");
    Step(2);
    EXPECT_EQ(manager->SimIdx, 1);
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::AdSpace_Bottom);
    EXPECT_TRUE(strip->activeSelf());
    for (auto* p : {a, b}) {
        // The bottom edge rises by 100 of 720 pixels, 100/720 = 0.1388889, while the other three
        // edges stay on the screen border.
        EXPECT_NEAR(p->Panel->anchorMin.y, 0.1388889f, 1e-5);
        EXPECT_NEAR(p->Panel->anchorMax.y, 1.0f, 1e-5);
        EXPECT_NEAR(p->Panel->anchorMin.x, 0.0f, 1e-6);
        EXPECT_NEAR(p->Panel->anchorMax.x, 1.0f, 1e-6);
    }
    // The test adds nothing to this list itself; both panels are there because they joined the
    // manager while the engine stepped.
    EXPECT_EQ(manager->saveAreas.size(), 2u);
    // Scene wiring can free the strip again.
    Log::StartCapture();
    a->Logging = true;
    // The change is applied inside this call: the log line and the anchors are checked without
    // another step.
    manager->ShowBar(false);
    EXPECT_TRUE(Log::CapturedContains("New safe area applied to MainMenu: x=0, y=0, w=1280, h=720 on full extents w=1280, h=720"));
    Log::StopCapture();
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_NEAR(a->Panel->anchorMin.y, 0.0f, 1e-6);
}

// The game's manager follows the banner: the strip is taken only while a banner is on screen.
TEST_F(AdSpaceTest, TheStripIsReservedOnlyWhileABannerShows) {
    GameObject* strip = nullptr;
    auto* manager = MakeManager(&strip);
    // Without this flag the strip comes up with no banner loaded, as in the test above; with it
    // the strip waits for AnyBannerShowing.
    manager->followBanner = true;
    auto* p = MakePanel("Modes");
    Frames(2);
    EXPECT_FALSE(sdk::AdNetwork::AnyBannerShowing());
    EXPECT_EQ(AdSafeArea::Sim, SimDevice::None) << "no banner, no strip";
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_NEAR(p->Panel->anchorMin.y, 0.0f, 1e-6);

    auto& net = sdk::AdNetwork::Direct();
    net.settings.fill = true;
    net.Initialize(nullptr);
    // The worker is drained on every poll so that its queued work is done before the condition is
    // read. ASSERT stops the test here, since the banner steps need a started network.
    ASSERT_TRUE(StepUntil([&] { sdk::Worker::DrainAll(); return net.IsInitialized(); }, 120));
    uint64_t banner = net.Load(sdk::AdFormat::Banner, "banner-unit");
    // Show is requested right after Load, without waiting for the load to finish; the wait for
    // IsVisible below covers both.
    net.Show(banner);
    ASSERT_TRUE(StepUntil([&] { sdk::Worker::DrainAll(); return net.IsVisible(banner); }, 240));
    Frames(2);
    EXPECT_TRUE(sdk::AdNetwork::AnyBannerShowing());
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_NEAR(p->Panel->anchorMin.y, 0.1388889f, 1e-5) << "the banner's strip stays clear";

    // Only the network is told to hide the banner. The manager has to notice it by itself within
    // the next two frames.
    net.Hide(banner);
    Frames(2);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_NEAR(p->Panel->anchorMin.y, 0.0f, 1e-6) << "the screen gets its bottom row back";
}

TEST_F(AdSpaceTest, OfflineOrAfterUnlockingEverythingThePanelsFollowTheSafeArea) {
    // Pass 0 is offline and pass 1 is online with everything unlocked; either condition alone must
    // keep the strip away.
    for (int run = 0; run < 2; ++run) {
        Restart();
        Input::SetScreenSize({1280, 720});
        if (run == 0) SetOnline(false);
        else {
            SetOnline(true);
            Prefs::SetInt("UnlockEverything", 1);  // bought in an earlier run
        }
        // The area starts at x=40 and is 1200 wide, so the left anchor becomes 40/1280 = 0.03125,
        // while y=0 leaves the bottom anchor at 0.
        SafeArea::SetSimulatedSafeArea({40, 0, 1200, 720});  // a notch on the left
        GameObject* strip = nullptr;
        auto* manager = MakeManager(&strip);
        auto* p = MakePanel("MainMenu");
        Step(2);
        EXPECT_EQ(manager->SimIdx, 0) << run;
        EXPECT_EQ(AdSafeArea::Sim, SimDevice::None);
        EXPECT_FALSE(strip->activeSelf());
        EXPECT_NEAR(p->Panel->anchorMin.x, 40.0f / 1280.0f, 1e-6);
        EXPECT_NEAR(p->Panel->anchorMin.y, 0.0f, 1e-6);
        // Going online later changes nothing for this run.
        SetOnline(true);
        // This matters for the offline pass, where the connection returns after the manager has
        // decided. In the other pass it was up from the start.
        Step(2);
        EXPECT_FALSE(strip->activeSelf());
    }
}

TEST_F(AdSpaceTest, APortraitScreenUsesTheWholeScreenAndASecondManagerGoes) {
    MakeManager();
    // The size is swapped after the manager is created but before the first step, so the decision
    // is made for a portrait screen.
    Input::SetScreenSize({720, 1280});
    auto* p = MakePanel("MainMenu");
    Step(2);
    EXPECT_NEAR(p->Panel->anchorMin.y, 0.0f, 1e-6);
    EXPECT_NEAR(p->Panel->anchorMax.y, 1.0f, 1e-6);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // removal is checked after a step.
    Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<AdSafeAreaManager>();
    Step(1);
    EXPECT_FALSE(second);
}

TEST_F(AdSpaceTest, TheServiceObjectsComeUpTogetherAndTheirPanelsWork) {
    auto s = BuildServiceObjects();
    Frames(6);
    // These pointers are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(s.ads && s.remoteConfig && s.analytics && s.fader && s.adSpace);
    EXPECT_EQ(AdsManagerWrapper::Instance(), s.ads);
    EXPECT_EQ(RemoteConfigManager::Instance(), s.remoteConfig);
    ASSERT_TRUE(s.ads->NoInternetPanel);
    s.ads->EnableDisableNoInternetPopup(true);
    Frames(1);
    // The button is found by its path, so renaming any object along that path makes this check
    // fail.
    EXPECT_TRUE(ui::PressByPath("AdsManagerWrapper/NoInternetPanel/Card/WifiSettingsButton"));
    Frames(1);
    ASSERT_EQ(sdk::SystemScreens::requested().size(), 1u);
    EXPECT_TRUE(ui::PressByPath("AdsManagerWrapper/NoInternetPanel/Card/NoInternetPanelCloseButton"));
    Frames(1);
    EXPECT_FALSE(s.ads->NoInternetPanel->activeSelf());
    s.ads->ShowNoAdText();
    EXPECT_TRUE(s.ads->NoAdText->activeSelf());
    // Building them again (a second splash) leaves the first ones in charge.
    BuildServiceObjects();
    Frames(2);
    // The result of the second build is ignored; the current instances are compared with the
    // pointers kept from the first build.
    EXPECT_EQ(AdsManagerWrapper::Instance(), s.ads);
    EXPECT_EQ(AdSafeAreaManager::Instance(), s.adSpace);
}

}  // namespace
