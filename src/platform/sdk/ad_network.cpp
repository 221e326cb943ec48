#include "platform/sdk/ad_network.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/sdk/ad_views.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
// Stays empty until Direct() is first called. Code that merely asks or ticks reads the slot
// itself, so it does not create a network.
std::unique_ptr<AdNetwork>& DirectSlot() {
    static std::unique_ptr<AdNetwork> s;
    return s;
}
std::unique_ptr<AdNetwork>& MediationSlot() {
    static std::unique_ptr<AdNetwork> s;
    return s;
}
// An unset or empty variable gives the fallback. Just the exact text "0" means false, so "false"
// or "no" count as true.
bool EnvFlag(const char* name, bool fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::string(v) != "0";
}
}  // namespace

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::MRec: return "MREC";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::AppOpen: return "APPOPEN";
    }
    return "UNKNOWN";
}

AdNetworkSettings AdNetworkSettings::FromEnvironment() {
    AdNetworkSettings s;
    s.fill = EnvFlag("ORIN_STUNTS_AD_FILL", true);
    if (const char* d = std::getenv("ORIN_STUNTS_AD_LOAD_DELAY"); d && *d) {
        char* end = nullptr;
        double v = std::strtod(d, &end);
        // The whole text must be a number: "2.5" is taken, while "2s" leaves end on the 's' and
        // keeps the default. The range runs from 0 up to, but not including, 3600, and NaN fails
        // the comparison.
        if (end && *end == '\0' && v >= 0 && v < 3600) s.loadDelaySeconds = v;
    }
    s.autoClose = EnvFlag("ORIN_STUNTS_AD_AUTOCLOSE", Application::isHeadless);
    return s;
}

// Lays the file's values for one section over the current ones. Keys that are absent or of the
// wrong kind leave their field as it was, and a missing section is no error.
void AdNetworkSettings::ApplyDocument(const std::string& jsonText, const std::string& section) {
    // Parses without exceptions: broken text gives a discarded value, which is not an object and
    // so ends in the warning below.
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("AdNetworks: not a JSON object; the stand-in networks keep their defaults");
        return;
    }
    auto standIn = doc.find("standIn");
    if (standIn == doc.end() || !standIn->is_object()) return;
    auto sec = standIn->find(section);
    if (sec == standIn->end() || !sec->is_object()) return;
    auto flag = [&](const char* key, bool& field) {
        auto it = sec->find(key);
        if (it == sec->end()) return;
        if (it->is_boolean()) field = it->get<bool>();
        else Log::Warning(std::string("AdNetworks: standIn.") + section + "." + key + " is not true or false; ignored");
    };
    auto seconds = [&](const char* key, double& field) {
        auto it = sec->find(key);
        if (it == sec->end()) return;
        // Anything but a number becomes -1, which sends it down the same rejecting branch as a
        // value out of range.
        double v = it->is_number() ? it->get<double>() : -1;
        if (v >= 0 && v < 3600) field = v;
        else Log::Warning(std::string("AdNetworks: standIn.") + section + "." + key + " is not a number of seconds below an hour; ignored");
    };
    flag("fill", fill);
    flag("failShows", failShows);
    flag("autoClose", autoClose);
    seconds("initDelaySeconds", initDelaySeconds);
    seconds("loadDelaySeconds", loadDelaySeconds);
    seconds("interstitialCountdownSeconds", interstitialCountdownSeconds);
    seconds("appOpenCountdownSeconds", appOpenCountdownSeconds);
    seconds("rewardedCountdownSeconds", rewardedCountdownSeconds);
    seconds("bannerRefreshSeconds", bannerRefreshSeconds);
}

