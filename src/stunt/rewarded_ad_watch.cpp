/*
 * Follows a rewarded ad until it has paid or ended without paying, and runs the countdown that
 * leads up to one. The countdown requests the ad and, if no reward has come by the time the
 * request returns, starts the watcher on the host.
 */
#include "stunt/rewarded_ad_watch.h"

#include <cstdio>
#include <memory>

#include "platform/engine/application.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/ad_network.h"
#include "platform/ui/text.h"
#include "services/orin_ads_manager.h"

namespace orin {

Routine WatchRewardedAd(std::function<bool()> rewarded, std::function<void()> noReward) {
    // The ad opens during the request or not at all; the network's close and reward events are
    // handed to the main thread within a frame or two.
    co_await Wait::NextFrame();
    co_await Wait::While([] { return sdk::AdNetwork::AnyFullScreenAdShowing(); });
    co_await Wait::RealSeconds(0.5);
    if (!rewarded() && noReward) noReward();
}

Routine DoubleRewardCountdown(Component* host, DoubleRewardOffer offer) {
    for (int i = 3; i >= 0; --i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "Ad Starting In %02d", i);
        if (Text* t = offer.countdownText.get()) t->text = buf;
        // No wait follows "00", so the count lasts three steps: 3 seconds at the default.
        if (i > 0) co_await Wait::RealSeconds(offer.stepSeconds);
    }
    if (offer.onOffline && Application::internetReachability() == NetworkReachability::NotReachable) {
        offer.onOffline();
        co_return;
    }
    if (GameObject* panel = offer.panel.get()) panel->SetActive(false);
    // The flag is shared because the ad's callback may run after this routine and its locals have
    // gone; onReward is copied for the same reason.
    auto arrived = std::make_shared<bool>(false);
    std::function<void()> onReward = offer.onReward;
    Orin_AdsManager::ShowRewardedVideo(AD_Placeholders::CanShowRewarded, "DoubleRereward", [arrived, onReward] {
        *arrived = true;
        if (onReward) onReward();
    });
    if (!*arrived && host)
        host->StartCoroutine(WatchRewardedAd([arrived] { return *arrived; }, offer.onNoReward), "WatchRewardedAd");
}

}  // namespace orin
