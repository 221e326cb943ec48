#include "frontend/orin_splash_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "frontend/garage_vehicles.h"
#include "frontend/screen_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace orin {

void Orin_SplashScreen::Start() {
    Time::SetTimeScale(1.0f);
    frontend::SetAudioPaused(false);
    Application::targetFrameRate = 30;
    if (!GameManager::Instance().Initialized) InitializeGame();
    StartCoroutine(StartGame(), "StartGame");
}

void Orin_SplashScreen::InitializeGame() {
    Orin_SaveLoad::LoadProgress();
    GameManager::Instance().Initialized = true;
    // The garage's last choice, while that car is still the player's.
    if (int chosen = GarageVehicles::StoredChoice(); chosen >= 0) GameManager::Instance().CurrentPlayer = chosen;
}

void Orin_SplashScreen::ShowProgress(float fraction) {
    if (percentageText) percentageText->text = std::to_string(static_cast<int>(std::trunc(fraction * 100.0f))) + "%";
}

Routine Orin_SplashScreen::StartGame() {
    float fillTime = WaitTime - 1.0f;
    if (fillBar) {
        fillBar->SetFillAmount(0.0f);
        if (fillTime > 0.0f) {
            auto tween = Tweens::Fill(fillBar.get(), 1.0f, fillTime);
            std::weak_ptr<Tween> weak = tween;
            tween->SetLink(this);
            tween->SetEase(Ease::Linear);  // the bar and its percentage tell the same progress
            tween->OnUpdate([this, weak] {
                if (auto t = weak.lock()) ShowProgress(t->ElapsedPercentage());
            });
        } else {
            // Nothing to animate: the bar is full at once.
            fillBar->SetFillAmount(1.0f);
            ShowProgress(1.0f);
        }
    }
    co_await Wait::Seconds(WaitTime);
    // The splash runs slowly to spare the device while it loads; the menus and levels that
    // follow run at the full rate.
    Application::targetFrameRate = Application::kPlayFrameRate;
    async_ = SceneManager::LoadSceneAsync(SceneName(NextScene));
}

}  // namespace orin
