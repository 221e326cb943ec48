/*
 * Keeps a single ad object alive across scenes and drives what surrounds the ads: resume handling,
 * the connectivity loop and timed notices. Awake claims the slot and registers the mediation
 * adapter, Start begins initialisation, and OnDestroy releases both; duplicates leave slot and
 * adapter alone. AdShown links the parts: the window coroutine raises it as an ad starts, and
 * OnApplicationPause consumes it on the next resume. CheckNetwork repeats the initialisation
 * calls, so a start that was refused early gets another chance.
 */
#include "services/ads_manager_wrapper.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdk/system_screens.h"
#include "services/ad_network_adapters.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"

namespace orin {

DateTime AdsManagerWrapper::Time1ForAds = DateTime::MinValue();

namespace {
Ref<AdsManagerWrapper>& Slot() {
    static Ref<AdsManagerWrapper> instance;
    return instance;
}
const bool kResetRegistered = [] {
    // Both statics outlive an engine reset. If the old object stayed in the slot, the next one to
    // wake would take itself for a duplicate and destroy itself.
    Engine::AddResetHook([] {
        Slot().reset();
        AdsManagerWrapper::Time1ForAds = DateTime::MinValue();
    });
    return true;
}();
}  // namespace

AdsManagerWrapper* AdsManagerWrapper::Instance() {
    (void)kResetRegistered;
    return Slot().get();
}

void AdsManagerWrapper::Awake() {
    if (Slot() && Slot().get() != this) {
        orin::Log::Info("Destroy(this.gameObject);Wrapper");
        GameObject::Destroy(gameObject());
        return;
    }
    Slot() = Ref<AdsManagerWrapper>(this);
    GameObject::DontDestroyOnLoad(gameObject());
    RegisterMediationAdapter();
}

void AdsManagerWrapper::Start() {
    if (Slot().get() != this) return;
    if (auto* mediation = MediationAdNetworkAdapter::Instance()) mediation->InitializeMax();
}

void AdsManagerWrapper::OnDestroy() {
    // A duplicate removed by Awake also ends here; without this check it would unregister the
    // adapter and empty the slot of the surviving object.
    if (Slot().get() != this) return;
    UnregisterMediationAdapter();
    Slot().reset();
}

void AdsManagerWrapper::OnApplicationPause(bool paused) {
    inBackground_ = paused;
    if (Slot().get() != this || paused) return;
    if (AdShown) {
        // The return from one of the game's own full-screen ads.
        AdShown = false;
        return;
    }
    DateTime now = DateTime::UtcNow();
    // Strictly more than 30 s: after an attempt at 12:00:00, a resume at 12:00:30 does nothing and
    // one at 12:00:31 tries again. The time is stamped before the call, so an attempt that finds
    // no ad counts too.
    if (now.SecondsSince(Time1ForAds) > 30.0) {
        Time1ForAds = now;
        orin::Log::Info("............ShowAppOpen (canShowAppOpenOnResume) called");
        Orin_AdsManager::ShowAppOpen();
    }
}

void AdsManagerWrapper::CheckNetworkConnection() {
    auto* rc = RemoteConfigManager::Instance();
    if (!rc || !rc->GetRemoteConfigBoolValue(AD_Placeholders::UseNoInternetPopup) || !useNoInternetPopup) return;
    if (IsCheckingNetwork()) return;
    InvokeRepeating("CheckNetwork", [this] { CheckNetwork(); }, 3.0f, 3.0f);
}

void AdsManagerWrapper::CheckNetwork() {
    bool online = Orin_AdsManager::IsInternetAvailable();
    orin::Log::Info(online ? "internect On" : "internect off");
    if (GameObject* panel = NoInternetPanel.get()) panel->SetActive(!online);
    // Both networks start as soon as there is a connection (no effect once started).
    if (auto* mediation = MediationAdNetworkAdapter::Instance()) mediation->InitializeMax();
    if (auto* direct = DirectAdNetworkAdapter::Instance()) direct->InitializeAds();
}

void AdsManagerWrapper::EnableDisableNoInternetPopup(bool status) {
    if (GameObject* panel = NoInternetPanel.get()) panel->SetActive(status);
}

void AdsManagerWrapper::OpenWifiSettings() {
    sdk::SystemScreens::StartActivity("currentActivity", "android.settings.WIFI_SETTINGS");
}

void AdsManagerWrapper::ShowNoAdText() {
    if (GameObject* notice = NoAdText.get()) notice->SetActive(true);
    // Restarts the 2 s: with a second call at 1.5 s the notice stays until 3.5 s, where the first
    // routine would have hidden it at 2 s.
    StopCoroutine("NoAdNotice");
    StartCoroutine(NoAdNotice(), "NoAdNotice");
}

Routine AdsManagerWrapper::NoAdNotice() {
    // Real time, so the notice also goes while the game is paused.
    co_await Wait::RealSeconds(kNoAdSeconds);
    disableNoAd();
}

void AdsManagerWrapper::disableNoAd() {
    if (GameObject* notice = NoAdText.get()) notice->SetActive(false);
}

void AdsManagerWrapper::StartAdShownWindow() {
    StopCoroutine("AdShownWindow");
    StartCoroutine(AdShownWindow(), "AdShownWindow");
}

Routine AdsManagerWrapper::AdShownWindow() {
    AdShown = true;
    // 4 s of real time with the game in front: on a phone the game does not run while the ad
    // covers it, so the window always outlasts the ad and the resume that follows it.
    double elapsed = 0;
    while (elapsed < kAdShownSeconds) {
        co_await Wait::NextFrame();
        // Unscaled time, so a time scale of 0 does not stall the window.
        if (!inBackground_) elapsed += Time::unscaledDeltaTime();
    }
    AdShown = false;
}

void AdsManagerWrapper::InitializedRemoteConfig() {
    if (auto* rc = RemoteConfigManager::Instance()) rc->InitializeAfterInternet();
}

}  // namespace orin
