/*
 * Requests a rewarded ad and, from its callback, switches the offer off, sends the configured
 * message if a target exists and, unless showOneTime is set, checks availability again.
 */
#include "services/special_reward_offer_wall.h"

#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "services/orin_ads_manager.h"

namespace orin {

void SpecialRewardOfferWall::ShowRewardedVideo() {
    Ref<SpecialRewardOfferWall> self(this);
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self] {
        // The callback runs later, so the Ref is tested first.
        if (self) self->RewardedVideoCompleted();
    });
}

void SpecialRewardOfferWall::RewardedVideoCompleted() {
    SetOffer(false);
    if (GameObject* target = objectToSendMessage.get()) MessageReceiver::SendMessage(target, messageMethodName);
    if (!showOneTime) CheckAvailability();
}

}  // namespace orin
