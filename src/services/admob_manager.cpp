/*
 * Drives the direct ad network for five kinds of ad: banner, rectangle, app-open, interstitial and
 * rewarded. Each kind keeps one ad id and one AdViewState; requests check the state before they
 * load or show, and the network's events come back through HandleEvent and update it. Start picks
 * the unit ids and then initialises, and the first loads follow when the network reports it is
 * ready. A stored action carries the game's continuation from an interstitial or rewarded show
 * call to the event that ends it.
 */
#include "services/admob_manager.h"

#include <string>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/attribution.h"
#include "platform/sdk/sdk_threads.h"
#include "services/ad_placeholders.h"
#include "services/ads_manager_wrapper.h"
#include "services/firebase_analytics.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"

namespace orin {

// Static, so it would outlive the manager; the reset hook below clears it together with the
// instance, and with it whatever the action has captured.
std::function<void()> AdmobManager::onRewardedVideoAdsCompleteAction;

namespace {
using sdk::AdEvent;
using sdk::AdEventKind;
using sdk::AdFormat;
using P = AD_Placeholders;

// Built on first use, so the order in which source files initialise their statics does not matter.
Ref<AdmobManager>& Slot() {
    static Ref<AdmobManager> instance;
    return instance;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        Slot().reset();
        AdmobManager::onRewardedVideoAdsCompleteAction = nullptr;
    });
    return true;
}();

sdk::AdNetwork& Net() { return sdk::AdNetwork::Direct(); }

}  // namespace

const char* ToString(AdViewState s) {
    switch (s) {
        case AdViewState::Idle: return "Idle";
        case AdViewState::IsLoading: return "IsLoading";
        case AdViewState::IsLoaded: return "IsLoaded";
        case AdViewState::IsShowing: return "IsShowing";
    }
    // Reached for a value that none of the cases handles, such as one cast from an integer.
    return "Idle";
}

AdmobManager* AdmobManager::instance() {
    (void)kResetRegistered;
    return Slot().get();
}

