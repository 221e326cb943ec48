/*
 * Puts the ad facade through its paths with two fake adapters in place of real networks, reading
 * results from their recorded calls, the analytics sink, the log and the time scale. A request
 * first meets a gate (connection, remote store, master and category switches), then a remote
 * switch picks the direct or the mediation network, and a placement switch can still rule out a
 * full-screen ad. The fakes hold callbacks back, so a test fires them by hand to play an ad
 * closing or a reward being earned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/helper.h"
#include "core/save_data.h"
#include "fake_ad_adapters.h"
#include "platform/sdk/analytics.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::FakeDirectAdapter;
using orin::testing::FakeMediationAdapter;
using orin::testing::ServicesTest;
using P = AD_Placeholders;

namespace {

class AdsFacadeTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        GameObject::Create("Analytics")->AddComponent<FirebaseAnalytics>();
        rcObject = GameObject::Create("RemoteConfig");
        rc = rcObject->AddComponent<RemoteConfigManager>();
        auto* adapters = GameObject::Create("Ads");
        direct = adapters->AddComponent<FakeDirectAdapter>();
        mediation = adapters->AddComponent<FakeMediationAdapter>();
        Frames(6);  // analytics ready; the remote store keeps its defaults (no document)
        ASSERT_TRUE(FirebaseAnalytics::isReady);
        // Set last, after the frames, as a marker: a later reading of 1.0 shows that the facade
        // resumed the game, while 0.25 shows that it left time alone.
        Time::SetTimeScale(0.25f);  // as a paused screen leaves it
    }
    // Edits the live list directly, so nothing is written to preferences. A placeholder with no
    // entry is passed over without an error.
    void Set(P p, bool v) {
        for (auto& var : rc->remoteConfigVariables)
            if (var.placeholderName == p) var.boolValue = v;
    }
    // Joins the three fields of a record so that a test can compare the whole history at once,
    // catching extra events as well as missing ones.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : sdk::Analytics::Sink()) out.push_back(r.name + "|" + r.parameter + "|" + r.value);
        return out;
    }
    // Plain pointers into the running scene: SetUp assigns them anew, so nothing read through them
    // before a manual restart may be used after it.
    GameObject* rcObject = nullptr;
    RemoteConfigManager* rc = nullptr;
    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
};

TEST_F(AdsFacadeTest, TheGateDropsEveryRequestSilently) {
    enum Gate { Offline, NoStore, AllAdsHidden, CategoryOff };
    for (Gate g : {Offline, NoStore, AllAdsHidden, CategoryOff}) {
        // The test framework has already called SetUp and will call TearDown at the end, so
        // tearing down first keeps the two paired on every pass.
        TearDown();  // each case on a fresh engine
        SetUp();
        direct->interstitialReady = direct->rewardedReady = direct->appOpenLoaded = true;
        if (g == Offline) SetOnline(false);
        if (g == NoStore) {
            // The step lets the removal finish before the instance is checked. From here rc points
            // to a dead component, so Set must not be called in this case.
            GameObject::Destroy(rcObject);
            Step(1);
            ASSERT_EQ(RemoteConfigManager::Instance(), nullptr);
        }
        if (g == AllAdsHidden) Set(P::HideAllAds, true);
        if (g == CategoryOff) {
            for (P p : {P::CanShowInterstitial, P::CanShowRewarded, P::CanShowBanner, P::CanShowAdaptiveBanner,
                        P::CanShowAppOpen})
                Set(p, false);
        }
        int runs = 0;
        // Unlike a placement that is switched off, a closed gate doesn't run the action even when
        // it is marked as needed, and sends no event.
        Orin_AdsManager::ShowInterstitial(P::ReplayBtn, "Retry - Level : 3", [&] { ++runs; }, true);
        Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", [&] { ++runs; }, true);
        Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++runs; });
        Orin_AdsManager::ShowRewardedVideo(P::SettingBtn, "DoubleRereward", [&] { ++runs; });
        Orin_AdsManager::ShowBanner();
        Orin_AdsManager::ShowAdaptiveBanner();
        Orin_AdsManager::ShowAppOpen();
        EXPECT_FALSE(Orin_AdsManager::IsInterstitialLoaded()) << g;
        EXPECT_FALSE(Orin_AdsManager::IsRewardedVideoAvailable()) << g;
        EXPECT_FALSE(Orin_AdsManager::IsAppOpenReady()) << g;
        EXPECT_EQ(runs, 0) << g;
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f) << g;
        EXPECT_TRUE(direct->calls.empty()) << g;
        EXPECT_TRUE(mediation->calls.empty()) << g;
        EXPECT_TRUE(Events().empty()) << g;
    }
}

// One row of inputs and expected results. An event is expected only when an action was passed and
// no ad was shown.
struct InterstitialCase {
    const char* what;
    bool placementOn, adReady, withAction, actionNeeded;
    int runsAtOnce;
    float timeScale;
    bool eventSent, shown;
};

TEST_F(AdsFacadeTest, ShowInterstitialCases) {
    // Trace of the third row: ReplayBtn is off and the action is needed, so it runs at once (0 to
    // 1), time goes from 0.25 to 1.0 and the event is sent. The first row has no action and leaves
    // time at 0.25.
    const std::vector<InterstitialCase> cases = {
        {"placement off, no action", false, true, false, true, 0, 0.25f, false, false},
        {"placement off, action not needed", false, true, true, false, 0, 1.0f, true, false},
        {"placement off, action needed", false, true, true, true, 1, 1.0f, true, false},
        {"no ad, no action", true, false, false, true, 0, 1.0f, false, false},
        {"no ad, action needed", true, false, true, true, 1, 1.0f, true, false},
        {"no ad, action not needed", true, false, true, false, 0, 1.0f, true, false},
        {"ad ready, action not needed", true, true, true, false, 0, 0.25f, false, true},
    };
    for (bool directNetwork : {true, false}) {
        for (const auto& c : cases) {
            TearDown();
            SetUp();
            Set(P::AdmobInterstitial, directNetwork);
            Set(P::ReplayBtn, c.placementOn);
            direct->interstitialReady = mediation->interstitialReady = c.adReady;
            int runs = 0;
            std::function<void()> action;
            if (c.withAction) action = [&] { ++runs; };
            Log::StartCapture();
            Orin_AdsManager::ShowInterstitial(P::ReplayBtn, "Retry - Level : 3", action, c.actionNeeded);
            // The same text is expected when the placement is on but no ad was ready, so it
            // doesn't prove that the switch was off.
            bool logged = Log::CapturedContains("ReplayBtn_no ad to Shopw by RC");
            Log::StopCapture();
            std::string label = std::string(c.what) + (directNetwork ? " (direct)" : " (mediation)");
            EXPECT_EQ(runs, c.runsAtOnce) << label;
            EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale) << label;
            EXPECT_EQ(logged, c.eventSent) << label;
            const std::string event = "Retry - Level : 3_called_without_ad";
            EXPECT_EQ(Events(), c.eventSent ? std::vector<std::string>{event + "|" + event + "|" + event}
                                            : std::vector<std::string>{})
                << label;
            int shows = directNetwork ? direct->Count("ShowInterstitialAd:Retry - Level : 3")
                                      : mediation->Count("ShowInterstitial:Retry - Level : 3");
            EXPECT_EQ(shows, c.shown ? 1 : 0) << label;
            if (c.shown) {
                // The network runs the action when the ad closes, whatever IsActionNeeded says.
                auto& close = directNetwork ? direct->pendingInterstitialClose : mediation->pendingInterstitialClose;
                // Calling an empty std::function would throw, hence the assertion first. Only the
                // last row gets here, with runs still at 0.
                ASSERT_TRUE(close) << label;
                close();
                EXPECT_EQ(runs, 1) << label;
            }
        }
    }
}

TEST_F(AdsFacadeTest, TheSelectedNetworkIsNeverSwappedForTheOther) {
    Set(P::AdmobInterstitial, true);
    Set(P::AdmobRewardedVideo, true);
    // The chosen network has nothing while the other has both kinds ready, so a fallback would
    // show up as a recorded mediation call or a reward.
    direct->interstitialReady = direct->rewardedReady = false;
    mediation->interstitialReady = mediation->rewardedReady = true;
    int rewards = 0;
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++rewards; });
    EXPECT_EQ(direct->Count("Show"), 0);
    EXPECT_TRUE(mediation->calls.empty());
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsFacadeTest, AMissingAdapterIsLoggedAndNothingRuns) {
    // This takes the mediation fake away too, since it sits on the same object. The new one shows
    // that a ready second network doesn't step in.
    GameObject::Destroy(direct->gameObject());
    Step(1);
    mediation = GameObject::Create("Mediation")->AddComponent<FakeMediationAdapter>();
    mediation->interstitialReady = mediation->rewardedReady = true;
    Set(P::AdmobInterstitial, true);
    Set(P::AdmobRewardedVideo, true);
    Set(P::AdmobBanner, true);
    Set(P::AdmobAdaptiveBanner, true);
    int runs = 0;
    Log::StartCapture();
    Orin_AdsManager::ShowInterstitial(P::HomeBtn, "ExitGame", [&] { ++runs; }, true);
    // The second request has its placement off, which would normally run the needed action. With
    // no adapter it is only logged, so the missing adapter takes precedence over the placement
    // switch.
    Set(P::HomeBtn, false);
    Orin_AdsManager::ShowInterstitial(P::HomeBtn, "ExitGame", [&] { ++runs; }, true);
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++runs; });
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowAdaptiveBanner();
    auto lines = Log::StopCapture();
    auto count = [&](const std::string& text) {
        int n = 0;
        for (auto& l : lines) n += l.text == text;
        return n;
    };
    // Two interstitial requests and one rewarded request make three; the banners log their own
    // texts.
    EXPECT_EQ(count("AdmobManager.Instance Not Found"), 3);
    EXPECT_EQ(count("AdmobManager.Instance banner Not Found"), 1);
    EXPECT_EQ(count("AdmobManager.Instance AdaptiveBanner Not Found"), 1);
    EXPECT_EQ(runs, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_TRUE(mediation->calls.empty());

    // And the mediation network's adapter, when that one is picked and absent.
    GameObject::Destroy(mediation->gameObject());
    Step(1);
    Set(P::AdmobInterstitial, false);
    Log::StartCapture();
    Orin_AdsManager::ShowInterstitial(P::ReplayBtn, "Retry", [&] { ++runs; }, true);
    EXPECT_TRUE(Log::CapturedContains("AdsManagerWrapper.Instance Not Found"));
    Log::StopCapture();
    EXPECT_EQ(runs, 0);
}

TEST_F(AdsFacadeTest, RewardedVideoCases) {
    for (bool directNetwork : {true, false}) {
        TearDown();
        SetUp();
        Set(P::AdmobRewardedVideo, directNetwork);
        // The count goes 0, 1, 1, 2: granted by the switched-off placement, unchanged with no ad
        // ready, and granted again only after the pending reward is fired.
        int rewards = 0;
        // A placement switch that forbids the ad grants without one.
        Set(P::SettingBtn, false);
        Log::StartCapture();
        Orin_AdsManager::ShowRewardedVideo(P::SettingBtn, "DoubleRereward", [&] { ++rewards; });
        EXPECT_TRUE(Log::CapturedContains("SettingBtn_no ad to Shopw by RC"));
        Log::StopCapture();
        EXPECT_EQ(rewards, 1);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Events(), std::vector<std::string>{"DoubleRereward_called_without_ad|DoubleRereward_called_without_ad|"
                                                     "DoubleRereward_called_without_ad"});
        // No ad ready: nothing granted.
        Log::StartCapture();
        // The log speaks of both networks whichever one is selected. Unlike an interstitial, a
        // rewarded request without a ready ad doesn't run its action.
        Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++rewards; });
        EXPECT_TRUE(Log::CapturedContains("Both Rewarded Video Not Available"));
        Log::StopCapture();
        EXPECT_EQ(rewards, 1);
        // Ready: routed; the reward runs only when the network says it was earned.
        direct->rewardedReady = mediation->rewardedReady = true;
        EXPECT_TRUE(Orin_AdsManager::IsRewardedVideoAvailable());
        Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++rewards; });
        auto& pending = directNetwork ? direct->pendingReward : mediation->pendingReward;
        EXPECT_EQ(directNetwork ? direct->Count("ShowAdmobRewardedVideo:DoubleRereward")
                                : mediation->Count("ShowRewardedVideo:DoubleRereward"),
                  1);
        EXPECT_EQ(rewards, 1);
        ASSERT_TRUE(pending);
        pending();
        EXPECT_EQ(rewards, 2);
    }
}

TEST_F(AdsFacadeTest, BannersRouteAndHideEvenWhileAdsAreOff) {
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowAdaptiveBanner();
    EXPECT_EQ(direct->Count("RequestAndShowAdmobBanner"), 1);
    EXPECT_EQ(direct->Count("RequestAndShowAdaptiveBanner"), 1);
    // Ads switched off and offline: hiding still works, showing does not.
    Set(P::HideAllAds, true);
    SetOnline(false);
    Orin_AdsManager::ShowBanner();
    // Hiding skips the connection and master switch checks, otherwise a banner already on screen
    // would stay there once ads are turned off.
    Orin_AdsManager::HideBanner();
    Orin_AdsManager::HideAdaptiveBanner();
    EXPECT_EQ(direct->Count("RequestAndShowAdmobBanner"), 1);
    EXPECT_EQ(direct->Count("HideAdmobBanner"), 1);
    EXPECT_EQ(direct->Count("HideAdaptiveBanner"), 1);
    // With the category off there is nothing to hide.
    Set(P::CanShowBanner, false);
    Log::StartCapture();
    Orin_AdsManager::HideBanner();
    EXPECT_TRUE(Log::CapturedContains("No Banner Ads to Hide"));
    Log::StopCapture();
    EXPECT_EQ(direct->Count("HideAdmobBanner"), 1);
    // Removing ads hides the banners on screen, and no later screen brings one back.
    Set(P::HideAllAds, false);
    Set(P::CanShowBanner, true);
    SetOnline(true);
    Helper::RemoveAds();
    EXPECT_EQ(direct->Count("HideAdmobBanner"), 2);
    EXPECT_EQ(direct->Count("HideAdaptiveBanner"), 2);
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowAdaptiveBanner();
    EXPECT_EQ(direct->Count("RequestAndShowAdmobBanner"), 1);
    EXPECT_EQ(direct->Count("RequestAndShowAdaptiveBanner"), 1);
    // A player who has ads: the mediation network's banner and rectangle.
    SaveData::Instance().RemoveAds = false;
    Set(P::AdmobBanner, false);
    Set(P::AdmobAdaptiveBanner, false);
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowAdaptiveBanner();
    Orin_AdsManager::RemoveAdvertisements();
    // Comparing the full list in order also proves that nothing earlier in this test reached
    // mediation.
    EXPECT_EQ(mediation->calls, (std::vector<std::string>{"ShowBannerView", "ShowRectBanner", "HideBanner", "HideRectBanner"}));
}

TEST_F(AdsFacadeTest, AppOpenAndTheMainMenuStorePageFlag) {
    // Mediation path: the flag suppresses the ad and is cleared.
    Set(P::AdmobAppOpen, false);
    AppOpenFlags::DontShowAppOpen = true;
    // The flag works for one request: this call uses it up, so the next one shows the ad.
    Orin_AdsManager::ShowAppOpen();
    EXPECT_EQ(mediation->Count("ShowAppOpen"), 0);
    EXPECT_FALSE(AppOpenFlags::DontShowAppOpen);
    Orin_AdsManager::ShowAppOpen();
    EXPECT_EQ(mediation->Count("ShowAppOpen"), 1);
    // Direct path: shown despite the flag, which is still cleared.
    Set(P::AdmobAppOpen, true);
    AppOpenFlags::DontShowAppOpen = true;
    Orin_AdsManager::ShowAppOpen();
    EXPECT_EQ(direct->Count("RequestAndShowOpenAppAd"), 1);
    EXPECT_FALSE(AppOpenFlags::DontShowAppOpen);
    // When the gate fails the flag keeps its value.
    AppOpenFlags::DontShowAppOpen = true;
    SetOnline(false);
    // The gate is checked before the flag is touched, so a request dropped offline doesn't use up
    // the suppression meant for a later one.
    Orin_AdsManager::ShowAppOpen();
    EXPECT_TRUE(AppOpenFlags::DontShowAppOpen);
    SetOnline(true);
    direct->appOpenLoaded = true;
    EXPECT_TRUE(Orin_AdsManager::IsAppOpenReady());
    // The direct ad is still loaded, yet readiness turns false because the direct network is no
    // longer the selected one.
    Set(P::AdmobAppOpen, false);
    EXPECT_FALSE(Orin_AdsManager::IsAppOpenReady());
    EXPECT_FALSE(Orin_AdsManager::IsRemoveAds());
    EXPECT_FALSE(Orin_AdsManager::IsRewardedInterstitialAvailable());
}

}  // namespace