AdNetworkSettings AdNetworkSettings::ForNetwork(const std::string& section) {
    AdNetworkSettings s;
    if (auto text = Resources::LoadText("AdNetworks")) s.ApplyDocument(*text, section);
    // The environment wins over the file (a run can force failures or fast loads).
    AdNetworkSettings env = FromEnvironment();
    // The environment's settings start from the built-in defaults, not from the file, so a value
    // is copied only when its variable is set; otherwise it would wipe out what the file said.
    if (std::getenv("ORIN_STUNTS_AD_FILL")) s.fill = env.fill;
    if (std::getenv("ORIN_STUNTS_AD_LOAD_DELAY")) s.loadDelaySeconds = env.loadDelaySeconds;
    // A headless run takes the environment's answer even with the variable unset, and that answer
    // is then true. The file therefore cannot leave an unattended run waiting on an ad; setting
    // the variable to 0 can.
    if (std::getenv("ORIN_STUNTS_AD_AUTOCLOSE") || Application::isHeadless) s.autoClose = env.autoClose;
    return s;
}

// The worker is built from name_, into which name has been moved by then, so name_ must stay
// declared before worker_ in the class.
AdNetwork::AdNetwork(std::string name, std::string source, const std::string& section)
    : settings(AdNetworkSettings::ForNetwork(section)), name_(std::move(name)), source_(std::move(source)),
      worker_(std::make_unique<Worker>(name_)) {}

void AdNetwork::OpenMediationDebugger() {
    ++debuggerOpened_;
    Log::Info(name_ + ": mediation debugger opened (test units)");
}

// The worker goes first because its queued tasks use this object's listener and mutex, which must
// still exist while it winds down.
AdNetwork::~AdNetwork() { worker_.reset(); }

// Empties both slots; the next call to Direct or Mediation builds a new network and reads its
// settings afresh.
void AdNetwork::ResetAll() {
    // Finish what the threads are doing before the networks go.
    DirectSlot().reset();
    MediationSlot().reset();
}

AdNetwork& AdNetwork::Direct() {
    // The static makes the hook register once, however often the network is fetched or rebuilt.
    static const bool hooked = [] {
        Engine::AddResetHook([] { AdNetwork::ResetAll(); });
        return true;
    }();
    (void)hooked;
    auto& s = DirectSlot();
    if (!s) s.reset(new AdNetwork("Direct ad network", "DirectNetwork", "direct"));
    MainThread::EnsureAttached();
    return *s;
}

AdNetwork& AdNetwork::Mediation() {
    static const bool hooked = [] {
        Engine::AddResetHook([] { AdNetwork::ResetAll(); });
        return true;
    }();
    (void)hooked;
    auto& s = MediationSlot();
    if (!s) s.reset(new AdNetwork("Mediation ad network", "MediatedHouseAds", "mediation"));
    MainThread::EnsureAttached();
    return *s;
}

// Uses unscaled time because Show sets the time scale to 0: with scaled time the countdown would
// stand still and the ad would not finish.
void AdNetwork::TickAll() {
    double now = Time::unscaledTime();
    double dt = Time::unscaledDeltaTime();
    if (DirectSlot()) DirectSlot()->Tick(now, dt);
    if (MediationSlot()) MediationSlot()->Tick(now, dt);
}

bool AdNetwork::AnyFullScreenAdShowing() {
    return (DirectSlot() && DirectSlot()->view_) || (MediationSlot() && MediationSlot()->view_);
}

// Counts banners alone; a visible MRec does not make this true.
bool AdNetwork::AnyBannerShowing() {
    for (AdNetwork* n : {DirectSlot().get(), MediationSlot().get()}) {
        if (!n) continue;
        for (const auto& [id, ad] : n->ads_)
            if (ad.format == AdFormat::Banner && ad.visible) return true;
    }
    return false;
}

// Takes effect for events already queued too, since Emit's task looks up the listener when it
// runs.
void AdNetwork::SetListener(Listener listener) {
    std::lock_guard<std::mutex> lock(listenerMutex_);
    listener_ = std::move(listener);
}