void AdmobManager::Awake() {
    // Returns before the adapter and the listener are registered, so a duplicate cannot take the
    // network's events away from the first object.
    if (Slot() && Slot().get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Slot() = Ref<AdmobManager>(this);
    GameObject::DontDestroyOnLoad(gameObject());
    DirectAdNetworkAdapter::Register(this, this);
    // The network answers on its own thread: every event is handed to the main thread, and
    // dropped there if this object has gone in the meantime.
    Ref<AdmobManager> self(this);
    Net().SetListener([self](const AdEvent& e) {
        // The event is captured by value, because the reference is only good during the callback
        // while the posted task runs later.
        sdk::MainThread::Post([self, e] {
            if (AdmobManager* m = self.get()) m->HandleEvent(e);
        });
    });
}

void AdmobManager::Start() {
    // Keeps a duplicate from initialising the network a second time.
    if (Slot().get() != this) return;
    ChooseIds();
    InitializeAds();
}

void AdmobManager::OnDestroy() {
    // A duplicate leaves here, so its removal does not detach the listener and adapter that serve
    // the live instance.
    if (Slot().get() != this) return;
    Net().SetListener(nullptr);
    DirectAdNetworkAdapter::Unregister(this);
    Slot().reset();
}

// Has to run before the first load, because the loads read the ids chosen here. The test set uses
// one banner id for both the banner and the rectangle.
void AdmobManager::ChooseIds() {
    if (adType == AdType::LiveAds) {
        admobBannerId = admobBannerAdId;
        admobAdaptiveId = admobAdaptiveBannerAdId;
        admobInterstitialId = admobInterstitialAdId;
        admobRewardedId = rewardedVideoAdId;
        admobOpenAppAdsId = appOpenAdId;
        admobRewardedInterstitialId = admobRewardedInterstitialAdId;
        appID = liveAppId;
    } else {
        appID = TestAppId;
        admobInterstitialId = kTestInterstitialId;
        admobBannerId = kTestBannerId;
        admobAdaptiveId = kTestBannerId;
        admobRewardedId = kTestRewardedId;
        admobOpenAppAdsId = kTestAppOpenId;
        admobRewardedInterstitialId = kTestRewardedInterstitialId;
    }
}

bool AdmobManager::IsInternetAvailable() const { return Orin_AdsManager::IsInternetAvailable(); }

// Either switch is enough to allow a load: category off and network on still loads, and only both
// off blocks it. Without a RemoteConfigManager the answer is yes, so a missing configuration does
// not stop loading.
bool AdmobManager::Preload(int categorySwitch, int networkSwitch) const {
    auto* rc = RemoteConfigManager::Instance();
    if (!rc) return true;
    return rc->GetRemoteConfigBoolValue(static_cast<P>(categorySwitch)) ||
           rc->GetRemoteConfigBoolValue(static_cast<P>(networkSwitch));
}

// ---- Initialisation ---------------------------------------------------------------------------

void AdmobManager::InitializeAds() {
    // The checks come before the flags are touched, so a call that stops at one of them can simply
    // be repeated later.
    if (!IsInternetAvailable()) return;
    auto* rc = RemoteConfigManager::Instance();
    if (!rc) {
        Log::Warning("AdmobManager: the remote switches are not there yet; ads start later");
        return;
    }
    if (rc->GetRemoteConfigBoolValue(P::HideAllAds)) return;
    // initializing_ covers the time between the request and the network's answer, and
    // isAdmobInitialized the time after it; together they keep a second call from initialising
    // again.
    if (isAdmobInitialized || initializing_) return;
    initializing_ = true;
    Ref<AdmobManager> self(this);
    Net().Initialize([self] {
        // The answer is moved to the main thread before any state is touched, and the reference is
        // tested there because the manager may have been destroyed while the network was starting.
        sdk::MainThread::Post([self] {
            AdmobManager* m = self.get();
            if (!m) return;
            m->initializing_ = false;
            m->isAdmobInitialized = true;
            Log::Info("Admob Initialized");
            // The plain banner is not among the first loads; it is fetched when
            // RequestAndShowAdmobBanner first asks for it. The app-open ad is fetched without
            // being shown, ready for a later request.
            m->LoadAdaptiveBannerAd();
            m->RequestAdmobInterstitial();
            m->LoadAppOpenOnly();
            m->RequestRewardedVideo();
        });
    });
}

// ---- Banner -----------------------------------------------------------------------------------

void AdmobManager::RequestAndShowAdmobBanner() {
    if (!IsInternetAvailable()) return;
    // IsLoading and IsShowing need no action: a load is already on its way, or the banner is
    // already up.
    if (admobBannerViewState == AdViewState::Idle) LoadBannerAd();
    else if (admobBannerViewState == AdViewState::IsLoaded) ShowBannerNow();
}

void AdmobManager::LoadBannerAd() {
    auto pos = static_cast<sdk::AdPosition>(bannerPosition);
    admobBannerViewState = AdViewState::IsLoading;
    // An existing view is reloaded in place; a new one is created only when there is none or
    // Reload returns false.
    if (admobBannerView && Net().Reload(admobBannerView)) return;
    // The anchored banner spans the safe width; the stand-in lays itself across the screen.
    admobBannerView = Net().Load(AdFormat::Banner, admobBannerId, pos);
    Net().Show(admobBannerView);  // a banner view is on screen as soon as it has loaded
}

void AdmobManager::ShowBannerNow() {
    admobBannerViewState = AdViewState::IsShowing;
    if (admobBannerView) Net().Show(admobBannerView);
    if (GameObject* b = simpleBanner.get()) b->SetActive(true);
}

void AdmobManager::HideAdmobBanner() {
    if (GameObject* b = simpleBanner.get()) b->SetActive(false);
    // An idle banner stays Idle. HideBannerNow would mark it IsLoaded, and the next request would
    // then try to show it instead of loading.
    if (admobBannerViewState == AdViewState::Idle) return;
    HideBannerNow();
}

// Hidden is recorded as IsLoaded, so the next RequestAndShowAdmobBanner shows the same view again
// without a new load.
void AdmobManager::HideBannerNow() {
    admobBannerViewState = AdViewState::IsLoaded;
    if (admobBannerView) Net().Hide(admobBannerView);
}

void AdmobManager::OnBannerEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            if (Orin_AdsManager::IsRemoveAds()) {
                // Ads were removed while this load ran: it never comes on screen.
                HideBannerNow();
                if (GameObject* b = simpleBanner.get()) b->SetActive(false);
                break;
            }
            admobBannerViewState = AdViewState::IsShowing;
            Net().Show(admobBannerView);
            if (GameObject* b = simpleBanner.get()) b->SetActive(true);
            break;
        case AdEventKind::LoadFailed:
            // Idle lets the next request load again, first by reloading the view that is already
            // there.
            admobBannerViewState = AdViewState::Idle;
            if (GameObject* b = simpleBanner.get()) b->SetActive(false);
            break;
        case AdEventKind::Opened: admobBannerViewState = AdViewState::IsShowing; break;
        case AdEventKind::Closed:
            admobBannerViewState = AdViewState::Idle;
            if (GameObject* b = simpleBanner.get()) b->SetActive(false);
            break;
        case AdEventKind::Paid: ReportRevenue(e, admobBannerAdId); break;
        default: break;
    }
}

