#pragma once
// The direct ad network's adapter: initialisation, an anchored banner, the 300x250 rectangle,
// app-open, interstitial and rewarded ads. One loaded ad object per kind with its AdViewState;
// paid revenue goes to the attribution service. The network answers on its own thread; every
// answer is handed to the main thread before it touches the game (time scale, actions,
// analytics). One persistent object; a later copy destroys itself.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/ad_network_adapters.h"

namespace orin {

class GameObject;
namespace sdk {
struct AdEvent;
enum class AdPosition;
}  // namespace sdk

enum class AdViewState : int { Idle = 0, IsLoading = 1, IsLoaded = 2, IsShowing = 3 };
enum class AdType : int { TestAds = 0, LiveAds = 1 };
const char* ToString(AdViewState s);

class AdmobManager : public Component, public DirectAdNetworkAdapter {
public:
    static AdmobManager* instance();
    static std::function<void()> onRewardedVideoAdsCompleteAction;

    // The network's public test units, used with AdType::TestAds.
    static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/3419835294";
    static constexpr const char* kTestRewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";

    AdType adType = AdType::LiveAds;
    // Live units (settings).
    std::string admobBannerAdId, admobAdaptiveBannerAdId, admobInterstitialAdId, rewardedVideoAdId, appOpenAdId,
        admobRewardedInterstitialAdId, liveAppId;
    // Units in use (filled at start).
    std::string admobBannerId, admobAdaptiveId, admobInterstitialId, admobRewardedId, admobOpenAppAdsId,
        admobRewardedInterstitialId, appID;
    std::string TestAppId = kTestAppId;

    // The network's ad objects (0: none).
    uint64_t admobBannerView = 0, adaptiveBannerView = 0, admobInterstitialView = 0, admobRewardVideoView = 0,
             admobOpenAppView = 0;
    AdViewState admobBannerViewState = AdViewState::Idle, admobAdaptiveViewState = AdViewState::Idle,
                admobInterstitialViewState = AdViewState::Idle, admobRewardedViewState = AdViewState::Idle,
                admobOpenAppViewState = AdViewState::Idle;
    bool isAdmobInitialized = false;
    int bannerPosition = 0;          // sdk::AdPosition: where the banner sits (scene setting)
    int adaptiveBannerPosition = 3;  // sdk::AdPosition::BottomLeft
    Ref<GameObject> simpleBanner;    // backdrop shown while the banner is on screen
    bool forcehideAdp = true;
    std::function<void()> InterstitialRewardAction;
    std::string InterstitialAdplacement, RewardedPlacemnetName;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // DirectAdNetworkAdapter
    void InitializeAds() override;
    bool IsAdmobInterstitialAvailable() override;
    void ShowInterstitialAd(const std::string& adplacement, std::function<void()> InterCompleteAction) override;
    bool IsAdmobRewardedVideoAvailable() override;
    bool IsAdmobRewardedVideoReady() override;
    void ShowAdmobRewardedVideo(const std::string& adPlacementname, std::function<void()> RewardAction) override;
    void RequestAndShowAdmobBanner() override;
    void HideAdmobBanner() override;
    void RequestAndShowAdaptiveBanner() override;
    void HideAdaptiveBanner() override;
    void RequestAndShowOpenAppAd() override;
    bool IsAppOpenAdLoaded() override;

    bool IsInternetAvailable() const;
    void LoadBannerAd();
    void LoadAdaptiveBannerAd();
    void LoadAppOpenAd();
    void LoadAppOpenOnly();
    void RequestAdmobInterstitial();
    void RequestRewardedVideo();

    // Main thread: one event of the network (the listener posts each one here).
    void HandleEvent(const sdk::AdEvent& e);

private:
    void ChooseIds();
    bool Preload(int categorySwitch, int networkSwitch) const;
    void LoadAppOpen(bool showWhenLoaded);
    void ShowBannerNow();
    void HideBannerNow();
    void HideRectangleNow();
    void ReportRevenue(const sdk::AdEvent& e, const std::string& unit);
    void OnBannerEvent(const sdk::AdEvent& e);
    void OnRectangleEvent(const sdk::AdEvent& e);
    void OnAppOpenEvent(const sdk::AdEvent& e);
    void OnInterstitialEvent(const sdk::AdEvent& e);
    void OnRewardedEvent(const sdk::AdEvent& e);
    bool initializing_ = false;
    bool appOpenShowWhenLoaded_ = false;
};

}  // namespace orin
