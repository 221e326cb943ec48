/*
 * Decides whether an ad may be shown and which of two ad networks serves it. Requests to show an
 * ad pass Gate, then the format's network switch picks the direct or the mediation adapter, and a
 * missing adapter is logged and ends the request. Interstitials, banners and app-open ads also
 * stop early for players with RemoveAds, while rewarded videos do not. Hiding a banner bypasses
 * Gate. The class holds no ad state of its own; apart from the app-open skip flag, answers come
 * from the save record, the remote store and the adapters at each call.
 */
#include "services/orin_ads_manager.h"

#include "core/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "services/ad_network_adapters.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin {

bool AppOpenFlags::DontShowAppOpen = false;

namespace {
using P = AD_Placeholders;

const bool kResetRegistered = [] {
    Engine::AddResetHook([] { AppOpenFlags::DontShowAppOpen = false; });
    return true;
}();

// Uses the remote store without a null check, so a caller must first have passed Gate or tested
// RemoteConfigManager::Instance() itself.
bool Switch(P p) { return RemoteConfigManager::Instance()->GetRemoteConfigBoolValue(p); }

// The gate: internet, the remote store, ads not hidden, the category allowed.
bool Gate(P category) {
    (void)kResetRegistered;
    if (!Orin_AdsManager::IsInternetAvailable()) return false;
    // Has to come before the first Switch, which would otherwise go through a null instance.
    if (!RemoteConfigManager::Instance()) return false;
    // The global switch outranks the category: with HideAllAds on, a category that is on still
    // gets false.
    if (Switch(P::HideAllAds)) return false;
    return Switch(category);
}

// Returns null after logging, so callers need only a null test. The text is a parameter so that
// the banner calls can be told apart in the log.
DirectAdNetworkAdapter* DirectOrLog(const char* missingLine = "AdmobManager.Instance Not Found") {
    auto* a = DirectAdNetworkAdapter::Instance();
    if (!a) Log::Info(missingLine);
    return a;
}
MediationAdNetworkAdapter* MediationOrLog() {
    auto* a = MediationAdNetworkAdapter::Instance();
    if (!a) Log::Info("AdsManagerWrapper.Instance Not Found");
    return a;
}

// Reports a placement that went on without an ad. The one string serves as event name, parameter
// name and value: the placement "Shop" sends "Shop_called_without_ad" three times over.
void CalledWithoutAd(P placement, const std::string& placementName) {
    Log::Info(ToString(placement) + "_no ad to Shopw by RC");
    std::string event = placementName + "_called_without_ad";
    FirebaseAnalytics::Event(event, event, event);
}

// Is the network of this category there? Logs the missing adapter once for the request.
bool AdapterPresent(P networkSwitch) {
    // A network switch that is on means the direct adapter, off means mediation; the other network
    // switches in these methods read the same way.
    return Switch(networkSwitch) ? DirectOrLog() != nullptr : MediationOrLog() != nullptr;
}
}  // namespace

bool Orin_AdsManager::IsInternetAvailable() {
    auto r = Application::internetReachability();
    return r == NetworkReachability::ReachableViaCarrier || r == NetworkReachability::ReachableViaLocalArea;
}

bool Orin_AdsManager::IsRemoveAds() { return SaveData::Instance().RemoveAds; }

bool Orin_AdsManager::IsInterstitialLoaded() {
    if (IsRemoveAds()) return false;
    if (!Gate(P::CanShowInterstitial)) return false;
    if (Switch(P::AdmobInterstitial)) {
        auto* a = DirectOrLog();
        return a && a->IsAdmobInterstitialAvailable();
    }
    auto* m = MediationOrLog();
    return m && m->IsInterstitialAvailable();
}

