// The two ad networks' adapters on the stand-in networks, as the shipped game builds them: what
// each kind of ad does from load to close, where the facade sends each category, rewards handed
// over on the main thread, revenue reports, and the player who has ads removed.
#include <gtest/gtest.h>

#include <thread>

#include "content/service_objects.h"
#include "core/helper.h"
#include "core/save_data.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/attribution.h"
#include "services/ad_unit_settings.h"
#include "services/admob_manager.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"
#include "services_fixture.h"

using namespace orin;
using orin::testing::ServicesTest;
using sdk::AdFormat;
using sdk::AdNetwork;
using P = AD_Placeholders;

namespace {

class AdAdaptersTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (AdNetwork* n : {&AdNetwork::Direct(), &AdNetwork::Mediation()}) {
            n->settings = sdk::AdNetworkSettings{};
            n->settings.autoClose = false;
        }
        s = BuildServiceObjects();
        admob = s.directAds;
        wrapper = s.ads;
        Seconds(1.6);  // both networks initialised and their first loads in
    }
    AdNetwork& Direct() { return AdNetwork::Direct(); }
    AdNetwork& Mediation() { return AdNetwork::Mediation(); }
    // Lets the full-screen ad on screen run down and presses its close button.
    void WatchToTheEnd(AdNetwork& net, double seconds = 10.5) {
        Seconds(seconds);
        net.PressClose();
        Frames(2);
    }
    void Route(P networkSwitch, bool direct) {
        RemoteConfigManager::Instance()->SetCustomBoolPlaceholder(networkSwitch, direct ? 1 : 0);
    }
    static int Events(const std::string& name) {
        int n = 0;
        for (auto& r : sdk::Analytics::Sink()) n += r.name == name;
        return n;
    }

    ServiceObjects s;
    AdmobManager* admob = nullptr;
    AdsManagerWrapper* wrapper = nullptr;
};

TEST_F(AdAdaptersTest, TheDirectNetworkPreloadsEveryKindButTheBannerAndKeepsThePreloadedRectangleHidden) {
    ASSERT_TRUE(admob && admob->isAdmobInitialized);
    EXPECT_EQ(DirectAdNetworkAdapter::Instance(), admob);
    EXPECT_EQ(MediationAdNetworkAdapter::Instance(), wrapper);
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::IsLoaded);
    EXPECT_EQ(admob->admobRewardedViewState, AdViewState::IsLoaded);
    EXPECT_EQ(admob->admobOpenAppViewState, AdViewState::IsLoaded);
    EXPECT_EQ(Direct().showCount(AdFormat::AppOpen), 0);  // preloaded, not shown
    // The rectangle arrives and is put away at once until a screen asks for it.
    EXPECT_EQ(admob->admobAdaptiveViewState, AdViewState::IsLoaded);
    EXPECT_FALSE(admob->forcehideAdp);
    EXPECT_FALSE(Direct().IsVisible(admob->adaptiveBannerView));
    Orin_AdsManager::ShowAdaptiveBanner();
    Frames(2);
    EXPECT_EQ(admob->admobAdaptiveViewState, AdViewState::IsShowing);
    EXPECT_TRUE(Direct().IsVisible(admob->adaptiveBannerView));
    // The live units from the shipped settings are in use.
    EXPECT_EQ(admob->admobInterstitialId, "orin-stunts/direct/interstitial");
}

TEST_F(AdAdaptersTest, AnInterstitialRunsItsActionOnceWhenItClosesAndTheNextOneLoads) {
    int ran = 0;
    Time::SetTimeScale(0.5f);
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", [&] { ++ran; }, true);
    Frames(2);
    ASSERT_EQ(admob->admobInterstitialViewState, AdViewState::IsShowing);
    EXPECT_EQ(Events("NextLevel_shown"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);  // the game is behind the ad
    EXPECT_TRUE(wrapper->AdShown);
    Direct().PressClose();  // the close button is not there yet
    Frames(1);
    EXPECT_EQ(ran, 0);
    WatchToTheEnd(Direct(), 5.2);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::IsLoading);  // the next one
    Seconds(1.2);
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::IsLoaded);
    EXPECT_EQ(ran, 1);
}

