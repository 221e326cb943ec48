#pragma once
// Stand-in of an outside ad network, behaving like the real SDKs the game's adapters wrap:
// initialisation, ad units loaded with a delay that fill or fail by a setting, banners and
// rectangles that refresh, full-screen ads (interstitial, rewarded, app-open) shown over the
// game with a countdown and a close button, rewards, and paid-revenue reports. Its events are
// delivered on the network's own thread, so an adapter must hand them to the main thread
// (MainThread::Post). Nothing leaves the machine.
//
// Two networks exist: Direct() (the network reached without mediation) and Mediation().
// Calls other than the listener's are made from the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {
class GameObject;
}

namespace orin::sdk {

class Worker;

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat f);  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"

// Where a banner or rectangle sits. Default: banners across the bottom (the strip the game
// keeps free for them), rectangles bottom-left.
enum class AdPosition { Default, Top, Bottom, BottomLeft };

enum class AdEventKind { Loaded, LoadFailed, Opened, Impression, Clicked, ShowFailed, RewardEarned, Closed, Paid };

struct AdEvent {
    AdEventKind kind = AdEventKind::Loaded;
    AdFormat format = AdFormat::Banner;
    uint64_t adId = 0;
    std::string unitId;
    std::string placement;
    std::string error;          // LoadFailed, ShowFailed
    int64_t valueMicros = 0;    // Paid: revenue in millionths of the currency
    std::string currency;       // Paid
    std::string sourceNetwork;  // the network that served the ad
    std::string rewardType;     // RewardEarned
    int rewardAmount = 0;
};

struct AdNetworkSettings {
    double initDelaySeconds = 0.3;
    double loadDelaySeconds = 1.0;
    bool fill = true;        // false: every load fails with "No fill"
    bool failShows = false;  // true: every show fails to display
    double interstitialCountdownSeconds = 5.0;  // until the close button appears
    double appOpenCountdownSeconds = 3.0;
    double rewardedCountdownSeconds = 10.0;     // watched this long, the reward is earned
    double bannerRefreshSeconds = 30.0;
    bool autoClose = false;  // close as soon as the close button shows (runs without a player)
    int64_t interstitialValueMicros = 8000;
    int64_t rewardedValueMicros = 15000;
    int64_t appOpenValueMicros = 6000;
    int64_t bannerValueMicros = 300;
    int64_t mrecValueMicros = 900;
    // Defaults, changed by ORIN_STUNTS_AD_FILL (0/1), ORIN_STUNTS_AD_LOAD_DELAY (seconds) and
    // ORIN_STUNTS_AD_AUTOCLOSE (0/1; on by default in headless runs).
    static AdNetworkSettings FromEnvironment();
    // The network's section ("direct" or "mediation") of "standIn" in data/AdNetworks.json over
    // the defaults, then the environment over both. A missing or broken file keeps the defaults.
    static AdNetworkSettings ForNetwork(const std::string& section);
    // Applies the members of one "standIn" section; wrong-typed or out-of-range members are skipped.
    void ApplyDocument(const std::string& jsonText, const std::string& section);
};

// What is on screen while a full-screen ad shows.
struct FullScreenAdView {
    uint64_t adId = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string placement;
    double remainingSeconds = 0;  // the countdown in the corner
    double totalSeconds = 0;      // the countdown's start (a rewarded ad's progress bar)
    bool closeButtonVisible = false;
    bool rewardEarned = false;
};

class AdNetwork {
public:
    static AdNetwork& Direct();
    static AdNetwork& Mediation();
    // Main thread, once a frame: load delays, refreshes, countdowns, the close button.
    static void TickAll();
    static bool AnyFullScreenAdShowing();
    // A banner strip (not a rectangle) is on screen from either network.
    static bool AnyBannerShowing();

    ~AdNetwork();

    const std::string& name() const { return name_; }
    AdNetworkSettings settings;

    // Called on the network's thread.
    using Listener = std::function<void(const AdEvent&)>;
    void SetListener(Listener listener);

    // Completion is reported on the network's thread.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const;

    // Starts loading a new ad of the unit; its id comes back at once, the result later as a
    // Loaded or LoadFailed event. Banners and rectangles are shown and hidden by id and keep
    // refreshing while shown.
    uint64_t Load(AdFormat format, const std::string& unitId, AdPosition position = AdPosition::Default);
    bool IsReady(uint64_t adId) const;
    bool IsLoading(uint64_t adId) const;
    // Loads an existing banner or rectangle again (a new request for the same view); false for
    // an unknown id or a full-screen ad.
    bool Reload(uint64_t adId);
    // Full-screen ads: false (and a ShowFailed event) unless the ad is loaded and nothing else
    // is on screen. Banners: shown now, or as soon as they load.
    bool Show(uint64_t adId, const std::string& placement = {});
    void Hide(uint64_t adId);
    void Destroy(uint64_t adId);
    bool IsVisible(uint64_t adId) const;

    const FullScreenAdView* fullScreenAd() const { return view_.get(); }
    // The close button of the full-screen ad (ignored while it is hidden); Escape does the same.
    void PressClose();

    // The network's own debugging screen for test units (logged and recorded here).
    void OpenMediationDebugger();
    int debuggerOpenCount() const { return debuggerOpened_; }

    int loadRequests(AdFormat f) const;
    int showCount(AdFormat f) const;

private:
    AdNetwork(std::string name, std::string source, const std::string& section);
    enum class State { Loading, Loaded, Failed, Showing, Consumed };
    struct Ad {
        uint64_t id = 0;
        AdFormat format = AdFormat::Banner;
        std::string unitId;
        State state = State::Loading;
        double dueAt = 0;        // load completes, or the next refresh
        bool visible = false;    // banners
        bool showWhenLoaded = false;
        AdPosition position = AdPosition::Default;
    };
    void Tick(double now, double dt);
    void SyncBannerViews();
    void Emit(AdEvent e);
    void FinishLoad(Ad& ad);
    void CloseFullScreen(bool byUser);
    int64_t ValueOf(AdFormat f) const;
    static void ResetAll();

    std::string name_;
    std::string source_;
    std::unique_ptr<Worker> worker_;
    mutable std::mutex listenerMutex_;
    Listener listener_;
    mutable std::mutex stateMutex_;
    bool initialized_ = false;
    bool initializing_ = false;
    double initDueAt_ = -1;
    std::function<void()> initDone_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Ad> ads_;
    std::unique_ptr<FullScreenAdView> view_;
    Ref<GameObject> overlay_;  // what the player sees of view_
    std::map<uint64_t, Ref<GameObject>> bannerViews_;
    float timeScaleBeforeAd_ = 1;
    std::map<int, int> loads_, shows_;
    int debuggerOpened_ = 0;
};

}  // namespace orin::sdk