// Ends in one of four ways. With RemoveAds the callback runs at once if wanted; a closed gate or
// missing adapter ends the call silently; a loaded ad takes the callback over; a placement that is
// off or has no ad runs it at once if IsActionNeeded is set and reports the missing ad.
void Orin_AdsManager::ShowInterstitial(P sequenceID, const std::string& AdPlacementName,
                                       std::function<void()> CompleteAction, bool IsActionNeeded) {
    if (IsRemoveAds()) {
        // A player without ads goes on as if the placement were off.
        if (!CompleteAction) return;
        Time::SetTimeScale(1);
        if (IsActionNeeded) CompleteAction();
        return;
    }
    if (!Gate(P::CanShowInterstitial)) return;
    // A missing adapter drops the request: no callback, no time-scale change.
    if (!AdapterPresent(P::AdmobInterstitial)) return;
    bool placementOn = Switch(sequenceID);
    if (placementOn) {
        // This repeats the gate and reads the same network switch, so true also means that the
        // chosen adapter exists. That is why Instance() is used below without a null test.
        if (IsInterstitialLoaded()) {
            // The network runs CompleteAction when the ad closes.
            if (Switch(P::AdmobInterstitial)) DirectAdNetworkAdapter::Instance()->ShowInterstitialAd(AdPlacementName, CompleteAction);
            else MediationAdNetworkAdapter::Instance()->ShowInterstitial(AdPlacementName, CompleteAction);
            return;
        }
        if (CompleteAction) {
            if (IsActionNeeded) CompleteAction();
            CalledWithoutAd(sequenceID, AdPlacementName);
        }
        // Reached with or without a callback, unlike the switched-off branch below, which leaves
        // the clock alone when CompleteAction is empty. The reset follows the callback here, so a
        // time scale set inside the callback is replaced by 1.
        Time::SetTimeScale(1);
        return;
    }
    if (!CompleteAction) return;
    Time::SetTimeScale(1);
    if (IsActionNeeded) CompleteAction();
    CalledWithoutAd(sequenceID, AdPlacementName);
}

bool Orin_AdsManager::IsRewardedVideoAvailable() {
    if (!Gate(P::CanShowRewarded)) return false;
    if (Switch(P::AdmobRewardedVideo)) {
        auto* a = DirectOrLog();
        return a && a->IsAdmobRewardedVideoAvailable();
    }
    auto* m = MediationOrLog();
    return m && m->IsRewardedVideoAvailable();
}

// Differs from IsRewardedVideoAvailable only in the question put to the direct adapter; the
// mediation branch is the same in both.
bool Orin_AdsManager::IsRewardedVideoReady() {
    if (!Gate(P::CanShowRewarded)) return false;
    if (Switch(P::AdmobRewardedVideo)) {
        auto* a = DirectOrLog();
        return a && a->IsAdmobRewardedVideoReady();
    }
    auto* m = MediationOrLog();
    return m && m->IsRewardedVideoAvailable();
}

void Orin_AdsManager::ShowRewardedVideo(P sequenceID, const std::string& adPlacementname,
                                        std::function<void()> rewardedFuction) {
    // RemoveAds is not consulted, because the player chooses to watch these for a reward; a player
    // who removed ads can still earn it.
    if (!Gate(P::CanShowRewarded)) return;
    if (!AdapterPresent(P::AdmobRewardedVideo)) return;
    // A placement that is switched off pays the reward without an ad. The switch matters only when
    // there is a reward to run; a call with an empty function goes on to the ad itself.
    if (rewardedFuction && !Switch(sequenceID)) {
        Time::SetTimeScale(1);
        rewardedFuction();
        CalledWithoutAd(sequenceID, adPlacementname);
        return;
    }
    // The player has asked for a video here, so this uses the check that may raise the "no video"
    // notice. No reward runs when it fails.
    if (!IsRewardedVideoAvailable()) {
        Log::Info("Both Rewarded Video Not Available");
        return;
    }
    // The network runs the reward once, when it has been earned.
    if (Switch(P::AdmobRewardedVideo))
        DirectAdNetworkAdapter::Instance()->ShowAdmobRewardedVideo(adPlacementname, std::move(rewardedFuction));
    else
        MediationAdNetworkAdapter::Instance()->ShowRewardedVideo(adPlacementname, std::move(rewardedFuction));
}