TEST_F(AdAdaptersTest, ShowsBeforeTheLoadAndLoadsThatFail) {
    Direct().settings.fill = false;
    // Used up, then reloaded without fill: back to Idle, and the facade goes on without an ad.
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Frames(1);
    WatchToTheEnd(Direct(), 5.2);
    Seconds(1.2);
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::Idle);
    int ran = 0;
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", [&] { ++ran; }, true);
    EXPECT_EQ(ran, 1);  // no ad: the action runs at once
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::IsLoading);  // and a retry is under way
    // Asked again while that load runs: the adapter does nothing with it.
    admob->ShowInterstitialAd("NextLevel", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    Seconds(1.2);
    EXPECT_EQ(admob->admobInterstitialViewState, AdViewState::Idle);  // that retry had no fill either
    Direct().settings.fill = true;
    EXPECT_FALSE(admob->IsAdmobInterstitialAvailable());  // ... and the next question asks again
    Seconds(1.2);
    EXPECT_TRUE(admob->IsAdmobInterstitialAvailable());
    // The rewarded ad behaves alike, and tells the player there is no video.
    admob->admobRewardedViewState = AdViewState::Idle;
    Direct().settings.fill = false;
    Log::StartCapture();
    admob->RequestRewardedVideo();
    Seconds(1.2);
    EXPECT_TRUE(Log::CapturedContains("Rewarded ad failed to load an ad with error : No fill"));
    Log::StopCapture();
    // A screen keeping its button in step asks quietly; the player who asks is told.
    EXPECT_FALSE(Orin_AdsManager::IsRewardedVideoReady());
    EXPECT_FALSE(wrapper->NoAdText->activeSelf());
    EXPECT_FALSE(Orin_AdsManager::IsRewardedVideoAvailable());
    EXPECT_TRUE(wrapper->NoAdText->activeSelf());
}

TEST_F(AdAdaptersTest, ARewardedAdPaysOnceOnTheMainThreadWhenWatchedAndNothingWhenLeftEarly) {
    int paid = 0;
    bool onMainThread = false;
    auto main = std::this_thread::get_id();
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] {
        ++paid;
        onMainThread = std::this_thread::get_id() == main;
    });
    Frames(2);
    ASSERT_EQ(admob->admobRewardedViewState, AdViewState::IsShowing);
    Seconds(3.0);
    Direct().PressClose();  // left early
    Frames(2);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(AdmobManager::onRewardedVideoAdsCompleteAction);
    Seconds(1.2);
    ASSERT_TRUE(Orin_AdsManager::IsRewardedVideoAvailable());  // the next one loaded
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] {
        ++paid;
        onMainThread = std::this_thread::get_id() == main;
    });
    WatchToTheEnd(Direct());
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(Events("DoubleRereward_shown"), 2);
    Seconds(2.0);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdAdaptersTest, TwoFullScreenAdsAtOnceNeverLeaveTheGameWaiting) {
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Frames(1);
    int paid = 0;
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "DoubleRereward", [&] { ++paid; });
    Frames(2);
    EXPECT_EQ(admob->admobRewardedViewState, AdViewState::IsLoading);  // failed to show, reloading
    EXPECT_EQ(paid, 0);
    // An interstitial whose show fails runs its action instead of waiting for a close.
    Direct().settings.failShows = true;
    WatchToTheEnd(Direct(), 5.2);
    Seconds(1.2);
    int ran = 0;
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", [&] { ++ran; }, true);
    Frames(2);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdAdaptersTest, ABannerAskedForDuringItsFirstLoadAppearsWhenLoadedEvenIfHiddenMeanwhile) {
    Orin_AdsManager::ShowBanner();
    EXPECT_EQ(admob->admobBannerViewState, AdViewState::IsLoading);
    Orin_AdsManager::ShowBanner();  // nothing new while it loads
    EXPECT_EQ(Direct().loadRequests(AdFormat::Banner), 1);
    Orin_AdsManager::HideBanner();
    Seconds(1.2);
    EXPECT_EQ(admob->admobBannerViewState, AdViewState::IsShowing);
    EXPECT_TRUE(Direct().IsVisible(admob->admobBannerView));
    EXPECT_TRUE(admob->simpleBanner->activeSelf());
    EXPECT_TRUE(GameObject::Find("AdBanner"));
    Orin_AdsManager::HideBanner();
    Frames(2);
    EXPECT_EQ(admob->admobBannerViewState, AdViewState::IsLoaded);
    EXPECT_FALSE(admob->simpleBanner->activeSelf());
    EXPECT_FALSE(GameObject::Find("AdBanner"));
    Orin_AdsManager::ShowBanner();  // loaded: shown at once, the same banner object
    Frames(1);
    EXPECT_TRUE(Direct().IsVisible(admob->admobBannerView));
    EXPECT_EQ(Direct().loadRequests(AdFormat::Banner), 1);
}

