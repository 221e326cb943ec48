#pragma once
// A dialog that pays a fixed number of coins for each watched rewarded ad, shown only while an
// ad is ready; after a reward it can send a named message to a chosen object.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Button;
class Text;

class CoinsRewardOfferwall : public Component {
public:
    Ref<GameObject> OfferWallDialog;
    Ref<Button> watchAdButton;
    Ref<Component> watchAdAnimator;  // optional attention animation on the button
    Ref<Text> infoText;
    bool showOneTime = false;
    int coinsToGive = 1000;
    Ref<GameObject> objectToSendMessage;
    std::string messageMethodName;

    void Start() override;
    void CheckAvailability();
    void ShowRewardedVideo();
    void RewardedVideoCompleted();

protected:
    void SetOffer(bool on);
};

}  // namespace orin
