#pragma once
// Racing tests: the real racing scene "MyGamePlay" on the shipped tracks, headless, with the
// services a shipped game has (analytics, remote switches, ad networks whose readiness the test
// sets), opened as the track chooser opens it, and helpers to start the race and run it out.
#include <functional>
#include <string>

#include "../services/fake_ad_adapters.h"
#include "../services/services_fixture.h"
#include "content/racing/racing_scene.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/engine/random.h"
#include "platform/racing/racer_statistics.h"
#include "platform/sdk/analytics.h"
#include "racing/race_manager.h"
#include "racing/race_position_list.h"
#include "racing/race_ui.h"
#include "racing/racing_game_controller.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin::testing {

class RaceTest : public ServicesTest {
protected:
    using State = RaceManager::RaceState;

    void SetUp() override {
        ServicesTest::SetUp();
        Input::SetScreenSize({1280, 720});
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<FirebaseAnalytics>();
        services->AddComponent<RemoteConfigManager>();
        direct = services->AddComponent<FakeDirectAdapter>();
        mediation = services->AddComponent<FakeMediationAdapter>();
        GameObject::DontDestroyOnLoad(services);
        Frames(6);
        RewardedReady(false);
        sdk::Analytics::ClearSink();
    }
    void TearDown() override {
        LaunchOptions::Get().autoplay = false;
        ServicesTest::TearDown();
    }
    void RewardedReady(bool ready) { direct->rewardedReady = mediation->rewardedReady = ready; }
    bool PayReward() {
        for (auto* pending : {&direct->pendingReward, &mediation->pendingReward})
            if (*pending) {
                auto pay = std::move(*pending);
                *pending = nullptr;
                pay();
                return true;
            }
        return false;
    }
    int Shown(const std::string& what) const {
        return direct->Count("ShowInterstitialAd:" + what) + mediation->Count("ShowInterstitial:" + what);
    }
    bool HasEvent(const std::string& name, const std::string& value) {
        for (auto& r : sdk::Analytics::Sink())
            if (r.name == name && r.parameter == name && r.value == value) return true;
        return false;
    }

    // Opens track `track` (from 0) with car `car` as the track chooser does; `adjust` changes the
    // copied race settings before the scene is built.
    void OpenTrack(int track, int car = 0, bool autoplay = true, const std::function<void()>& adjust = {}) {
        auto& gm = GameManager::Instance();
        GameManager::LoadSaveOnce();
        gm.sessionStatus = 1;
        gm.currentGameMode = GameMode::RACING;
        gm.CurrentLevel = track;
        gm.CurrentPlayer = car;
        ApplyTrackSettings(track);
        if (adjust) adjust();
        LaunchOptions::Get().autoplay = autoplay;
        Random::InitState(1234);
        SceneManager::LoadScene("MyGamePlay");
        Frames(2);
    }
    RaceManager* rm() const { return RaceManager::instance; }
    RacerStatistics* PlayerStats() const {
        GameObject* p = rm() ? rm()->GetSpawnedPlayer() : nullptr;
        return p ? p->GetComponent<RacerStatistics>() : nullptr;
    }
    // Presses the starting grid's start button and runs until the cars have control.
    bool StartRace(double maxSeconds = 20) {
        if (rm() && rm()->_raceState == State::StartingGrid && !rm()->startCountdown && RaceUI::instance)
            RaceUI::instance->StartCountDown(rm()->countdownDelay);
        return RunUntil([&] { return rm() && rm()->raceStarted; }, maxSeconds);
    }
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double dt = 1.0 / 60.0) {
        for (int i = 0; i < static_cast<int>(maxSeconds / dt); ++i) {
            if (pred()) return true;
            Frames(1, dt);
        }
        return pred();
    }
    // Runs until the results or the knock-out panel are up.
    bool RunToEnd(double maxSeconds, double dt = 1.0 / 30.0) {
        return RunUntil([&] { return rm() && (rm()->_raceState == State::Complete || rm()->_raceState == State::KnockedOut); }, maxSeconds, dt);
    }

    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
};

}  // namespace orin::testing
