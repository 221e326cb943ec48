#pragma once
// Stand-in of the platform store's in-app review service: ask for a review flow, then launch it.
// Both answer on the service's own thread; the request fails while the device is offline, and a
// failure of either step can be forced for tests. Launched reviews are recorded.
#include <functional>
#include <optional>
#include <string>

namespace orin::sdk {

struct ReviewInfo {
    int token = 0;
};

class InAppReview {
public:
    // `done(info, error)`: info on success, otherwise an error text.
    static void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done);
    static void LaunchReviewFlow(const ReviewInfo& info, std::function<void(std::string)> done);
    static void SetFailures(bool failRequest, bool failLaunch);
    static int launchedCount();
};

}  // namespace orin::sdk
