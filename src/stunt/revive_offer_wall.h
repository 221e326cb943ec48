#pragma once
// The revive offer: after a fall the scene all but stops (time scale 0.0001) and a panel counts
// 5, 4, 3, 2, 1 in real time. Watching the rewarded ad puts the car back at the last checkpoint
// and the level goes on; letting the time run out (or an ad that pays nothing) loses the level.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

namespace orin {

class Image;
class Orin_GameController;
class Text;

class ReviveOfferWall : public Component {
public:
    Ref<Orin_GameController> gameController;
    Ref<Image> timerProgressBar;
    Ref<Text> timerCountDown;
    float lifetimeOfOfferwall = 5;
    Ref<GameObject> OfferWall;
    std::string btnClick = "button";
    int SequenceID = 0;
    bool isavailble = false;

    // Opens the offer when a rewarded ad is available; returns whether it did.
    bool ShowOfferWall();
    // The watch button.
    void ShowRewardedVideo();
    bool IsRewardedVideoAvailable();
    void RewardedVideoCompleted();
    // The text the countdown shows after `elapsed` real seconds.
    static std::string CountdownText(float lifetime, float elapsed);

    void Start() override;

private:
    void StartLifetimeCountdown();
    void TimeOut();
    TweenPtr countdown_;
    bool rewarded_ = false;
    bool open_ = false;
};

}  // namespace orin
