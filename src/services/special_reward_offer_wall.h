#pragma once
// A reward dialog for one watched ad that pays nothing itself: it sends a named message to a
// chosen object, so any screen can attach its own reward. Unlike the coins dialog, its button asks
// for the ad without checking first (the facade drops the request when none is ready).
#include "services/coins_reward_offerwall.h"

namespace orin {

class SpecialRewardOfferWall : public CoinsRewardOfferwall {
public:
    void ShowRewardedVideo();
    void RewardedVideoCompleted();
};

}  // namespace orin
