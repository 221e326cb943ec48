#pragma once
// The persistent ad object's game-wide behaviours: an app-open ad when the player returns to
// the game (at most one attempt per 30 seconds, none right after one of the game's own
// full-screen ads), the ad-shown window, the no-internet loop with its panel, and the short
// "no ad available" notice. The mediation network's adapter role is added to this object by
// the mediation adapter; until it registers, the facade reports it as not found.
#include "core/date_time.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

enum class AdsType : int { TestAds = 0, LiveAds = 1 };

class AdsManagerWrapper : public Component {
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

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
    static constexpr double kAdShownSeconds = 4.0;
    static constexpr double kNoAdSeconds = 2.0;
    bool inBackground_ = false;  // between a pause notice and the resume
};

}  // namespace orin
