#pragma once
// The two roles the ad facade routes to. The direct network's adapter (`AdmobManager`) and
// the mediation network's adapter (the adapter role of `AdsManagerWrapper`) implement these and
// register themselves while they live; until one has registered, the facade logs that its
// adapter was not found and drops the request.
#include <functional>
#include <string>

namespace orin {

class Object;

// Both adapters, when a full-screen ad opens: the analytics event placement + "_shown" (name,
// parameter and value alike), then the stored placement is cleared. Nothing for an empty one.
void SendPlacementShown(std::string& placement);

class DirectAdNetworkAdapter {
public:
    virtual ~DirectAdNetworkAdapter() = default;
    // The registered adapter, or nullptr.
    static DirectAdNetworkAdapter* Instance();
    // Registers `adapter` while `owner` lives (first one wins); false when another is registered.
    static bool Register(DirectAdNetworkAdapter* adapter, Object* owner);
    static void Unregister(DirectAdNetworkAdapter* adapter);

    virtual void InitializeAds() = 0;
    virtual bool IsAdmobInterstitialAvailable() = 0;  // requests a load when not ready
    virtual void ShowInterstitialAd(const std::string& adplacement, std::function<void()> InterCompleteAction) = 0;
    virtual bool IsAdmobRewardedVideoAvailable() = 0;  // shows the no-ad notice and loads when not ready
    // The same answer without telling the player (screens that poll); loads when not ready.
    virtual bool IsAdmobRewardedVideoReady() { return IsAdmobRewardedVideoAvailable(); }
    virtual void ShowAdmobRewardedVideo(const std::string& adPlacementname, std::function<void()> RewardAction) = 0;
    virtual void RequestAndShowAdmobBanner() = 0;
    virtual void HideAdmobBanner() = 0;
    virtual void RequestAndShowAdaptiveBanner() = 0;
    virtual void HideAdaptiveBanner() = 0;  // hides the rectangle and sets its force-hide flag
    virtual void RequestAndShowOpenAppAd() = 0;
    virtual bool IsAppOpenAdLoaded() = 0;  // an app-open ad object in state IsLoaded
};

class MediationAdNetworkAdapter {
public:
    virtual ~MediationAdNetworkAdapter() = default;
    static MediationAdNetworkAdapter* Instance();
    static bool Register(MediationAdNetworkAdapter* adapter, Object* owner);
    static void Unregister(MediationAdNetworkAdapter* adapter);

    virtual void InitializeMax() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(const std::string& AdPlacement, std::function<void()> completeAction) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement, std::function<void()> _Reward) = 0;
    virtual void ShowBannerView() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowRectBanner() = 0;
    virtual void HideRectBanner() = 0;
    virtual void ShowAppOpen() = 0;
    virtual bool IsAppOpenReady() = 0;
};

}  // namespace orin