TEST_F(AdAdaptersTest, PaidEventsReachTheAttributionServiceAndMediationImpressionsReachAnalytics) {
    Direct().settings.interstitialValueMicros = 12345;
    sdk::Attribution::ClearReports();
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Frames(2);
    auto reports = sdk::Attribution::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].source, sdk::AdRevenueSource::DirectNetwork);
    EXPECT_NEAR(reports[0].revenue, 0.012345, 1e-9);
    EXPECT_EQ(reports[0].currency, "USD");
    EXPECT_EQ(reports[0].parameters["ecpm_payload"], "12345");
    EXPECT_EQ(reports[0].parameters["ad_unit"], "orin-stunts/direct/interstitial");
    EXPECT_EQ(reports[0].parameters["ad_type"], "AdValue");
    EXPECT_EQ(Events("ad_impression"), 0);  // the direct network sends no analytics event
    WatchToTheEnd(Direct(), 5.2);

    Route(P::AdmobInterstitial, false);
    FirebaseAnalytics::isInitialized = true;
    sdk::Attribution::ClearReports();
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Frames(2);
    reports = sdk::Attribution::Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].source, sdk::AdRevenueSource::MediationNetwork);
    EXPECT_EQ(reports[0].parameters["ad_unit"], "orin-stunts/mediation/interstitial");
    EXPECT_EQ(reports[0].parameters["ad_type"], "INTER");
    std::vector<std::string> names;
    for (auto& r : sdk::Analytics::Sink())
        if (r.name == "ad_impression")
            for (auto& p : r.parameters) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                               "currency"}));
}

TEST_F(AdAdaptersTest, ReturningToTheGameShowsAnAppOpenAdButNotAfterOneOfTheGamesOwnAds) {
    Engine::Get().BroadcastApplicationPause(true);
    Engine::Get().BroadcastApplicationPause(false);
    Frames(2);
    EXPECT_EQ(Direct().showCount(AdFormat::AppOpen), 1);
    EXPECT_EQ(admob->admobOpenAppViewState, AdViewState::IsShowing);
    WatchToTheEnd(Direct(), 3.2);
    EXPECT_EQ(admob->admobOpenAppViewState, AdViewState::Idle);
    Seconds(1.5);
    int loads = Direct().loadRequests(AdFormat::AppOpen);
    Seconds(0.7);  // two seconds after the close, the next one is preloaded
    EXPECT_EQ(Direct().loadRequests(AdFormat::AppOpen), loads + 1);
    Seconds(1.2);
    EXPECT_EQ(admob->admobOpenAppViewState, AdViewState::IsLoaded);
    // An interstitial sends the game to the background and back: no app-open ad on that return.
    Seconds(31);
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
    Frames(1);
    WatchToTheEnd(Direct(), 5.2);
    EXPECT_EQ(Direct().showCount(AdFormat::AppOpen), 1);
}

