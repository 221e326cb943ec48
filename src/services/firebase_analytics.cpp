/*
 * Forwards game events and user properties to the analytics SDK once its dependency check has
 * passed. Start puts the first copy in a shared slot and launches the check; the answer comes back
 * through the main-thread queue to OnDependenciesChecked, which raises isReady and then sets up
 * messaging and the configuration fetch. Event needs both a live instance and isReady, while
 * EventDelay and SetUserProperty look at isReady alone. The slot and both flags are static, so an
 * engine reset hook puts them back to their starting state.
 */
#include "services/firebase_analytics.h"

#include <exception>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/analytics_remote_config.h"
#include "platform/sdk/messaging.h"
#include "platform/sdk/sdk_threads.h"

namespace orin {

bool FirebaseAnalytics::isReady = false;
bool FirebaseAnalytics::isInitialized = false;

namespace {
Ref<FirebaseAnalytics>& Slot() {
    static Ref<FirebaseAnalytics> instance;
    return instance;
}
// The value is of no interest; the initializer is there for its side effect of registering the
// hook while statics are set up. Instance() mentions the constant so that it counts as used.
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        Slot().reset();
        FirebaseAnalytics::isReady = false;
        FirebaseAnalytics::isInitialized = false;
    });
    return true;
}();
}  // namespace

FirebaseAnalytics* FirebaseAnalytics::Instance() {
    (void)kResetRegistered;
    // Null until a component has run Start, and again after the registered copy is destroyed.
    return Slot().get();
}

bool FirebaseAnalytics::IsInternetAvailable() {
    auto r = Application::internetReachability();
    return r == NetworkReachability::ReachableViaCarrier || r == NetworkReachability::ReachableViaLocalArea;
}

void FirebaseAnalytics::Event(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
    if (!Instance()) return;
    EventDelay(name, parameterName, parameterValue);
}

void FirebaseAnalytics::EventDelay(const std::string& name, const std::string& parameterName,
                                   const std::string& parameterValue) {
    // Nothing is queued or delayed: the event goes out during this call or is dropped.
    if (!isReady) return;
    // Reporting is secondary to play, so a standard exception from the SDK ends here as a warning
    // and does not reach the game code that sent the event.
    try {
        sdk::Analytics::LogEvent(name, parameterName, parameterValue);
        if (!Application::isHeadless) Log::Debug("Analytics event " + name);
    } catch (const std::exception&) {
        Log::Warning("Failed to log event");
    }
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    if (!isReady) return;
    sdk::Analytics::SetUserProperty(name, property);
}

void FirebaseAnalytics::Start() {
    // A second copy does not remove itself; it just is not the one events go through.
    if (!Slot()) {
        Slot() = Ref<FirebaseAnalytics>(this);
        GameObject::DontDestroyOnLoad(gameObject());
    }
    Initialize();
}

void FirebaseAnalytics::OnDestroy() {
    // Only the registered copy empties the slot; destroying a second copy leaves the first one
    // reachable.
    if (Slot().get() == this) Slot().reset();
}

void FirebaseAnalytics::Initialize() {
    // Offline at start: analytics stays off for the whole run, with no retry.
    if (!IsInternetAvailable()) return;
    // The answer can arrive after this component is gone, so the callbacks hold a Ref that the
    // posted step tests, not a bare pointer.
    Ref<FirebaseAnalytics> self(this);
    try {
        sdk::Analytics::CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
            // Moves to the main thread before the flags or the component are touched.
            sdk::MainThread::Post([self, status] {
                if (self) self->OnDependenciesChecked(static_cast<int>(status));
            });
        });
    } catch (...) {
        // Errors starting the check leave analytics off.
    }
}

// The status travels as an int so that the header needs no SDK type; it is cast back here.
void FirebaseAnalytics::OnDependenciesChecked(int statusValue) {
    auto status = static_cast<sdk::DependencyStatus>(statusValue);
    if (status != sdk::DependencyStatus::Available) {
        Log::Error(std::string("Could not resolve all Firebase dependencies: ") + sdk::DependencyStatusName(status));
        return;
    }
    sdk::Analytics::SetAnalyticsCollectionEnabled(true);
    // Raised only after collection is switched on, so no event passes the gate earlier.
    isReady = true;
    isInitialized = true;
    Log::Info("Firebase Initialized");
    SetupMessaging();
    FetchProviderConfig();
}

void FirebaseAnalytics::SetupMessaging() {
    // Subscribed once per device.
    if (Prefs::GetInt("FirebaseNotifications", 0) != 0) return;
    Prefs::SetInt("FirebaseNotifications", 1);
    sdk::Messaging::SubscribeTokenReceived([](const std::string&) {});
    sdk::Messaging::SubscribeMessageReceived([](const std::string&, const std::string&) {});
}

void FirebaseAnalytics::FetchProviderConfig() {
    Log::Info("Fetching data called...");
    // The continuations only write log lines, so they may run on the service's thread.
    sdk::AnalyticsRemoteConfig::FetchAsync(0.0, [] {
        auto info = sdk::AnalyticsRemoteConfig::Info();
        switch (info.lastFetchStatus) {
            case sdk::LastFetchStatus::Success:
                // The fetch time is copied into the callback because info is a local that may be
                // gone when activation finishes.
                sdk::AnalyticsRemoteConfig::ActivateAsync([fetchTime = info.fetchTime](bool) {
                    Log::Info("Remote data loaded and ready (last fetch time " + fetchTime + ").");
                    Log::Info("LastFetchStatus.Success & ShowData() called");
                });
                break;
            case sdk::LastFetchStatus::Failure:
                if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                    Log::Info("Fetch throttled until " + info.throttledEndTime);
                else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                    Log::Info("Fetch failed for unknown reason");
                break;
            case sdk::LastFetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
        }
    });
}

}  // namespace orin