void AdNetwork::Emit(AdEvent e) {
    worker_->Post([this, e = std::move(e)] {
        Listener l;
        {
            std::lock_guard<std::mutex> lock(listenerMutex_);
            // The listener is copied under the lock and called outside it, so it may itself call
            // SetListener without deadlocking.
            l = listener_;
        }
        if (l) l(e);
    });
}

// The first call sets a due time and keeps the callback; Tick completes the work. Once
// initialised, a further call just posts its callback to the worker.
void AdNetwork::Initialize(std::function<void()> onComplete) {
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        if (initialized_) {
            if (onComplete) worker_->Post(std::move(onComplete));
            return;
        }
        if (initializing_) return;
        initializing_ = true;
    }
    initDueAt_ = Time::unscaledTime() + settings.initDelaySeconds;
    initDone_ = std::move(onComplete);
}

bool AdNetwork::IsInitialized() const {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return initialized_;
}

// Returns an id at once and checks nothing. With a delay of 1.5 seconds, a load at time 10 is due
// at 11.5, and an empty unit id or missing initialisation is reported then, by FinishLoad.
uint64_t AdNetwork::Load(AdFormat format, const std::string& unitId, AdPosition position) {
    Ad ad;
    ad.position = position;
    ad.id = nextId_++;
    ad.format = format;
    ad.unitId = unitId;
    ad.state = State::Loading;
    ad.dueAt = Time::unscaledTime() + settings.loadDelaySeconds;
    ++loads_[static_cast<int>(format)];
    ads_[ad.id] = ad;
    return ad.id;
}

// Decides the outcome of a due load. The checks run in order and the first that fails gives the
// error, so an uninitialised network reports that even when the unit id is empty as well.
void AdNetwork::FinishLoad(Ad& ad) {
    std::string error;
    if (!IsInitialized()) error = "The SDK is not initialised";
    else if (ad.unitId.empty()) error = "Missing ad unit id";
    else if (Application::internetReachability() == NetworkReachability::NotReachable) error = "No network connection";
    else if (!settings.fill) error = "No fill";
    AdEvent e;
    e.format = ad.format;
    e.adId = ad.id;
    e.unitId = ad.unitId;
    e.sourceNetwork = source_;
    bool banner = ad.format == AdFormat::Banner || ad.format == AdFormat::MRec;
    if (!error.empty()) {
        ad.state = State::Failed;
        // A banner view that was on screen comes back by itself when a later refresh fills.
        if (ad.visible) ad.showWhenLoaded = true;
        ad.visible = false;
        // Sets the time of the retry that Tick makes. Full-screen formats get none and need a new
        // Load.
        if (banner) ad.dueAt = Time::unscaledTime() + settings.bannerRefreshSeconds;
        e.kind = AdEventKind::LoadFailed;
        e.error = error;
        Emit(e);
        return;
    }
    ad.state = State::Loaded;
    e.kind = AdEventKind::Loaded;
    Emit(e);
    // Covers both a banner waiting for its first fill and one being refreshed on screen. Each such
    // fill posts Loaded, Impression and Paid in that order, so a banner left up earns again at
    // every refresh.
    if (banner && (ad.showWhenLoaded || ad.visible)) {
        ad.visible = true;
        ad.showWhenLoaded = false;
        AdEvent paid = e;
        paid.kind = AdEventKind::Impression;
        Emit(paid);
        paid.kind = AdEventKind::Paid;
        paid.valueMicros = ValueOf(ad.format);
        paid.currency = "USD";
        Emit(paid);
    }
    if (banner) ad.dueAt = Time::unscaledTime() + settings.bannerRefreshSeconds;
}

// Loads a banner or MRec again under the same id; full-screen ads are refused. One that is visible
// is marked to show again, so it stays up when the load fills.
bool AdNetwork::Reload(uint64_t adId) {
    auto it = ads_.find(adId);
    if (it == ads_.end()) return false;
    Ad& ad = it->second;
    if (ad.format != AdFormat::Banner && ad.format != AdFormat::MRec) return false;
    ad.state = State::Loading;
    ad.showWhenLoaded = ad.showWhenLoaded || ad.visible;
    ad.dueAt = Time::unscaledTime() + settings.loadDelaySeconds;
    ++loads_[static_cast<int>(ad.format)];
    return true;
}

