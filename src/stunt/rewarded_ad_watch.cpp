#include "stunt/rewarded_ad_watch.h"

#include "platform/sdk/ad_network.h"

namespace orin {

Routine WatchRewardedAd(std::function<bool()> rewarded, std::function<void()> noReward) {
    // The ad opens during the request or not at all; the network's close and reward events are
    // handed to the main thread within a frame or two.
    co_await Wait::NextFrame();
    co_await Wait::While([] { return sdk::AdNetwork::AnyFullScreenAdShowing(); });
    co_await Wait::RealSeconds(0.5);
    if (!rewarded() && noReward) noReward();
}

}  // namespace orin
