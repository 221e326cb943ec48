/*
 * Stands in for the two ad networks so that tests can see which requests were made and decide how
 * an ad ends. Each fake registers itself as the adapter in Awake and unregisters in OnDestroy, so
 * creating the component is enough to put it to use. Requests go into a list as text, with the
 * placement after a colon for full-screen shows, and callbacks are held back until the test runs
 * or drops them.
 */
#pragma once
// Adapters that record what the facade asks of them, with their ad readiness set by the test.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "services/ad_network_adapters.h"

namespace orin::testing {

// It is a component and an adapter at once, so the same object is passed for both arguments of
// Register.
struct FakeDirectAdapter : Component, DirectAdNetworkAdapter {
    // Nothing is ready by default; a test has to switch on the ads it needs.
    bool interstitialReady = false, rewardedReady = false, appOpenLoaded = false;
    std::vector<std::string> calls;
    // Showing an ad only stores its callback here. A test calls it to finish the ad, or clears it
    // to act as an ad closed early. There is one slot for each kind, so a second show replaces a
    // callback that is still waiting.
    std::function<void()> pendingInterstitialClose, pendingReward;
    void Awake() override { DirectAdNetworkAdapter::Register(this, this); }
    void OnDestroy() override { DirectAdNetworkAdapter::Unregister(this); }
    void InitializeAds() override { calls.push_back("InitializeAds"); }
    bool IsAdmobInterstitialAvailable() override { calls.push_back("IsAdmobInterstitialAvailable"); return interstitialReady; }
    // The ready flag is not consulted, so a show without a ready ad is recorded as well.
    void ShowInterstitialAd(const std::string& p, std::function<void()> a) override {
        calls.push_back("ShowInterstitialAd:" + p);
        pendingInterstitialClose = std::move(a);
    }
    bool IsAdmobRewardedVideoAvailable() override { calls.push_back("IsAdmobRewardedVideoAvailable"); return rewardedReady; }
    void ShowAdmobRewardedVideo(const std::string& p, std::function<void()> a) override {
        calls.push_back("ShowAdmobRewardedVideo:" + p);
        pendingReward = std::move(a);
    }
    void RequestAndShowAdmobBanner() override { calls.push_back("RequestAndShowAdmobBanner"); }
    void HideAdmobBanner() override { calls.push_back("HideAdmobBanner"); }
    void RequestAndShowAdaptiveBanner() override { calls.push_back("RequestAndShowAdaptiveBanner"); }
    void HideAdaptiveBanner() override { calls.push_back("HideAdaptiveBanner"); }
    void RequestAndShowOpenAppAd() override { calls.push_back("RequestAndShowOpenAppAd"); }
    // Unlike the other two readiness queries, this one leaves no entry in the list.
    bool IsAppOpenAdLoaded() override { return appOpenLoaded; }
    // rfind with position 0 matches only at the start of an entry, so Count("ShowInterstitialAd")
    // also finds "ShowInterstitialAd:NextLevel". An empty prefix would count every entry.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// Works like the direct fake but records under the mediation interface's own method names and
// registers separately, so both can live on one object.
struct FakeMediationAdapter : Component, MediationAdNetworkAdapter {
    bool interstitialReady = false, rewardedReady = false, appOpenReady = false;
    std::vector<std::string> calls;
    std::function<void()> pendingInterstitialClose, pendingReward;
    void Awake() override { MediationAdNetworkAdapter::Register(this, this); }
    void OnDestroy() override { MediationAdNetworkAdapter::Unregister(this); }
    void InitializeMax() override { calls.push_back("InitializeMax"); }
    bool IsInterstitialAvailable() override { calls.push_back("IsInterstitialAvailable"); return interstitialReady; }
    void ShowInterstitial(const std::string& p, std::function<void()> a) override {
        calls.push_back("ShowInterstitial:" + p);
        pendingInterstitialClose = std::move(a);
    }
    bool IsRewardedVideoAvailable() override { calls.push_back("IsRewardedVideoAvailable"); return rewardedReady; }
    void ShowRewardedVideo(const std::string& p, std::function<void()> a) override {
        calls.push_back("ShowRewardedVideo:" + p);
        pendingReward = std::move(a);
    }
    void ShowBannerView() override { calls.push_back("ShowBannerView"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowRectBanner() override { calls.push_back("ShowRectBanner"); }
    void HideRectBanner() override { calls.push_back("HideRectBanner"); }
    void ShowAppOpen() override { calls.push_back("ShowAppOpen"); }
    // Not recorded, so asking about the app-open ad does not change any count.
    bool IsAppOpenReady() override { return appOpenReady; }
    // A short prefix adds up different requests: "Show" would count banners, interstitials and
    // rewarded videos together.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace orin::testing
