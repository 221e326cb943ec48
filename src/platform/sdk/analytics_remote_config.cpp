/*
 * Plays out a fetch and its activation without downloading any values. A fetch captures the
 * connection state, the clock and the chosen outcome on the calling thread, then a worker writes
 * the result into the shared information. A successful fetch raises a flag that the next
 * activation consumes. The mutex guards the information, the outcome and the flag, and is released
 * before a callback runs.
 */
#include "platform/sdk/analytics_remote_config.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/time.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
struct State {
    std::mutex mutex;
    RemoteConfigInfo info;
    AnalyticsRemoteConfig::Outcome outcome = AnalyticsRemoteConfig::Outcome::ByNetwork;
    bool fetchedPending = false;  // fetched values not yet activated
    std::unique_ptr<Worker> worker;
};
State& S() {
    static State s;
    return s;
}
Worker& W() {
    if (!S().worker) S().worker = std::make_unique<Worker>("Analytics remote configuration");
    return *S().worker;
}
const bool kResetRegistered = [] {
    Engine::AddResetHook([] {
        // Ended before locking because its jobs take the same mutex; waiting for them with the
        // lock held could block for good.
        S().worker.reset();
        std::lock_guard<std::mutex> lock(S().mutex);
        S().info = RemoteConfigInfo{};
        S().outcome = AnalyticsRemoteConfig::Outcome::ByNetwork;
        S().fetchedPending = false;
    });
    return true;
}();

// Whole seconds in UTC: the epoch itself gives "1970-01-01 00:00:00 UTC".
std::string UtcText(std::chrono::system_clock::time_point tp) {
    std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}
}  // namespace

void AnalyticsRemoteConfig::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void()> done) {
    (void)kResetRegistered;
    MainThread::EnsureAttached();
    // Decided on the main thread, where reachability and the clock are read.
    bool online = Application::internetReachability() != NetworkReachability::NotReachable;
    auto now = Time::Now();
    // Copied now, so changing the outcome later does not affect a fetch already queued.
    Outcome outcome;
    {
        std::lock_guard<std::mutex> lock(S().mutex);
        outcome = S().outcome;
    }
    W().Post([=] {
        {
            std::lock_guard<std::mutex> lock(S().mutex);
            auto& info = S().info;
            // A chosen outcome is tested before the connection, so throttling is reported even
            // when offline. Pending changes just the status, and the callback still runs.
            if (outcome == Outcome::Pending) {
                info.lastFetchStatus = LastFetchStatus::Pending;
            } else if (outcome == Outcome::Throttled) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Throttled;
                // The end is one hour after the call, not after the job runs: a fetch asked for at
                // 10:00:00 gives 11:00:00.
                info.throttledEndTime = UtcText(now + std::chrono::hours(1));
            } else if (outcome == Outcome::Error || !online) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
            } else {
                // The failure reason and throttle end are left as they were, so read them together
                // with a Failure status.
                info.lastFetchStatus = LastFetchStatus::Success;
                info.fetchTime = UtcText(now);
                S().fetchedPending = true;
            }
        }
        // Called outside the lock, so the callback can read Info() without deadlocking.
        if (done) done();
    });
}

void AnalyticsRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    W().Post([done = std::move(done)] {
        bool activated;
        {
            std::lock_guard<std::mutex> lock(S().mutex);
            // Read and cleared under one lock, so a fetch is activated once: after one success the
            // first call reports true and a second reports false. Two successful fetches in a row
            // also give a single true.
            activated = S().fetchedPending;
            S().fetchedPending = false;
        }
        if (done) done(activated);
    });
}

// Returns a copy, which later fetches do not change.
RemoteConfigInfo AnalyticsRemoteConfig::Info() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().info;
}

void AnalyticsRemoteConfig::SetOutcomeForTest(Outcome o) {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().outcome = o;
}

void AnalyticsRemoteConfig::Flush() {
    if (S().worker) S().worker->Drain();
}

}  // namespace orin::sdk
