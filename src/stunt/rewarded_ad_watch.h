#pragma once
// Following a rewarded ad to its end. The ad facade only reports the reward; an ad closed early,
// refused by the network or never shown ends with nothing. This routine waits (in real time)
// while a full-screen ad is on screen, gives the reward's hand-over to the main thread a moment,
// and calls `noReward` when the reward did not arrive, so no offer is left hanging.
#include <functional>

#include "platform/engine/routine.h"

namespace orin {

Routine WatchRewardedAd(std::function<bool()> rewarded, std::function<void()> noReward);

}  // namespace orin
