#pragma once
// Following a rewarded ad to its end. The ad facade only reports the reward; an ad closed early,
// refused by the network or never shown ends with nothing. This routine waits (in real time)
// while a full-screen ad is on screen, gives the reward's hand-over to the main thread a moment,
// and calls `noReward` when the reward did not arrive, so no offer is left hanging.
#include <functional>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace orin {

class Component;
class GameObject;
class Text;

Routine WatchRewardedAd(std::function<bool()> rewarded, std::function<void()> noReward);

// The double-reward offer at the end of a level, race or portal run, as every mode makes it:
// the panel counts "Ad Starting In 03" down to "00", a step every `stepSeconds` of real time.
// Then, with a network (or always, where `onOffline` is not given), the panel goes, the rewarded
// video "DoubleRereward" is asked for and followed to its end: `onReward` when the reward
// arrives, `onNoReward` when the ad ended without it. Without a network, `onOffline`.
struct DoubleRewardOffer {
    Ref<Text> countdownText;
    Ref<GameObject> panel;
    double stepSeconds = 1.0;
    std::function<void()> onReward;
    std::function<void()> onNoReward;
    std::function<void()> onOffline;
};

// Runs on `host`, which also runs the ad's follow-up; both end with it.
Routine DoubleRewardCountdown(Component* host, DoubleRewardOffer offer);

}  // namespace orin
