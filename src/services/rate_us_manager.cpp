/*
 * Asks for a star rating after a delay, stops the game clock while the prompt is open, and passes
 * a high rating on to the platform's in-app review. StartSteps schedules the panel, and
 * OnStarClick either starts the review or closes the panel and schedules it again. Closing goes
 * through DisableSelf, which restarts the clock. The saved RateUsShown mark, written when the
 * review starts, stops further scheduling.
 */
#include "services/rate_us_manager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/sdk/in_app_review.h"
#include "platform/sdk/sdk_threads.h"
#include "platform/ui/button.h"
#include "services/ads_manager_wrapper.h"
#include "services/orin_ads_manager.h"
#include "services/remote_config_manager.h"

namespace orin {

bool RateUsManager::RateUsShown() { return Prefs::GetInt("RateUsShown", 0) == 1; }

void RateUsManager::Start() { StartSteps(); }

void RateUsManager::StartSteps() {
    auto* rc = RemoteConfigManager::Instance();
    auto* wrapper = AdsManagerWrapper::Instance();
    bool mediationBannerShown = wrapper && wrapper->BannerShown;
    if (!mediationBannerShown && rc && !rc->GetRemoteConfigBoolValue(AD_Placeholders::AdmobBanner))
        Orin_AdsManager::ShowBanner();
    TimeScale();
    if (!Orin_AdsManager::IsInternetAvailable() || isMenuRateUs) return;
    // The remote delay is no longer read once doubled, or it would undo the doubling. A delay of
    // 60 becomes 120 after the first low rating and stays 120 after later ones.
    if (rc && !timeDoubled) timeToShow = static_cast<float>(rc->GetRemoteConfigIntegerValue(AD_Placeholders::OpenWorldRateUsTime));
    if (RateUsShown()) return;
    // Drops a timer still waiting, so that only one prompt is pending.
    StopCoroutine("ShowAfterDelay");
    StartCoroutine(ShowAfterDelay(timeToShow), "ShowAfterDelay");
}

Routine RateUsManager::ShowAfterDelay(float seconds) {
    co_await Wait::Seconds(seconds);
    ShowLocalRateUsScreen();
}

void RateUsManager::ShowLocalRateUsScreen() {
    if (GameObject* p = localReviewPanel.get()) p->SetActive(true);
    // Records that this prompt stopped the clock, so DisableSelf knows it has to restart it.
    pausedGame_ = true;
    Time::SetTimeScale(0);
}

void RateUsManager::OnStarClick(int index) {
    // An index of 4 or more goes to the review; 3 or less closes the prompt and, outside the menu,
    // schedules it again.
    if (index >= 4) {
        if (GameObject* p = localReviewPanel.get()) p->SetActive(false);
        if (GameObject* l = loadingImage.get()) l->SetActive(true);
        StopCoroutine("CloseLater");
        // Clears the loading image after four seconds even if the review request fails or never
        // answers.
        StartCoroutine(CloseLater(), "CloseLater");
        StartReviewFlow();
        return;
    }
    if (GameObject* p = localReviewPanel.get()) p->SetActive(false);
    DisableSelf();
    if (!timeDoubled) {
        timeToShow *= 2;
        timeDoubled = true;
    }
    if (!isMenuRateUs) StartSteps();
}

Routine RateUsManager::CloseLater() {
    // Real time: the prompt may have stopped the game's clock.
    co_await Wait::RealSeconds(4.0);
    DisableSelf();
}

void RateUsManager::StartReviewFlow() {
    TimeScale();
    // Written before the request is made, so a request that fails also counts as shown.
    Prefs::SetInt("RateUsShown", 1);
    Ref<RateUsManager> self(this);
    sdk::InAppReview::RequestReviewFlow([self](std::optional<sdk::ReviewInfo> info, std::string error) {
        sdk::MainThread::Post([self, info, error] {
            if (!self) return;
            if (!info) {
                Log::Info("RequestReviewFlowError");
                return;
            }
            sdk::InAppReview::LaunchReviewFlow(*info, [self](std::string launchError) {
                sdk::MainThread::Post([self, launchError] {
                    if (!self) return;
                    if (!launchError.empty()) Log::Info("LaunchReviewFlowError");
                    else self->DisableSelf();
                });
            });
        });
    });
}

void RateUsManager::NoThanks() { DisableSelf(); }

void RateUsManager::DisableSelf() {
    // Runs on every call, after a successful review too. The review result and CloseLater can both
    // end up here for one prompt, so the action must tolerate being repeated.
    if (OnFailedAction) OnFailedAction();
    if (GameObject* l = loadingImage.get()) l->SetActive(false);
    if (GameObject* p = localReviewPanel.get()) p->SetActive(false);
    // The game goes on once the prompt is gone.
    if (pausedGame_) {
        // Cleared first, so a later DisableSelf leaves alone a time scale that something else has
        // set since.
        pausedGame_ = false;
        TimeScale();
    }
}

void RateUsManager::TimeScale() { Time::SetTimeScale(1); }

}  // namespace orin