// ---- Rectangle --------------------------------------------------------------------------------

void AdmobManager::RequestAndShowAdaptiveBanner() {
    if (!IsInternetAvailable()) return;
    if (admobAdaptiveViewState == AdViewState::Idle) {
        LoadAdaptiveBannerAd();
    } else if (admobAdaptiveViewState == AdViewState::IsLoaded) {
        admobAdaptiveViewState = AdViewState::IsShowing;
        if (adaptiveBannerView) Net().Show(adaptiveBannerView);
    }
}

void AdmobManager::LoadAdaptiveBannerAd() {
    // With both switches off the state stays Idle, so a later request can try again once a switch
    // is on.
    if (!Preload(static_cast<int>(P::CanShowAdaptiveBanner), static_cast<int>(P::AdmobAdaptiveBanner))) return;
    // Set even when the view already exists: the request then waits for the network's next Loaded
    // event instead of creating a second view.
    admobAdaptiveViewState = AdViewState::IsLoading;
    // Created once; after a failed load the network's own refresh loads it again.
    if (adaptiveBannerView) return;
    adaptiveBannerView = Net().Load(AdFormat::MRec, admobAdaptiveId, static_cast<sdk::AdPosition>(adaptiveBannerPosition));
    Net().Show(adaptiveBannerView);
}

void AdmobManager::HideAdaptiveBanner() {
    // The flag stays set until the next Loaded event, which hides the rectangle at once and clears
    // the flag. Without it, a rectangle hidden while still loading would come up when the load
    // finished.
    forcehideAdp = true;
    if (adaptiveBannerView && admobAdaptiveViewState != AdViewState::Idle) HideRectangleNow();
}

// Needs an existing view. Both callers have one: HideAdaptiveBanner tests for it, and
// OnRectangleEvent runs only for an event that matched its id.
void AdmobManager::HideRectangleNow() {
    admobAdaptiveViewState = AdViewState::IsLoaded;
    Net().Hide(adaptiveBannerView);
}

void AdmobManager::OnRectangleEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            admobAdaptiveViewState = AdViewState::IsShowing;
            if (forcehideAdp || Orin_AdsManager::IsRemoveAds()) {
                HideRectangleNow();
                forcehideAdp = false;
            }
            break;
        case AdEventKind::LoadFailed: admobAdaptiveViewState = AdViewState::Idle; break;
        case AdEventKind::Opened:
            admobAdaptiveViewState = AdViewState::IsShowing;
            // A banner that is showing makes way for the rectangle. It is kept as IsLoaded, so a
            // later request brings it back without a load.
            if (admobBannerViewState == AdViewState::IsShowing) HideAdmobBanner();
            break;
        case AdEventKind::Closed: admobAdaptiveViewState = AdViewState::Idle; break;
        case AdEventKind::Paid: ReportRevenue(e, admobAdaptiveBannerAdId); break;
        default: break;
    }
}

// ---- App-open ---------------------------------------------------------------------------------

