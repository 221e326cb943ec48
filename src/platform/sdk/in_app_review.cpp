/*
 * Simulates a store review in two steps: a request yields a numbered token, and a launch with that
 * token counts and logs a shown review. Both take their failure setting at the time of the call
 * and answer from a worker thread.
 */
#include "platform/sdk/in_app_review.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/engine/application.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/log.h"
#include "platform/sdk/sdk_threads.h"

namespace orin::sdk {

namespace {
struct State {
    std::mutex mutex;
    std::unique_ptr<Worker> worker;
    bool failRequest = false, failLaunch = false;
    std::atomic<int> launched{0};
    int nextToken = 1;
};
State& S() {
    static State s;
    return s;
}
Worker& W() {
    std::lock_guard<std::mutex> lock(S().mutex);
    if (!S().worker) S().worker = std::make_unique<Worker>("InAppReview");
    return *S().worker;
}
const bool kReset = [] {
    Engine::AddResetHook([] {
        // The worker goes first, so a launch still queued cannot raise the count after it is
        // zeroed. The token number is not restarted and carries on across resets.
        S().worker.reset();
        S().failRequest = S().failLaunch = false;
        S().launched = 0;
    });
    return true;
}();
}  // namespace

void InAppReview::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>, std::string)> done) {
    (void)kReset;
    bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
    bool fail = S().failRequest;
    // A number is used up even if the request then fails: when the first request is refused, the
    // next one carries token 2.
    int token = S().nextToken++;
    W().Post([done = std::move(done), offline, fail, token] {
        if (!done) return;
        // Being offline takes precedence over a requested failure, so its message is the one
        // reported when both apply.
        if (offline) done(std::nullopt, "No connection to the store");
        else if (fail) done(std::nullopt, "The store refused the review request");
        else done(ReviewInfo{token}, "");
    });
}

void InAppReview::LaunchReviewFlow(const ReviewInfo& info, std::function<void(std::string)> done) {
    bool fail = S().failLaunch;
    W().Post([done = std::move(done), fail, info] {
        if (!fail) {
            // Counted before the callback, which therefore already sees its own launch in
            // launchedCount().
            ++S().launched;
            Log::Info("In-app review shown (request " + std::to_string(info.token) + ")");
        }
        if (done) done(fail ? "The review screen could not be shown" : "");
    });
}

// Applies to later calls; jobs already queued keep the setting they captured.
void InAppReview::SetFailures(bool failRequest, bool failLaunch) {
    S().failRequest = failRequest;
    S().failLaunch = failLaunch;
}

int InAppReview::launchedCount() { return S().launched; }

}  // namespace orin::sdk
