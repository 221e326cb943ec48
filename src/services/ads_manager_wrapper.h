#pragma once
// The persistent ad object's game-wide behaviours: an app-open ad when the player returns to
// the game (at most one attempt per 30 seconds, none right after one of the game's own
// full-screen ads), the ad-shown window, the no-internet loop with its panel, and the short
// "no ad available" notice. It is also the mediation network's adapter: initialisation, a
// banner, the 300x250 rectangle, app-open, interstitial and rewarded ads, revenue reports. The
// network answers on its own thread; every answer is handed to the main thread, and a reward is
// delivered through a flag polled every frame.
#include <cstdint>
#include <functional>
#include <string>

#include "core/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/ad_network_adapters.h"

namespace orin {

enum class AdsType : int { TestAds = 0, LiveAds = 1 };

namespace sdk {
struct AdEvent;
}

class AdsManagerWrapper : public Component, public MediationAdNetworkAdapter {
public:
    static AdsManagerWrapper* Instance();
    // UTC time of the last app-open attempt on resume; the earliest date at start, so the
    // first resume of a run always qualifies.
    static DateTime Time1ForAds;

    bool AdShown = false;            // a game full-screen ad just started: the next resume shows no app-open ad
    bool useNoInternetPopup = true;  // local permission for the no-internet loop (scene setting)
    Ref<GameObject> NoInternetPanel;
    Ref<GameObject> NoInternetPanelCloseButton;
    Ref<GameObject> NoAdText;

    // ---- The mediation network (settings) ----
    AdsType adType = AdsType::LiveAds;
    std::string SdkKey;
    std::string InterID, RewardedID, BannerID, RectBannerID, AppOpenID;
    // The network's test units, used with AdsType::TestAds.
    std::string TestInterID, TestRewardedID, TestBannerID, TestRectBannerID, TestAppOpenID;
    Ref<GameObject> _log;  // optional text showing the last Log() line
    bool InitSucceded = false;
    bool isRewarded = false;
    std::function<void()> RewardHandle;
    std::function<void()> InterstitialRewardAction;
    std::string InterstitialAdPlacement, rewardedAdPlacement;
    Ref<GameObject> BannerBar;  // backdrop strip while the mediation banner shows
    bool BannerShown = false, bannerLoaded = false;
    bool InterstitialEventRegistered = false, isRewardedEventRejistered = false, isBannerEventRejistered = false,
         isMRecEventRejistered = false, isAppOpenEventRejistered = false;
    static constexpr double rwdLoadDelay = 1.0;  // real seconds before the next rewarded load

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // MediationAdNetworkAdapter
    void InitializeMax() override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(const std::string& AdPlacement, std::function<void()> completeAction) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placement, std::function<void()> _Reward) override;
    void ShowBannerView() override;
    void HideBanner() override;
    void ShowRectBanner() override;
    void HideRectBanner() override;
    void ShowAppOpen() override;
    bool IsAppOpenReady() override;

    void ShowBanner(int position);  // sdk::AdPosition
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadMRec();
    void LoadAppOpen();
    void Log(const std::string& text);
    uint64_t bannerAdId() const { return bannerAd_; }  // the network's banner view
    // Main thread: one event of the mediation network.
    void HandleMediationEvent(const sdk::AdEvent& e);

    // Starts the repeating no-internet check (every 3 s, first after 3 s) when the remote
    // store exists, its UseNoInternetPopup and useNoInternetPopup are on, and it is not running.
    void CheckNetworkConnection();
    void CheckNetwork();
    bool IsCheckingNetwork() const { return IsInvoking("CheckNetwork"); }
    void EnableDisableNoInternetPopup(bool status);
    void OpenWifiSettings();
    void ShowNoAdText();
    void disableNoAd();
    // The adapters call this when an interstitial or rewarded ad starts: AdShown for 4 s of real time.
    void StartAdShownWindow();
    void InitializedRemoteConfig();

private:
    Routine AdShownWindow();
    Routine NoAdNotice();
    Routine LoadRewardedAfterDelay();
    void RegisterMediationAdapter();
    void UnregisterMediationAdapter();
    bool SkipsPreload(int categorySwitch, int networkSwitch) const;
    void ReportRevenue(const sdk::AdEvent& e);
    bool initializing_ = false;
    bool rewardedLoadPending_ = false;
    uint64_t interstitialAd_ = 0, rewardedAd_ = 0, bannerAd_ = 0, mrecAd_ = 0, appOpenAd_ = 0;
    static constexpr double kAdShownSeconds = 4.0;
    static constexpr double kNoAdSeconds = 2.0;
    bool inBackground_ = false;  // between a pause notice and the resume
};

}  // namespace orin