bool AdNetwork::IsLoading(uint64_t adId) const {
    auto it = ads_.find(adId);
    return it != ads_.end() && it->second.state == State::Loading;
}

bool AdNetwork::IsReady(uint64_t adId) const {
    auto it = ads_.find(adId);
    // Loaded is the one state that counts: a full-screen ad on screen or already closed is not
    // ready, as it can be shown once per load.
    return it != ads_.end() && it->second.state == State::Loaded;
}

// Amounts are in micros, millionths of the currency unit: 2500 is 0.0025 USD.
int64_t AdNetwork::ValueOf(AdFormat f) const {
    switch (f) {
        case AdFormat::Banner: return settings.bannerValueMicros;
        case AdFormat::MRec: return settings.mrecValueMicros;
        case AdFormat::Interstitial: return settings.interstitialValueMicros;
        case AdFormat::Rewarded: return settings.rewardedValueMicros;
        case AdFormat::AppOpen: return settings.appOpenValueMicros;
    }
    return 0;
}

// Banner formats become visible in place, now or when their load fills. The others need a finished
// load and open the network's single full-screen view, which stops game time until it closes.
bool AdNetwork::Show(uint64_t adId, const std::string& placement) {
    auto it = ads_.find(adId);
    AdEvent e;
    e.adId = adId;
    e.placement = placement;
    e.sourceNetwork = source_;
    if (it == ads_.end()) {
        e.kind = AdEventKind::ShowFailed;
        e.error = "Unknown ad";
        Emit(e);
        return false;
    }
    Ad& ad = it->second;
    e.format = ad.format;
    e.unitId = ad.unitId;
    if (ad.format == AdFormat::Banner || ad.format == AdFormat::MRec) {
        if (ad.state == State::Loaded) {
            // Showing a banner that is already up succeeds without a second impression or payment.
            if (!ad.visible) {
                ad.visible = true;
                ++shows_[static_cast<int>(ad.format)];
                e.kind = AdEventKind::Impression;
                Emit(e);
                e.kind = AdEventKind::Paid;
                e.valueMicros = ValueOf(ad.format);
                e.currency = "USD";
                Emit(e);
            }
            return true;
        }
        // The request is remembered, and FinishLoad shows the banner and reports its impression
        // once it fills.
        if (ad.state == State::Loading) {
            ad.showWhenLoaded = true;
            return true;
        }
        // A failed banner returns false without a ShowFailed event, unlike the full-screen formats
        // below.
        return false;
    }
    if (ad.state != State::Loaded || view_ || settings.failShows) {
        e.kind = AdEventKind::ShowFailed;
        // The error names the first reason that applies: an open view comes before forced
        // failures, and those before an ad that is not ready.
        e.error = view_ ? "Another ad is showing" : settings.failShows ? "Display failed" : "Ad not ready";
        Emit(e);
        return false;
    }
    ad.state = State::Showing;
    ++shows_[static_cast<int>(ad.format)];
    view_ = std::make_unique<FullScreenAdView>();
    // The view carries its own copy of the ad's details, so the closing events can be filled in
    // without the ad's entry.
    view_->adId = adId;
    view_->format = ad.format;
    view_->unitId = ad.unitId;
    view_->placement = placement;
    view_->remainingSeconds = ad.format == AdFormat::Rewarded   ? settings.rewardedCountdownSeconds
                              : ad.format == AdFormat::AppOpen ? settings.appOpenCountdownSeconds
                                                               : settings.interstitialCountdownSeconds;
    view_->totalSeconds = view_->remainingSeconds;
    // A rewarded ad can be left early (forfeiting the reward); the others once counted down.
    view_->closeButtonVisible = ad.format == AdFormat::Rewarded;
    e.kind = AdEventKind::Opened;
    Emit(e);
    e.kind = AdEventKind::Impression;
    Emit(e);
    e.kind = AdEventKind::Paid;
    e.valueMicros = ValueOf(ad.format);
    e.currency = "USD";
    Emit(e);
    // The game goes to the background while a full-screen ad covers it, as on a phone: its
    // time stands still until the ad closes.
    timeScaleBeforeAd_ = Time::timeScale();
    Time::SetTimeScale(0);
    // view_ is already set by now, so a pause handler that asks AnyFullScreenAdShowing gets true.
    Engine::Get().BroadcastApplicationPause(true);
    overlay_ = detail::BuildFullScreenAd(*view_, name_, [this] { PressClose(); });
    return true;
}

