/*
 * Offers coins for watching a rewarded video. Dialog, button and animator are switched together by
 * whether a video is ready at the moment of the check, first made in Start. ShowRewardedVideo
 * passes a callback to the ad manager, and that callback pays, saves, tells the player and
 * messages another object if one is set.
 */
#include "services/coins_reward_offerwall.h"

#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/message_receiver.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

void CoinsRewardOfferwall::Start() { CheckAvailability(); }

void CoinsRewardOfferwall::SetOffer(bool on) {
    if (GameObject* d = OfferWallDialog.get()) d->SetActive(on);
    if (Button* b = watchAdButton.get()) b->interactable = on;
    if (Component* a = watchAdAnimator.get()) a->SetEnabled(on);
}

void CoinsRewardOfferwall::CheckAvailability() { SetOffer(Orin_AdsManager::IsRewardedVideoReady()); }

void CoinsRewardOfferwall::ShowRewardedVideo() {
    if (!Orin_AdsManager::IsRewardedVideoAvailable()) return;
    Ref<CoinsRewardOfferwall> self(this);
    // This object may be gone when the video ends, so the callback tests its Ref before paying.
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self] {
        if (self) self->RewardedVideoCompleted();
    });
}

void CoinsRewardOfferwall::RewardedVideoCompleted() {
    // The offer is withdrawn first; with showOneTime it stays off, otherwise the last line checks
    // for another video.
    SetOffer(false);
    SaveData::Instance().AddCoins(coinsToGive);
    Orin_SaveLoad::SaveProgress();
    if (Text* t = infoText.get())
        Helper::ShowMessage(t, "Congrats! You have got " + std::to_string(coinsToGive) + " Coins.",
                            Color::RGB255(0, 255, 0), 2.0f);
    if (GameObject* target = objectToSendMessage.get()) MessageReceiver::SendMessage(target, messageMethodName);
    if (!showOneTime) CheckAvailability();
}

}  // namespace orin