TEST_F(AdAdaptersTest, TheNetworkSwitchesPickTheNetworkOfEachCategory) {
    struct Case {
        P networkSwitch;
        AdFormat format;
    };
    for (Case c : {Case{P::AdmobInterstitial, AdFormat::Interstitial}, Case{P::AdmobRewardedVideo, AdFormat::Rewarded},
                   Case{P::AdmobBanner, AdFormat::Banner}}) {
        for (bool direct : {true, false}) {
            SCOPED_TRACE(std::string(sdk::AdFormatName(c.format)) + (direct ? " direct" : " mediation"));
            Route(c.networkSwitch, direct);
            Orin_AdsManager::HideBanner();
            Frames(1);
            int before[2] = {Direct().showCount(c.format), Mediation().showCount(c.format)};
            if (c.format == AdFormat::Interstitial) Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", nullptr, true);
            if (c.format == AdFormat::Rewarded) Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "FreeCoins", [] {});
            if (c.format == AdFormat::Banner) Orin_AdsManager::ShowBanner();
            Seconds(1.3);
            EXPECT_EQ(Direct().showCount(c.format) - before[0], direct ? 1 : 0);
            EXPECT_EQ(Mediation().showCount(c.format) - before[1], direct ? 0 : 1);
            if (c.format == AdFormat::Banner) Orin_AdsManager::HideBanner();
            WatchToTheEnd(direct ? Direct() : Mediation());
            Seconds(1.2);
        }
    }
}

TEST_F(AdAdaptersTest, APlayerWithoutAdsGetsOnlyTheRewardedAdsTheyAskFor) {
    Helper::RemoveAds();  // as a daily reward or an offer does it
    ASSERT_TRUE(SaveData::Instance().RemoveAds);
    Frames(2);
    int shownBefore[2] = {Direct().showCount(AdFormat::Banner), Mediation().showCount(AdFormat::Banner)};
    int ran = 0;
    Orin_AdsManager::ShowInterstitial(P::NextBtn, "NextLevel", [&] { ++ran; }, true);
    Orin_AdsManager::ShowBanner();
    Orin_AdsManager::ShowAdaptiveBanner();
    Orin_AdsManager::ShowAppOpen();
    Engine::Get().BroadcastApplicationPause(true);
    Engine::Get().BroadcastApplicationPause(false);
    Seconds(1.5);
    EXPECT_EQ(ran, 1);  // the game goes on as without an ad
    EXPECT_FALSE(Orin_AdsManager::IsInterstitialLoaded());
    EXPECT_FALSE(Orin_AdsManager::IsAppOpenReady());
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::MRec, AdFormat::AppOpen})
        EXPECT_EQ(Direct().showCount(f) + Mediation().showCount(f), 0) << sdk::AdFormatName(f);
    EXPECT_EQ(Direct().showCount(AdFormat::Banner), shownBefore[0]);
    EXPECT_EQ(Mediation().showCount(AdFormat::Banner), shownBefore[1]);
    EXPECT_FALSE(GameObject::Find("AdBanner"));
    int paid = 0;
    ASSERT_TRUE(Orin_AdsManager::IsRewardedVideoAvailable());
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "FreeCoins", [&] { ++paid; });
    WatchToTheEnd(Direct());
    EXPECT_EQ(paid, 1);
}

