// The mediation network's adapter role of the persistent ad object.
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/sdk_threads.h"
#include "platform/ui/text.h"
#include "services/ad_placeholders.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"

namespace orin {

namespace {
using sdk::AdEvent;
using sdk::AdEventKind;
using sdk::AdFormat;
using sdk::AdPosition;
using P = AD_Placeholders;

sdk::AdNetwork& Net() { return sdk::AdNetwork::Mediation(); }

// What the mediation platform calls itself in its revenue reports.
constexpr const char* kPlatformName = "OrinMediation";

}  // namespace

// Makes this object the mediation adapter and routes network events to HandleMediationEvent. Each
// event is copied into the posted task, because the task runs after the listener has returned, and
// the Ref is tested there since the object may be gone by then.
void AdsManagerWrapper::RegisterMediationAdapter() {
    MediationAdNetworkAdapter::Register(this, this);
    Ref<AdsManagerWrapper> self(this);
    Net().SetListener([self](const AdEvent& e) {
        sdk::MainThread::Post([self, e] {
            if (AdsManagerWrapper* w = self.get()) w->HandleMediationEvent(e);
        });
    });
}

// The listener goes first, so no new event is routed here while the adapter is being unregistered.
// Events posted earlier still meet the null test in their task.
void AdsManagerWrapper::UnregisterMediationAdapter() {
    Net().SetListener(nullptr);
    MediationAdNetworkAdapter::Unregister(this);
}

void AdsManagerWrapper::Log(const std::string& text) {
    orin::Log::Info(text);
    if (GameObject* o = _log.get())
        if (auto* t = o->GetComponent<Text>()) t->text = text;
}

// True only when the category switch is off and the other network's switch is on. For
// interstitials, CanShowInterstitial off with AdmobInterstitial on skips the load; both off, or
// CanShowInterstitial on, loads. Without the remote store nothing is skipped.
bool AdsManagerWrapper::SkipsPreload(int categorySwitch, int networkSwitch) const {
    auto* rc = RemoteConfigManager::Instance();
    return rc && !rc->GetRemoteConfigBoolValue(static_cast<P>(categorySwitch)) &&
           rc->GetRemoteConfigBoolValue(static_cast<P>(networkSwitch));
}

// ---- Initialisation ---------------------------------------------------------------------------

void AdsManagerWrapper::InitializeMax() {
    // Start and each CheckNetwork tick call this, so it must do nothing once started or while an
    // answer is awaited. The refusals below leave initializing_ false, which lets a later call try
    // again when the store, the switch or the key has changed.
    if (InitSucceded || initializing_) return;
    auto* rc = RemoteConfigManager::Instance();
    if (!rc) {
        orin::Log::Warning("AdsManagerWrapper: the remote switches are not there yet; the mediation network starts later");
        return;
    }
    if (rc->GetRemoteConfigBoolValue(P::HideAllAds)) return;
    if (SdkKey.empty()) {
        Log("MaxSDK_ID_Not_Found");
        return;
    }
    // The player's consent was given on the consent screen before any ad service starts.
    Log("InitCalled");
    initializing_ = true;
    Ref<AdsManagerWrapper> self(this);
    Net().Initialize([self] {
        sdk::MainThread::Post([self] {
            AdsManagerWrapper* w = self.get();
            if (!w) return;
            w->initializing_ = false;
            // Set before the loads below, because ShowBanner and the Load functions return without
            // a request while it is false.
            w->InitSucceded = true;
            w->Log("InitSuccess");
            // The test ids overwrite the live ones before the first request, since Load is given
            // whatever id the field holds at that moment.
            if (w->adType == AdsType::TestAds) {
                w->InterID = w->TestInterID;
                w->RewardedID = w->TestRewardedID;
                w->BannerID = w->TestBannerID;
                w->RectBannerID = w->TestRectBannerID;
                w->AppOpenID = w->TestAppOpenID;
                Net().OpenMediationDebugger();
            }
            w->ShowBanner(static_cast<int>(AdPosition::Top));
            w->LoadInterstitial();
            w->LoadRewardedAd();
            w->LoadAppOpen();
            w->LoadMRec();
        });
    });
}

// ---- Interstitial -----------------------------------------------------------------------------

void AdsManagerWrapper::LoadInterstitial() {
    if (SkipsPreload(static_cast<int>(P::CanShowInterstitial), static_cast<int>(P::AdmobInterstitial))) return;
    if (!InitSucceded) return;
    InterstitialEventRegistered = true;
    // A ready or loading ad is kept, so repeated calls do not start a second load. Otherwise the
    // ad is spent or failed, and its object is destroyed before the id is overwritten, as nothing
    // else here holds that id.
    if (interstitialAd_ && (Net().IsReady(interstitialAd_) || Net().IsLoading(interstitialAd_))) return;
    if (interstitialAd_) Net().Destroy(interstitialAd_);
    interstitialAd_ = Net().Load(AdFormat::Interstitial, InterID);
}

bool AdsManagerWrapper::IsInterstitialAvailable() { return InitSucceded && Net().IsReady(interstitialAd_); }

void AdsManagerWrapper::ShowInterstitial(const std::string& AdPlacement, std::function<void()> completeAction) {
    if (!InitSucceded) return;
    // Nothing to show: the time scale returns to 1, so a game halted for the ad runs on, and a
    // load starts for the next attempt.
    if (!Net().IsReady(interstitialAd_)) {
        Time::SetTimeScale(1);
        LoadInterstitial();
        Log("ad not availbe action calleds");
        return;
    }
    StartAdShownWindow();
    InterstitialAdPlacement = AdPlacement;
    // Raised here directly, so the flag is up before Show whether or not the window coroutine has
    // taken its first step.
    AdShown = true;
    if (completeAction) InterstitialRewardAction = std::move(completeAction);
    Net().Show(interstitialAd_, AdPlacement);
}

// ---- Rewarded ---------------------------------------------------------------------------------

void AdsManagerWrapper::LoadRewardedAd() {
    if (SkipsPreload(static_cast<int>(P::CanShowRewarded), static_cast<int>(P::AdmobRewardedVideo))) return;
    if (!InitSucceded) return;
    isRewardedEventRejistered = true;
    if (rewardedAd_ && (Net().IsReady(rewardedAd_) || Net().IsLoading(rewardedAd_))) return;
    if (rewardedAd_) Net().Destroy(rewardedAd_);
    rewardedAd_ = Net().Load(AdFormat::Rewarded, RewardedID);
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() {
    if (!InitSucceded) return false;
    // This check has a side effect: with no ad ready it starts a load, so asking again later is
    // also what retries a failed one. IsInterstitialAvailable, by contrast, only reports.
    if (Net().IsReady(rewardedAd_)) return true;
    LoadRewardedAd();
    return false;
}

void AdsManagerWrapper::ShowRewardedVideo(const std::string& placement, std::function<void()> _Reward) {
    if (!InitSucceded) return;
    if (!Net().IsReady(rewardedAd_)) {
        LoadRewardedAd();
        return;
    }
    StartAdShownWindow();
    // Kept until Update delivers it. The assignment also replaces an action left behind by an ad
    // that was closed without a reward.
    RewardHandle = std::move(_Reward);
    rewardedAdPlacement = placement;
    Net().Show(rewardedAd_, placement);
}

Routine AdsManagerWrapper::LoadRewardedAfterDelay() {
    co_await Wait::RealSeconds(rwdLoadDelay);
    // Cleared before the load, so a Closed event that comes later may request an ad itself again.
    rewardedLoadPending_ = false;
    LoadRewardedAd();
}

void AdsManagerWrapper::Update() {
    // The reward reported by the network is delivered here, on the main thread, once.
    if (!isRewarded) return;
    // The flag and the handle are cleared before the reward runs. A reward that starts another
    // rewarded video can then store its own handle without this call wiping it afterwards.
    isRewarded = false;
    auto reward = std::move(RewardHandle);
    RewardHandle = nullptr;
    if (reward) reward();
    Log("RewardHandle.Invoke();");
}

// ---- Banner, rectangle, app-open --------------------------------------------------------------

void AdsManagerWrapper::ShowBanner(int position) {
    if (!InitSucceded || BannerShown) return;
    isBannerEventRejistered = true;
    // One banner view for the run ("adaptive_banner" = "true"); the network refreshes it itself.
    if (bannerAd_) return;
    // The position counts only for the call that creates the view; later calls return above,
    // whatever position they pass.
    bannerAd_ = Net().Load(AdFormat::Banner, BannerID, static_cast<AdPosition>(position));
}

void AdsManagerWrapper::ShowBannerView() {
    // An early call only makes sure that a load has been requested. The Loaded event then sets
    // bannerLoaded and asks Orin_AdsManager for the banner.
    if (!bannerLoaded) {
        ShowBanner(static_cast<int>(AdPosition::Top));
        return;
    }
    if (BannerShown) return;
    Net().Show(bannerAd_);
    Log("Banner Show");
    if (GameObject* bar = BannerBar.get()) bar->SetActive(true);
    BannerShown = true;
}

void AdsManagerWrapper::HideBanner() {
    if (!InitSucceded || !BannerShown) return;
    // The view is hidden, not destroyed: bannerAd_ and bannerLoaded stay set, so the next
    // ShowBannerView shows it again without a load.
    Net().Hide(bannerAd_);
    if (GameObject* bar = BannerBar.get()) bar->SetActive(false);
    BannerShown = false;
}

void AdsManagerWrapper::LoadMRec() {
    if (SkipsPreload(static_cast<int>(P::CanShowAdaptiveBanner), static_cast<int>(P::AdmobAdaptiveBanner))) return;
    if (!InitSucceded) return;
    isMRecEventRejistered = true;
    // One rectangle view serves the whole run; showing and hiding reuse it.
    if (mrecAd_) return;
    mrecAd_ = Net().Load(AdFormat::MRec, RectBannerID, AdPosition::BottomLeft);
}

void AdsManagerWrapper::ShowRectBanner() {
    if (InitSucceded && mrecAd_) Net().Show(mrecAd_);
}

void AdsManagerWrapper::HideRectBanner() {
    if (InitSucceded && mrecAd_) Net().Hide(mrecAd_);
}

void AdsManagerWrapper::LoadAppOpen() {
    if (SkipsPreload(static_cast<int>(P::CanShowAppOpen), static_cast<int>(P::AdmobAppOpen))) return;
    if (!InitSucceded) return;
    isAppOpenEventRejistered = true;
    Log("AppOpen load");
    // Same rule as for interstitials: keep a ready or loading ad, destroy any other before
    // replacing it.
    if (appOpenAd_ && (Net().IsReady(appOpenAd_) || Net().IsLoading(appOpenAd_))) return;
    if (appOpenAd_) Net().Destroy(appOpenAd_);
    appOpenAd_ = Net().Load(AdFormat::AppOpen, AppOpenID);
}

void AdsManagerWrapper::ShowAppOpen() {
    if (!InitSucceded) return;
    Log("AppOpen Call");
    // A call that finds no ready ad shows nothing, even once the load it starts has finished; that
    // ad waits for the next call.
    if (Net().IsReady(appOpenAd_)) {
        Net().Show(appOpenAd_);
        Log("AppOpen Show");
    } else {
        LoadAppOpen();
    }
}

bool AdsManagerWrapper::IsAppOpenReady() { return Net().IsReady(appOpenAd_); }

// ---- Events -----------------------------------------------------------------------------------

void AdsManagerWrapper::HandleMediationEvent(const AdEvent& e) {
    // Handled before the ids are compared, so revenue still counts when the ad it belongs to has
    // already been replaced.
    if (e.kind == AdEventKind::Paid) {
        ReportRevenue(e);
        return;
    }
    // An ad not yet requested has id 0, so an event without an ad would otherwise match the first
    // empty field.
    if (e.adId == 0) return;
    if (e.adId == interstitialAd_) {
        switch (e.kind) {
            case AdEventKind::Opened: SendPlacementShown(InterstitialAdPlacement); break;
            case AdEventKind::Closed: {
                Time::SetTimeScale(1);
                // Moved out and cleared before the call, so an action that shows another
                // interstitial can store its own follow-up.
                auto action = std::move(InterstitialRewardAction);
                InterstitialRewardAction = nullptr;
                if (action) action();
                LoadInterstitial();
                break;
            }
            case AdEventKind::ShowFailed: {
                // The ad never appeared: the game goes on as after a closed ad rather than
                // keeping the action for a close that will not come.
                Time::SetTimeScale(1);
                auto action = std::move(InterstitialRewardAction);
                InterstitialRewardAction = nullptr;
                InterstitialAdPlacement.clear();
                // With the id at 0, LoadInterstitial requests a new ad and does not destroy this
                // one twice. The load comes before the action, so an action that asks for an ad
                // finds the request already made.
                Net().Destroy(interstitialAd_);
                interstitialAd_ = 0;
                LoadInterstitial();
                if (action) action();
                break;
            }
            default: break;  // a failed load is retried by the next show or availability check
        }
    } else if (e.adId == rewardedAd_) {
        switch (e.kind) {
            case AdEventKind::RewardEarned: {
                Time::SetTimeScale(1);
                // Only raises the flag; Update runs RewardHandle.
                isRewarded = true;
                SendPlacementShown(rewardedAdPlacement);
                // Stopping the old routine leaves one delayed load at a time. The pending flag
                // keeps Closed from loading as well: with the reward at 0 s and the close at 0.4
                // s, the close does nothing and the load runs at 1 s. A close after that calls
                // LoadRewardedAd, which ignores it while an ad is loading or ready.
                StopCoroutine("LoadRewardedAfterDelay");
                rewardedLoadPending_ = true;
                StartCoroutine(LoadRewardedAfterDelay(), "LoadRewardedAfterDelay");
                break;
            }
            case AdEventKind::ShowFailed:
                // That ad is spent: a fresh one is loaded.
                Time::SetTimeScale(1);
                Net().Destroy(rewardedAd_);
                // Zeroed so that LoadRewardedAd goes straight to a new request.
                rewardedAd_ = 0;
                LoadRewardedAd();
                break;
            case AdEventKind::Closed:
                // Left early: no reward; the next one loads.
                if (!rewardedLoadPending_) LoadRewardedAd();
                break;
            default: break;
        }
    } else if (e.adId == bannerAd_) {
        if (e.kind == AdEventKind::Loaded) {
            // Set before the manager is called, because ShowBannerView takes its not-loaded path
            // while this is false.
            bannerLoaded = true;
            Orin_AdsManager::ShowBanner();
            Log("bannerCallback");
        }
    } else if (e.adId == appOpenAd_) {
        // A shown app-open ad is used up, so the next one is requested as soon as it closes.
        if (e.kind == AdEventKind::Closed) LoadAppOpen();
    }
}

void AdsManagerWrapper::ReportRevenue(const AdEvent& e) {
    // The network reports millionths of a currency unit: 2500 becomes 0.0025.
    double revenue = static_cast<double>(e.valueMicros) / 1000000.0;
    std::string format = sdk::AdFormatName(e.format);
    if (FirebaseAnalytics::isInitialized) {
        sdk::Analytics::LogEvent("ad_impression", {
                                                      {"ad_platform", std::string(kPlatformName)},
                                                      {"ad_source", e.sourceNetwork},
                                                      {"ad_unit_name", e.unitId},
                                                      {"ad_format", format},
                                                      {"value", revenue},
                                                      {"currency", std::string("USD")},
                                                  });
    }
    // Outside the analytics check, so attribution gets the revenue even when Firebase is not
    // initialised.
    sdk::AdRevenueReport r;
    r.source = sdk::AdRevenueSource::MediationNetwork;
    r.revenue = revenue;
    r.currency = "USD";
    r.parameters["ad_unit"] = e.unitId;
    r.parameters["ad_type"] = format;
    sdk::Attribution::TrackAdRevenue(r);
}

}  // namespace orin
