/*
 * Runs the offer to continue after a fall, from opening the panel to one of two endings. Opening
 * slows the scene and starts a real-time tween that drives both the bar and the number. If the
 * tween finishes, the level is lost; if the player asks for the ad, the tween is killed and the
 * outcome rests on the reward callback or on a watcher routine. Both endings clear the open flag
 * and restore the time scale.
 */
#include "stunt/revive_offer_wall.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_kit.h"
#include "services/orin_ads_manager.h"
#include "stunt/orin_game_controller.h"
#include "stunt/rewarded_ad_watch.h"

namespace orin {

// Only whole elapsed seconds are taken off: lifetime 5 after 1.7 s gives "4". A fractional
// lifetime keeps its fraction without trailing zeros: 2.5 after 1.2 s leaves 1.5, printed as
// "1.500000" and trimmed to "1.5".
std::string ReviveOfferWall::CountdownText(float lifetime, float elapsed) {
    float left = lifetime - std::floor(std::max(0.0f, elapsed));
    if (left == std::floor(left)) return std::to_string(static_cast<long>(left));
    std::string s = std::to_string(left);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void ReviveOfferWall::Start() {
    if (!gameController) gameController = GameObject::FindObjectOfType<Orin_GameController>(true);
}

bool ReviveOfferWall::IsRewardedVideoAvailable() {
    isavailble = Orin_AdsManager::IsRewardedVideoAvailable();
    return isavailble;
}

bool ReviveOfferWall::ShowOfferWall() {
    // Two fall volumes can catch the car in one step: the offer already open stays as it is.
    if (open_) return true;
    // Nothing has been changed at this point, so on false the caller still has to deal with the
    // fall itself.
    if (!IsRewardedVideoAvailable()) return false;
    open_ = true;
    gameObject()->SetActive(true);
    rewarded_ = false;
    Time::SetTimeScale(0.0001f);
    if (OfferWall) OfferWall->SetActive(true);
    StartLifetimeCountdown();
    return true;
}

void ReviveOfferWall::StartLifetimeCountdown() {
    if (timerProgressBar) timerProgressBar->SetFillAmount(1);
    if (timerCountDown) timerCountDown->text = CountdownText(lifetimeOfOfferwall, 0);
    // The callbacks hold a Ref and test it, since they may be called after this component is gone.
    Ref<ReviveOfferWall> self(this);
    // The fill tween drives the whole offer on real time, so the nearly frozen scene does not
    // hold it.
    countdown_ = Tweens::Float(1.0f, 0.0f, lifetimeOfOfferwall, [self](float v) {
                     if (self && self->timerProgressBar) self->timerProgressBar->SetFillAmount(v);
                 })
                     ->SetRealTime()
                     ->SetEase(Ease::Linear)
                     ->SetLink(this);
    countdown_->OnUpdate([self] {
        if (!self || !self->countdown_) return;
        if (self->timerCountDown)
            self->timerCountDown->text = CountdownText(self->lifetimeOfOfferwall, self->countdown_->Elapsed());
    });
    countdown_->OnComplete([self] {
        if (self) self->TimeOut();
    });
}

void ReviveOfferWall::TimeOut() {
    open_ = false;
    Time::SetTimeScale(1);
    if (gameController) gameController->GameLooseDelay = 0.1f;
    GameManager::Instance().GameLoose(1);
    gameObject()->SetActive(false);
}

void ReviveOfferWall::ShowRewardedVideo() {
    // The countdown has to stop first, or it could run out during the ad and lose the level while
    // the player is still watching.
    if (countdown_) countdown_->Kill();
    countdown_.reset();
    if (!IsRewardedVideoAvailable()) {
        TimeOut();  // nothing to watch: the offer must not leave the scene slowed down
        return;
    }
    Ref<ReviveOfferWall> self(this);
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [self] {
        if (self) self->RewardedVideoCompleted();
    });
    // The reward may already have arrived during the request, in which case there is nothing left
    // to watch for.
    if (!rewarded_)
        StartCoroutine(WatchRewardedAd([self] { return !self || self->rewarded_; },
                                       [self] {
                                           if (self) self->TimeOut();
                                       }),
                       "WatchRewardedAd");
}

void ReviveOfferWall::RewardedVideoCompleted() {
    rewarded_ = true;
    open_ = false;
    StopCoroutine("WatchRewardedAd");
    Time::SetTimeScale(1);
    // The car is moved before the camera snaps, so that the camera jumps to the checkpoint and not
    // to the place of the fall.
    if (gameController) gameController->RepositionPlayer();
    // The fall had stopped the camera; it picks the car up again where it now stands.
    if (CarCamera* cam = VehicleKit::activePlayerCamera()) {
        cam->ResumeFollowing();
        cam->Snap();
    }
    if (OfferWall) OfferWall->SetActive(false);
}

}  // namespace orin
