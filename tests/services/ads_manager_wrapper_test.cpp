#include <gtest/gtest.h>

#include "fake_ad_adapters.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/system_screens.h"
#include "services/ads_manager_wrapper.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::FakeDirectAdapter;
using orin::testing::FakeMediationAdapter;
using orin::testing::ServicesTest;
using P = AD_Placeholders;

namespace {

// The store and the adapters exist before the wrapper is added, so it can find them when it
// starts.
class WrapperTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigManager>();
        auto* adapters = GameObject::Create("Adapters");
        direct = adapters->AddComponent<FakeDirectAdapter>();
        mediation = adapters->AddComponent<FakeMediationAdapter>();
        auto* go = GameObject::Create("AdsManagerWrapper");
        panel = GameObject::Create("NoInternetPanel", go);
        // The panel and the notice start hidden, so a test that later finds one active knows the
        // wrapper showed it.
        panel->SetActive(false);
        notice = GameObject::Create("NoAdText", go);
        notice->SetActive(false);
        wrapper = go->AddComponent<AdsManagerWrapper>();
        wrapper->NoInternetPanel = panel;
        wrapper->NoAdText = notice;
        Frames(6);
    }
    void Resume() { Engine::Get().BroadcastApplicationPause(false); }
    void Pause() { Engine::Get().BroadcastApplicationPause(true); }
    // Counts requests, not ads shown: the fake records the call even though its appOpenLoaded flag
    // stays false here.
    int AppOpenAttempts() const { return direct->Count("RequestAndShowOpenAppAd"); }

    RemoteConfigManager* rc = nullptr;
    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
    AdsManagerWrapper* wrapper = nullptr;
    GameObject* panel = nullptr;
    GameObject* notice = nullptr;
};

TEST_F(WrapperTest, ResumesTwentySecondsApartGiveAtMostOneAppOpenAttempt) {
    EXPECT_EQ(mediation->Count("InitializeMax"), 1);  // started with its scene
    Log::StartCapture();
    Pause();
    Resume();  // the first resume of a run always qualifies
    EXPECT_TRUE(Log::CapturedContains("............ShowAppOpen (canShowAppOpenOnResume) called"));
    Log::StopCapture();
    EXPECT_EQ(AppOpenAttempts(), 1);
    Seconds(20, 0.5);
    Pause();
    Resume();
    // Twenty seconds after the first attempt is too soon. This refused resume must not restart the
    // wait, or the one 11 s later would be refused as well.
    EXPECT_EQ(AppOpenAttempts(), 1);
    Seconds(11, 0.5);  // 31 s after the attempt
    Pause();
    Resume();
    EXPECT_EQ(AppOpenAttempts(), 2);
}

TEST_F(WrapperTest, AResumeAfterAGameAdShowsNoAppOpenAd) {
    // Forty seconds is longer than the 31 s that was enough in the test above, so the spacing
    // between attempts cannot explain a missing ad.
    Seconds(40, 0.5);
    wrapper->StartAdShownWindow();
    EXPECT_TRUE(wrapper->AdShown);
    Pause();
    // Thirty seconds is far beyond the four-second window, so AdShown can still be true only if
    // the window stands still during a pause.
    Seconds(30, 0.5);  // the ad covers the game: the window does not run out meanwhile
    EXPECT_TRUE(wrapper->AdShown);
    Resume();
    // The return to the game uses up the window at once, with no step needed.
    EXPECT_FALSE(wrapper->AdShown);
    EXPECT_EQ(AppOpenAttempts(), 0);
    // The next ordinary return does show one.
    Pause();
    Resume();
    // No time has passed since the suppressed return, so that return did not count as an attempt.
    EXPECT_EQ(AppOpenAttempts(), 1);
}

TEST_F(WrapperTest, AResumeAfterAStandInInterstitialShowsNoAppOpenAd) {
    auto& net = sdk::AdNetwork::Direct();
    // The ad has to stay open until PressClose below, so that the test decides when the return
    // happens.
    net.settings.autoClose = false;
    net.Initialize(nullptr);
    Seconds(1);
    uint64_t ad = net.Load(sdk::AdFormat::Interstitial, "inter-unit");
    // The extra 0.1 s carries the clock past the load delay before readiness is checked.
    Seconds(net.settings.loadDelaySeconds + 0.1);
    ASSERT_TRUE(net.IsReady(ad));
    wrapper->StartAdShownWindow();  // what an adapter does as it shows the ad
    ASSERT_TRUE(net.Show(ad, "NextLevel"));
    // The close button is pressed only after the countdown has run out, with half a second to
    // spare.
    Seconds(net.settings.interstitialCountdownSeconds + 0.5);
    net.PressClose();  // the network reports the return to the game
    // The test sends no resume itself; closing the ad is what ends the window.
    EXPECT_FALSE(wrapper->AdShown);
    EXPECT_EQ(AppOpenAttempts(), 0);
}

