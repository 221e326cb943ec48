#pragma once
// The one way screens and game modes ask for ads. Every request passes the ad gate (internet,
// the remote store present, ads not hidden, the category allowed), then goes to the network
// that the category's network switch picks; there is no fallback to the other network. The
// facade keeps no state and never reads the save record's RemoveAds flag.
#include <functional>

#include "services/ad_placeholders.h"

namespace orin {

// Set by the main menu just before it opens an outside store page: the next app-open attempt
// on the mediation network is skipped. Cleared after every routed app-open attempt.
struct AppOpenFlags {
    static bool DontShowAppOpen;
};

class Orin_AdsManager {
public:
    // `sequenceID`: the placement switch. `CompleteAction` runs once after a shown ad closes,
    // or at once when the placement is switched off or no ad is ready and IsActionNeeded is set;
    // never when the gate fails or the network's adapter is missing.
    static void ShowInterstitial(AD_Placeholders sequenceID, const std::string& AdPlacementName,
                                 std::function<void()> CompleteAction, bool IsActionNeeded);
    static bool IsInterstitialLoaded();
    // `rewardedFuction` runs only when the reward is earned, or at once when the placement
    // switch forbids the ad.
    static void ShowRewardedVideo(AD_Placeholders sequenceID, const std::string& adPlacementname,
                                  std::function<void()> rewardedFuction);
    static bool IsRewardedVideoAvailable();
    // For screens that keep a button in step with the ad: the same answer, but no "no video"
    // notice pops up while the player has asked for nothing.
    static bool IsRewardedVideoReady();
    static void ShowBanner();
    static void HideBanner();
    static void ShowAdaptiveBanner();
    static void HideAdaptiveBanner();
    static void RemoveAdvertisements();
    static void ShowAppOpen();
    static bool IsAppOpenReady();
    static bool IsInternetAvailable();
    static void CheckNetworkConnection();
    // Rewarded interstitials are not used: these do nothing / answer false.
    static void RequestRewardedInterstitial() {}
    static void ShowRewardedInterstitial(std::function<void()>, std::function<void()>, std::function<void()>) {}
    static bool IsRewardedInterstitialAvailable() { return false; }
    static bool IsRemoveAds();
};

}  // namespace orin