void Orin_AdsManager::ShowBanner() {
    if (IsRemoveAds()) return;
    if (!Gate(P::CanShowBanner)) return;
    if (Switch(P::AdmobBanner)) {
        if (auto* a = DirectOrLog("AdmobManager.Instance banner Not Found")) a->RequestAndShowAdmobBanner();
    } else if (auto* m = MediationOrLog()) {
        m->ShowBannerView();
    }
}

// RemoveAds is not tested, so a banner already on screen can be taken down after ads are removed.
// The remote store is still required, because its switch tells which network to address.
void Orin_AdsManager::HideBanner() {
    // Hiding works while ads are off or offline.
    if (!RemoteConfigManager::Instance() || !Switch(P::CanShowBanner)) {
        Log::Info("No Banner Ads to Hide");
        return;
    }
    if (Switch(P::AdmobBanner)) {
        if (auto* a = DirectOrLog("AdmobManager.Instance banner Not Found")) a->HideAdmobBanner();
    } else if (auto* m = MediationOrLog()) {
        m->HideBanner();
    }
}

void Orin_AdsManager::ShowAdaptiveBanner() {
    if (IsRemoveAds()) return;
    if (!Gate(P::CanShowAdaptiveBanner)) return;
    if (Switch(P::AdmobAdaptiveBanner)) {
        if (auto* a = DirectOrLog("AdmobManager.Instance AdaptiveBanner Not Found")) a->RequestAndShowAdaptiveBanner();
    } else if (auto* m = MediationOrLog()) {
        // The mediation network fills this format with its rect banner, so HideAdaptiveBanner must
        // hide that one and not the plain banner.
        m->ShowRectBanner();
    }
}

void Orin_AdsManager::HideAdaptiveBanner() {
    if (!RemoteConfigManager::Instance() || !Switch(P::CanShowAdaptiveBanner)) {
        Log::Info("No Banner Ads to Hide");
        return;
    }
    if (Switch(P::AdmobAdaptiveBanner)) {
        if (auto* a = DirectOrLog("AdmobManager.Instance AdaptiveBanner Not Found")) a->HideAdaptiveBanner();
    } else if (auto* m = MediationOrLog()) {
        m->HideRectBanner();
    }
}

// Takes down both banner kinds but does not set the RemoveAds flag that IsRemoveAds reads.
void Orin_AdsManager::RemoveAdvertisements() {
    HideBanner();
    HideAdaptiveBanner();
}

void Orin_AdsManager::ShowAppOpen() {
    if (IsRemoveAds()) return;
    if (!Gate(P::CanShowAppOpen)) return;
    if (Switch(P::AdmobAppOpen)) {
        if (auto* a = DirectOrLog()) a->RequestAndShowOpenAppAd();
    } else if (!AppOpenFlags::DontShowAppOpen) {
        if (auto* m = MediationOrLog()) m->ShowAppOpen();
    }
    // Cleared whichever network was picked, so one request to skip covers one attempt. An attempt
    // stopped by RemoveAds or Gate returns earlier and leaves the flag as it was.
    AppOpenFlags::DontShowAppOpen = false;
}

bool Orin_AdsManager::IsAppOpenReady() {
    if (IsRemoveAds()) return false;
    if (!Gate(P::CanShowAppOpen)) return false;
    if (Switch(P::AdmobAppOpen)) {
        auto* a = DirectOrLog();
        return a && a->IsAppOpenAdLoaded();
    }
    auto* m = MediationOrLog();
    return m && m->IsAppOpenReady();
}

void Orin_AdsManager::CheckNetworkConnection() {
    if (auto* w = AdsManagerWrapper::Instance()) w->CheckNetworkConnection();
}

}  // namespace orin