void AdmobManager::RequestAndShowOpenAppAd() {
    if (!IsInternetAvailable() && !isAdmobInitialized) return;
    // With nothing loaded, the request becomes a load that shows itself when it arrives; a loaded
    // ad is shown at once.
    if (admobOpenAppViewState == AdViewState::Idle) {
        LoadAppOpenAd();
    } else if (admobOpenAppViewState == AdViewState::IsLoaded && admobOpenAppView) {
        admobOpenAppViewState = AdViewState::IsShowing;
        Net().Show(admobOpenAppView);
    }
}

void AdmobManager::LoadAppOpenAd() { LoadAppOpen(true); }
void AdmobManager::LoadAppOpenOnly() { LoadAppOpen(false); }

// Common path of LoadAppOpenAd and LoadAppOpenOnly, which differ only in whether the Loaded event
// shows the ad. The previous ad is destroyed before its id is overwritten, and late events that
// still carry the old id are then ignored by HandleEvent.
void AdmobManager::LoadAppOpen(bool showWhenLoaded) {
    if (!Preload(static_cast<int>(P::CanShowAppOpen), static_cast<int>(P::AdmobAppOpen))) return;
    if (admobOpenAppView) Net().Destroy(admobOpenAppView);
    admobOpenAppViewState = AdViewState::IsLoading;
    appOpenShowWhenLoaded_ = showWhenLoaded;
    admobOpenAppView = Net().Load(AdFormat::AppOpen, admobOpenAppAdsId);
}

bool AdmobManager::IsAppOpenAdLoaded() { return admobOpenAppView && admobOpenAppViewState == AdViewState::IsLoaded; }

void AdmobManager::OnAppOpenEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded:
            admobOpenAppViewState = AdViewState::IsLoaded;
            if (appOpenShowWhenLoaded_) {
                // Cleared before showing, so one request shows one ad.
                appOpenShowWhenLoaded_ = false;
                admobOpenAppViewState = AdViewState::IsShowing;
                Net().Show(admobOpenAppView);
            }
            break;
        case AdEventKind::LoadFailed: admobOpenAppViewState = AdViewState::Idle; break;
        case AdEventKind::Opened: admobOpenAppViewState = AdViewState::IsShowing; break;
        case AdEventKind::Closed: {
            admobOpenAppViewState = AdViewState::Idle;
            // Real time: the game may still be paused when the ad goes.
            Ref<AdmobManager> self(this);
            // The reference is passed as a parameter because parameters are copied into the
            // coroutine's frame. A capture would live in the temporary lambda, which is gone by
            // the time the wait ends.
            StartCoroutine([](Ref<AdmobManager> m) -> Routine {
                co_await Wait::RealSeconds(2.0);
                // The manager may have been destroyed during the two seconds, so the reference is
                // tested again.
                if (m) m->LoadAppOpenOnly();
            }(self));
            break;
        }
        case AdEventKind::ShowFailed: admobOpenAppViewState = AdViewState::Idle; break;
        case AdEventKind::Paid: ReportRevenue(e, appOpenAdId); break;
        default: break;  // impression, clicked
    }
}

// ---- Interstitial -----------------------------------------------------------------------------

void AdmobManager::RequestAdmobInterstitial() {
    if (!IsInternetAvailable()) return;
    if (!Preload(static_cast<int>(P::CanShowInterstitial), static_cast<int>(P::AdmobInterstitial))) return;
    // Only Idle may go on: the lines below destroy the current ad, which must not happen while it
    // is loading, waiting to be shown or on screen.
    if (admobInterstitialViewState != AdViewState::Idle) return;
    admobInterstitialViewState = AdViewState::IsLoading;
    if (admobInterstitialView) Net().Destroy(admobInterstitialView);
    admobInterstitialView = Net().Load(AdFormat::Interstitial, admobInterstitialId);
}

// A query with a side effect: a miss also asks for a load, which starts only from Idle. The
// network is asked as well as the state, so a true answer means both agree that the ad can be
// shown.
bool AdmobManager::IsAdmobInterstitialAvailable() {
    if (admobInterstitialViewState == AdViewState::IsLoaded && Net().IsReady(admobInterstitialView)) return true;
    RequestAdmobInterstitial();
    return false;
}