TEST_F(WrapperTest, TheAdShownWindowLastsFourSecondsOfForegroundTime) {
    // With the time scale at 0, scaled time stands still, so the window can only end if it is
    // measured in real time. It is open at 3.9 s and closed at 4.1 s.
    Time::SetTimeScale(0);  // real time
    wrapper->StartAdShownWindow();
    Seconds(3.9, 0.05);
    EXPECT_TRUE(wrapper->AdShown);
    Seconds(0.2, 0.05);
    EXPECT_FALSE(wrapper->AdShown);
}

TEST_F(WrapperTest, TheNoInternetLoopRunsOnlyWhenAllowedAndTracksTheConnection) {
    // Off by default: the remote switch is off.
    wrapper->CheckNetworkConnection();
    EXPECT_FALSE(wrapper->IsCheckingNetwork());
    // The loop needs both switches: the remote value is on here while the local flag is still off,
    // and nothing starts until that is on too.
    rc->SetCustomBoolPlaceholder(P::UseNoInternetPopup, 1);
    wrapper->useNoInternetPopup = false;
    wrapper->CheckNetworkConnection();
    EXPECT_FALSE(wrapper->IsCheckingNetwork());
    wrapper->useNoInternetPopup = true;
    Orin_AdsManager::CheckNetworkConnection();
    Orin_AdsManager::CheckNetworkConnection();  // already repeating: one loop
    EXPECT_TRUE(wrapper->IsCheckingNetwork());

    SetOnline(false);
    Log::StartCapture();
    // The checks come every 3 s: the first falls between 2.9 s and 3.1 s, the second at 6 s,
    // inside the later stretch that ends at 6.1 s.
    Seconds(2.9, 0.1);
    EXPECT_FALSE(Log::CapturedContains("internect"));  // first check after 3 s
    Seconds(0.2, 0.1);
    EXPECT_TRUE(Log::CapturedContains("internect off"));
    Log::StopCapture();
    EXPECT_TRUE(panel->activeSelf());
    // The offline check asks both networks to start again. The mediation count was already 1 from
    // start-up, so it becomes 2, while the direct one becomes 1.
    EXPECT_EQ(mediation->Count("InitializeMax"), 2);
    EXPECT_EQ(direct->Count("InitializeAds"), 1);
    SetOnline(true);
    Log::StartCapture();
    Seconds(3, 0.1);
    EXPECT_TRUE(Log::CapturedContains("internect On"));
    Log::StopCapture();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(direct->Count("InitializeAds"), 2);
    // Without the remote store there is no loop.
    GameObject::Destroy(rc->gameObject());
    Step(1);
    // The earlier loop has to be stopped first, or IsCheckingNetwork would still report it and
    // hide the result of the next call.
    wrapper->CancelInvoke();
    wrapper->CheckNetworkConnection();
    EXPECT_FALSE(wrapper->IsCheckingNetwork());
}

TEST_F(WrapperTest, NoAdNoticeShowsForTwoSecondsEvenWhilePaused) {
    // Game time is frozen, so the notice can only disappear if its two seconds are real time:
    // still there at 1.9 s, gone at 2.1 s.
    Time::SetTimeScale(0);
    wrapper->ShowNoAdText();
    EXPECT_TRUE(notice->activeSelf());
    Seconds(1.9, 0.1);
    EXPECT_TRUE(notice->activeSelf());
    Seconds(0.2, 0.1);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(WrapperTest, ASecondWrapperRemovesItselfAndWifiSettingsAreAsked) {
    Log::StartCapture();
    Ref<GameObject> second(GameObject::Create("Wrapper2"));
    second->AddComponent<AdsManagerWrapper>();
    // No step has run yet, so the duplicate is detected while the component is being added. The
    // object itself is gone after the next step.
    EXPECT_TRUE(Log::CapturedContains("Destroy(this.gameObject);Wrapper"));
    Log::StopCapture();
    Step(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdsManagerWrapper::Instance(), wrapper);
    EXPECT_TRUE(wrapper->gameObject()->keptAcrossLoads());
    wrapper->OpenWifiSettings();
    ASSERT_EQ(sdk::SystemScreens::requested().size(), 1u);
    EXPECT_EQ(sdk::SystemScreens::requested()[0], "android.settings.WIFI_SETTINGS");
    // This opens the panel directly; neither the loop nor the connection state is involved.
    wrapper->EnableDisableNoInternetPopup(true);
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