// Also cancels a pending wish to show, so a load still under way will not bring the banner up. The
// view itself goes at the next SyncBannerViews.
void AdNetwork::Hide(uint64_t adId) {
    auto it = ads_.find(adId);
    if (it == ads_.end()) return;
    it->second.visible = false;
    it->second.showWhenLoaded = false;
}

bool AdNetwork::IsVisible(uint64_t adId) const {
    auto it = ads_.find(adId);
    return it != ads_.end() && it->second.visible;
}

void AdNetwork::Destroy(uint64_t adId) {
    // Closing first restores the time scale, resumes the game and posts Closed; erasing the ad
    // alone would leave the game paused behind its overlay.
    if (view_ && view_->adId == adId) CloseFullScreen(false);
    ads_.erase(adId);
    SyncBannerViews();
}

void AdNetwork::PressClose() {
    // Presses before the close button appears do nothing. For interstitial and app-open ads that
    // means until the countdown ends.
    if (!view_ || !view_->closeButtonVisible) return;
    CloseFullScreen(true);
}

void AdNetwork::CloseFullScreen(bool /*byUser*/) {
    if (!view_) return;
    // Moved out first, so the network already counts as free during the steps below: a nested
    // close returns at once, and a resume handler may show another ad.
    auto view = std::move(view_);
    auto it = ads_.find(view->adId);
    AdEvent e;
    e.kind = AdEventKind::Closed;
    e.format = view->format;
    e.adId = view->adId;
    e.unitId = view->unitId;
    e.placement = view->placement;
    e.sourceNetwork = source_;
    // A consumed ad is no longer ready, so showing again takes a new Load.
    if (it != ads_.end()) it->second.state = State::Consumed;
    if (GameObject* o = overlay_.get()) GameObject::Destroy(o);
    overlay_.reset();
    Time::SetTimeScale(timeScaleBeforeAd_);
    Emit(e);
    // Comes last, so resume handlers find the overlay released and the old time scale back in
    // place.
    Engine::Get().BroadcastApplicationPause(false);
}

