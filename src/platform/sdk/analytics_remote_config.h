#pragma once
// Stand-in of the analytics provider's own remote configuration: fetch (with a cache expiry),
// last-fetch information and activation. It holds no values the game reads; the fetch
// succeeds when the device is online, fails with an error offline, and a test may make it
// report throttling or a pending fetch.
#include <functional>
#include <string>

namespace orin::sdk {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::string fetchTime;         // UTC text of the last successful fetch
    std::string throttledEndTime;  // UTC text, when throttled
};

class AnalyticsRemoteConfig {
public:
    // Both report on the service's thread.
    static void FetchAsync(double cacheExpirationSeconds, std::function<void()> done);
    static void ActivateAsync(std::function<void(bool activated)> done);
    static RemoteConfigInfo Info();

    enum class Outcome { ByNetwork, Throttled, Error, Pending };
    static void SetOutcomeForTest(Outcome o);
    static void Flush();
};

}  // namespace orin::sdk