void AdmobManager::ShowInterstitialAd(const std::string& adplacement, std::function<void()> InterCompleteAction) {
    if (admobInterstitialView && admobInterstitialViewState == AdViewState::IsLoaded) {
        if (auto* w = AdsManagerWrapper::Instance()) w->StartAdShownWindow();
        InterstitialAdplacement = adplacement;
        // Stored before Show, so the Closed or ShowFailed event finds the action to run.
        InterstitialRewardAction = std::move(InterCompleteAction);
        admobInterstitialViewState = AdViewState::IsShowing;
        Net().Show(admobInterstitialView, adplacement);
        return;
    }
    if (admobInterstitialViewState == AdViewState::Idle) {
        // With no ad to wait for, the continuation runs at once and the game is not held up; a
        // load is then requested for the next time.
        if (InterCompleteAction) InterCompleteAction();
        Time::SetTimeScale(1);
        Log::Info("Inter  no availabe Action Call;eds");
        RequestAdmobInterstitial();
    }
}

void AdmobManager::OnInterstitialEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded: admobInterstitialViewState = AdViewState::IsLoaded; break;
        case AdEventKind::LoadFailed: admobInterstitialViewState = AdViewState::Idle; break;
        case AdEventKind::Opened:
            admobInterstitialViewState = AdViewState::IsShowing;
            SendPlacementShown(InterstitialAdplacement);
            break;
        case AdEventKind::Closed: {
            Time::SetTimeScale(1);
            // Idle has to come before the request, which returns in any other state.
            admobInterstitialViewState = AdViewState::Idle;
            RequestAdmobInterstitial();
            // The action is taken out of the member before it is called. If it shows another
            // interstitial, the action stored for that one is not wiped afterwards, and this one
            // cannot run twice.
            auto action = std::move(InterstitialRewardAction);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            InterstitialRewardAction = nullptr;
            if (action) action();
            break;
        }
        case AdEventKind::ShowFailed: {
            Time::SetTimeScale(1);
            admobInterstitialViewState = AdViewState::Idle;
            RequestAdmobInterstitial();
            // The ad never appeared: the game goes on as after a closed ad rather than waiting
            // for a close that will not come.
            auto action = std::move(InterstitialRewardAction);
            InterstitialRewardAction = nullptr;
            InterstitialAdplacement.clear();
            if (action) action();
            break;
        }
        case AdEventKind::Paid: ReportRevenue(e, admobInterstitialAdId); break;
        default: break;
    }
}

// ---- Rewarded ---------------------------------------------------------------------------------

void AdmobManager::RequestRewardedVideo() {
    if (!IsInternetAvailable()) return;
    if (!Preload(static_cast<int>(P::CanShowRewarded), static_cast<int>(P::AdmobRewardedVideo))) return;
    if (admobRewardedViewState != AdViewState::Idle) return;
    admobRewardedViewState = AdViewState::IsLoading;
    // The used ad is released before its id is overwritten, since the manager keeps no other copy
    // of that id.
    if (admobRewardVideoView) Net().Destroy(admobRewardVideoView);
    admobRewardVideoView = Net().Load(AdFormat::Rewarded, admobRewardedId);
}

// Makes the same test as IsAdmobRewardedVideoReady, but a miss also calls ShowNoAdText on the
// wrapper. Code that only wants to know whether an ad is there, without that call, should use the
// other method.
bool AdmobManager::IsAdmobRewardedVideoAvailable() {
    if (admobRewardedViewState == AdViewState::IsLoaded && Net().IsReady(admobRewardVideoView)) return true;
    if (auto* w = AdsManagerWrapper::Instance()) w->ShowNoAdText();
    RequestRewardedVideo();
    return false;
}

bool AdmobManager::IsAdmobRewardedVideoReady() {
    if (admobRewardedViewState == AdViewState::IsLoaded && Net().IsReady(admobRewardVideoView)) return true;
    RequestRewardedVideo();
    return false;
}