TEST_F(AdAdaptersTest, TheMediationRewardArrivesThroughTheFlagInTheFrameAfterTheNetworkReportsIt) {
    Route(P::AdmobRewardedVideo, false);
    ASSERT_TRUE(wrapper->InitSucceded);
    ASSERT_TRUE(Orin_AdsManager::IsRewardedVideoAvailable());
    int paid = 0;
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "FreeCoins", [&] { ++paid; });
    Seconds(10.0);
    // The network has reported the reward on its thread; the main thread picks it up.
    sdk::Worker::DrainAll();
    sdk::MainThread::RunPending();
    EXPECT_TRUE(wrapper->isRewarded);
    EXPECT_EQ(paid, 0);
    Step(1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(wrapper->isRewarded);
    WatchToTheEnd(Mediation(), 0.1);
    EXPECT_EQ(paid, 1);
    // A display failure: time scale back to 1, a new load, no reward.
    Seconds(2.5);
    ASSERT_TRUE(Orin_AdsManager::IsRewardedVideoAvailable());
    Mediation().settings.failShows = true;
    Time::SetTimeScale(0.25f);
    int loads = Mediation().loadRequests(AdFormat::Rewarded);
    Orin_AdsManager::ShowRewardedVideo(P::CanShowRewarded, "FreeCoins", [&] { ++paid; });
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Mediation().loadRequests(AdFormat::Rewarded), loads + 1);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdAdaptersTest, AMediationBannerRefreshPutsTheBannerBackAfterAScreenHidIt) {
    Route(P::AdmobBanner, false);
    // Created at start-up at the top; once loaded it shows when a screen asks for a banner.
    ASSERT_TRUE(wrapper->bannerLoaded);
    Orin_AdsManager::ShowBanner();
    EXPECT_TRUE(wrapper->BannerShown);
    EXPECT_TRUE(wrapper->BannerBar->activeSelf());
    Orin_AdsManager::HideBanner();
    EXPECT_FALSE(wrapper->BannerShown);
    EXPECT_FALSE(wrapper->BannerBar->activeSelf());
    // The network's own reload of its banner view: the loaded event shows it again.
    ASSERT_TRUE(Mediation().Reload(wrapper->bannerAdId()));
    Seconds(1.2);
    EXPECT_TRUE(wrapper->BannerShown);
    // ... unless the gate says no.
    Orin_AdsManager::HideBanner();
    RemoteConfigManager::Instance()->SetCustomBoolPlaceholder(P::CanShowBanner, 0);
    ASSERT_TRUE(Mediation().Reload(wrapper->bannerAdId()));
    Seconds(1.2);
    EXPECT_FALSE(wrapper->BannerShown);
}

TEST_F(AdAdaptersTest, MediationStartUpWithTestUnitsOrWithoutItsKey) {
    EXPECT_EQ(Mediation().debuggerOpenCount(), 0);
    EXPECT_EQ(wrapper->InterID, "orin-stunts/mediation/interstitial");
    // A second run with test units, and one without the key.
    struct Case {
        AdsType type;
        std::string key;
    };
    for (Case c : {Case{AdsType::TestAds, "k"}, Case{AdsType::LiveAds, ""}}) {
        wrapper->InitSucceded = false;
        wrapper->adType = c.type;
        wrapper->SdkKey = c.key;
        Log::StartCapture();
        wrapper->InitializeMax();
        Seconds(0.5);
        bool missingKey = Log::CapturedContains("MaxSDK_ID_Not_Found");
        Log::StopCapture();
        if (c.key.empty()) {
            EXPECT_TRUE(missingKey);
            EXPECT_FALSE(wrapper->InitSucceded);
        } else {
            EXPECT_TRUE(wrapper->InitSucceded);
            EXPECT_EQ(wrapper->InterID, "mediation-test/interstitial");
            EXPECT_EQ(wrapper->RewardedID, "mediation-test/rewarded");
            EXPECT_EQ(wrapper->BannerID, "mediation-test/banner");
            EXPECT_EQ(wrapper->RectBannerID, "mediation-test/rectangle");
            EXPECT_EQ(wrapper->AppOpenID, "mediation-test/app-open");
            EXPECT_EQ(Mediation().debuggerOpenCount(), 1);
        }
    }
}

TEST(AdNetworkSettingsFile, WrongMembersAreSkippedAndTheRestApplies) {
    sdk::AdNetworkSettings s;
    s.ApplyDocument(R"({"standIn": {"direct": {"fill": "no", "loadDelaySeconds": 2.5, "failShows": true,
                        "rewardedCountdownSeconds": -4, "bannerRefreshSeconds": 1e9}}})",
                    "direct");
    EXPECT_TRUE(s.fill);
    EXPECT_DOUBLE_EQ(s.loadDelaySeconds, 2.5);
    EXPECT_TRUE(s.failShows);
    EXPECT_DOUBLE_EQ(s.rewardedCountdownSeconds, 10.0);
    EXPECT_DOUBLE_EQ(s.bannerRefreshSeconds, 30.0);
    sdk::AdNetworkSettings untouched;
    untouched.ApplyDocument("[1, 2", "direct");
    untouched.ApplyDocument(R"({"standIn": []})", "direct");
    EXPECT_DOUBLE_EQ(untouched.loadDelaySeconds, 1.0);
}

}  // namespace