// Brings the views on screen in line with the ads' visible flags, in two passes. The first drops
// views whose ad is gone or hidden, or which no longer exist themselves; the second builds those
// missing, so a lost view of a visible banner is rebuilt in the same call.
void AdNetwork::SyncBannerViews() {
    for (auto it = bannerViews_.begin(); it != bannerViews_.end();) {
        auto ad = ads_.find(it->first);
        if (ad == ads_.end() || !ad->second.visible || !it->second) {
            if (GameObject* v = it->second.get()) GameObject::Destroy(v);
            it = bannerViews_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [id, ad] : ads_)
        if (ad.visible && !bannerViews_.count(id))
            bannerViews_[id] = detail::BuildBannerView(ad.format, ad.position, name_, id + static_cast<uint64_t>(loads_[static_cast<int>(ad.format)]));
}

// Initialisation comes before the loads, so an ad due in the same tick finds the network ready.
void AdNetwork::Tick(double now, double dt) {
    // A negative due time means no initialisation is pending. The small margin absorbs rounding: a
    // due time of 0.1 + 0.2, slightly above 0.3, is met when now is 0.3.
    if (initDueAt_ >= 0 && now + 1e-9 >= initDueAt_) {
        initDueAt_ = -1;
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            initialized_ = true;
            initializing_ = false;
        }
        if (initDone_) worker_->Post(std::move(initDone_));
        initDone_ = nullptr;
    }
    // FinishLoad changes the ad and posts events but neither adds nor removes entries, which keeps
    // this walk valid.
    for (auto& [id, ad] : ads_) {
        if (now + 1e-9 < ad.dueAt) continue;
        if (ad.state == State::Loading) {
            FinishLoad(ad);
        } else if ((ad.format == AdFormat::Banner || ad.format == AdFormat::MRec) && ad.visible &&
                   ad.state == State::Loaded) {
            // A shown banner refreshes: a new load, reported like the first one.
            ad.state = State::Loading;
            ad.dueAt = now;
            FinishLoad(ad);
        } else if ((ad.format == AdFormat::Banner || ad.format == AdFormat::MRec) && ad.state == State::Failed) {
            // The view's own retry after a failed load.
            ad.state = State::Loading;
            ad.dueAt = now;
            ++loads_[static_cast<int>(ad.format)];
            FinishLoad(ad);
        } else if (ad.format == AdFormat::Banner || ad.format == AdFormat::MRec) {
            // A hidden banner is not refreshed; its next look is put off by one interval, from 40
            // to 70 seconds if the interval is 30.
            ad.dueAt = now + settings.bannerRefreshSeconds;
        } else {
            // Nothing timed is left for a full-screen ad once its load has finished, so its due
            // time moves out of reach and later ticks skip it.
            ad.dueAt = 1e300;
        }
    }
    if (view_) {
        // Stops at zero: with 0.2 seconds left and a step of 0.5, the view shows 0 rather than
        // -0.3.
        view_->remainingSeconds = std::max(0.0, view_->remainingSeconds - dt);
        if (view_->remainingSeconds <= 0) {
            // The time left stays at zero while the ad is open, so rewardEarned is what keeps the
            // reward from being given on each later tick.
            if (view_->format == AdFormat::Rewarded && !view_->rewardEarned) {
                view_->rewardEarned = true;
                AdEvent e;
                e.kind = AdEventKind::RewardEarned;
                e.format = view_->format;
                e.adId = view_->adId;
                e.unitId = view_->unitId;
                e.placement = view_->placement;
                e.sourceNetwork = source_;
                e.rewardType = "coins";
                e.rewardAmount = 1;
                Emit(e);
            }
            view_->closeButtonVisible = true;
        }
        // Runs after the countdown and button are updated, so the overlay shows this tick's state.
        detail::UpdateFullScreenAd(overlay_.get(), *view_);
        if (view_->closeButtonVisible) {
            // The close button itself is a UI button on the overlay; Escape (a phone's back
            // button), the pad's B and the unattended mode close it too.
            bool pressed = settings.autoClose && (view_->format != AdFormat::Rewarded || view_->rewardEarned);
            // These keys work as soon as the close button is visible. On a rewarded ad that is
            // from the start, and leaving before the countdown ends gives no reward; the
            // unattended mode above waits for it.
            if (Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::B)) pressed = true;
            if (pressed) CloseFullScreen(true);
        }
    }
    // Last, so banners that filled, failed or were hidden since the previous tick change on screen
    // now.
    SyncBannerViews();
}

// Counts requests, including those that end in failure and the automatic retries of failed
// banners. A format not yet requested gives 0.
int AdNetwork::loadRequests(AdFormat f) const {
    auto it = loads_.find(static_cast<int>(f));
    return it == loads_.end() ? 0 : it->second;
}
// Counts successful Show calls that put an ad up at once; a banner that appears later, when its
// load fills, adds nothing.
int AdNetwork::showCount(AdFormat f) const {
    auto it = shows_.find(static_cast<int>(f));
    return it == shows_.end() ? 0 : it->second;
}

}  // namespace orin::sdk