void AdmobManager::ShowAdmobRewardedVideo(const std::string& adPlacementname, std::function<void()> RewardAction) {
    if (!IsAdmobRewardedVideoAvailable()) {
        Ref<AdmobManager> self(this);
        // The failed check has already asked for a load, and this asks once more after a delay of
        // 0.3. It does nothing if the first load is still running, because a load starts only from
        // Idle. RewardAction is not stored on this path, so it will not run when that ad arrives.
        Invoke("RequestRewardedVideo", [self] {
            if (self) self->RequestRewardedVideo();
        }, 0.3f);
        return;
    }
    if (auto* w = AdsManagerWrapper::Instance()) w->StartAdShownWindow();
    // Stored before Show, so the action is in place when RewardEarned arrives.
    onRewardedVideoAdsCompleteAction = std::move(RewardAction);
    RewardedPlacemnetName = adPlacementname;
    admobRewardedViewState = AdViewState::IsShowing;
    Net().Show(admobRewardVideoView, adPlacementname);
}

void AdmobManager::OnRewardedEvent(const AdEvent& e) {
    switch (e.kind) {
        case AdEventKind::Loaded: admobRewardedViewState = AdViewState::IsLoaded; break;
        case AdEventKind::LoadFailed:
            if (!e.error.empty()) Log::Info("Rewarded ad failed to load an ad with error : " + e.error);
            else Log::Info("Unexpected error: Rewarded load event fired with null ad and null error.");
            admobRewardedViewState = AdViewState::Idle;
            break;
        case AdEventKind::Opened:
            admobRewardedViewState = AdViewState::IsShowing;
            SendPlacementShown(RewardedPlacemnetName);
            break;
        case AdEventKind::RewardEarned: {
            // The earned-reward callback: runs the stored action once.
            Time::SetTimeScale(1);
            // Emptied before the call for the same reason as the interstitial action: the action
            // may start another rewarded ad and store a new one.
            auto action = std::move(onRewardedVideoAdsCompleteAction);
            onRewardedVideoAdsCompleteAction = nullptr;
            if (action) action();
            break;
        }
        case AdEventKind::Closed:
            // Dropped without running, so closing the ad early gives no reward. This depends on
            // RewardEarned being handled before Closed; in the other order the reward would be
            // lost.
            onRewardedVideoAdsCompleteAction = nullptr;
            admobRewardedViewState = AdViewState::Idle;
            RequestRewardedVideo();
            break;
        case AdEventKind::ShowFailed:
            Time::SetTimeScale(1);
            admobRewardedViewState = AdViewState::Idle;
            RequestRewardedVideo();
            // An ad that could not be shown earns nothing, so its action is dropped, whereas a
            // failed interstitial runs its action to let the game continue.
            onRewardedVideoAdsCompleteAction = nullptr;
            break;
        case AdEventKind::Paid: ReportRevenue(e, rewardedVideoAdId); break;
        default: break;
    }
}

// ---- Events and revenue -----------------------------------------------------------------------

void AdmobManager::HandleEvent(const AdEvent& e) {
    // A kind that has not loaded anything holds id 0, so an event with id 0 would otherwise be
    // taken for one of those.
    if (e.adId == 0) return;
    if (e.adId == admobBannerView) OnBannerEvent(e);
    else if (e.adId == adaptiveBannerView) OnRectangleEvent(e);
    else if (e.adId == admobOpenAppView) OnAppOpenEvent(e);
    else if (e.adId == admobInterstitialView) OnInterstitialEvent(e);
    else if (e.adId == admobRewardVideoView) OnRewardedEvent(e);
    // Anything else belongs to an ad object that has since been replaced.
}

void AdmobManager::ReportRevenue(const AdEvent& e, const std::string& unit) {
    sdk::AdRevenueReport r;
    r.source = sdk::AdRevenueSource::DirectNetwork;
    // The network reports millionths of a currency unit: 2500 micros become 0.0025. The step
    // through float keeps about seven significant digits, while ecpm_payload below carries the
    // original micros.
    r.revenue = static_cast<double>(static_cast<float>(static_cast<double>(e.valueMicros) / 1000000.0));
    r.currency = "USD";
    r.parameters["ad_unit"] = unit;
    r.parameters["ad_type"] = "AdValue";
    r.parameters["ecpm_payload"] = std::to_string(e.valueMicros);
    sdk::Attribution::TrackAdRevenue(r);
}

}  // namespace orin
