#pragma once
// Stunt level tests: the real stunt scenes, headless, with the services a shipped game has
// (analytics, the remote switches, ad networks whose readiness the test sets) kept across scene
// changes, and helpers to open a level as the level selection does, wait for "GO!" and end it.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../services/fake_ad_adapters.h"
#include "../services/services_fixture.h"
#include "content/service_objects.h"
#include "core/game_manager.h"
#include "core/helper.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "platform/engine/engine.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "services/ad_placeholders.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"
#include "stunt/orin_game_controller.h"

namespace orin::testing {

class StuntLevelTest : public ServicesTest {
protected:
    // The shipped game's services and both stand-in ad networks instead of test adapters.
    virtual bool RealAdNetworks() const { return false; }

    void SetUp() override {
        ServicesTest::SetUp();
        if (RealAdNetworks()) {
            BuildServiceObjects();
            Seconds(1.6);  // the networks start and preload
            rc = RemoteConfigManager::Instance();
            return;
        }
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<FirebaseAnalytics>();
        rc = services->AddComponent<RemoteConfigManager>();
        direct = services->AddComponent<FakeDirectAdapter>();
        mediation = services->AddComponent<FakeMediationAdapter>();
        GameObject::DontDestroyOnLoad(services);
        Frames(6);
    }

    // Both networks ready (or not) to show a rewarded ad.
    void RewardedReady(bool ready) { direct->rewardedReady = mediation->rewardedReady = ready; }
    void InterstitialReady(bool ready) { direct->interstitialReady = mediation->interstitialReady = ready; }
    // Runs the reward of whichever network was asked to show the rewarded ad.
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
        return direct->Count("ShowInterstitialAd:" + what) + mediation->Count("ShowInterstitial:" + what) +
               direct->Count("ShowAdmobRewardedVideo:" + what) + mediation->Count("ShowRewardedVideo:" + what);
    }
    void ClearAdCalls() { direct->calls.clear(), mediation->calls.clear(); }

    // A save file as an earlier session left it.
    void SaveWith(int coins) {
        SaveData::Instance().Coins = coins;
        Orin_SaveLoad::SaveProgress();
    }

    // Opens a level the way the level selection does and returns its controller.
    Orin_GameController* Open(GameMode mode, int level, const std::string& scene) {
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.currentGameMode = mode;
        gm.CurrentLevel = level;
        gm.CurrentPlayer = 0;
        SceneManager::LoadScene(scene);
        Frames(2);
        controller = GameObject::FindObjectOfType<Orin_GameController>(true);
        return controller;
    }
    CarController* PlayerCar() const {
        return controller && controller->player ? controller->player->GetComponent<CarController>() : nullptr;
    }
    // Until the start countdown hands the car over.
    bool WaitForGo() {
        return StepUntil([&] {
            sdk::Worker::DrainAll();
            CarController* car = PlayerCar();
            return car && car->canControl;
        }, 60 * 16);
    }
    // Every objective of the level reached, as the finish gate reports them.
    void Win() {
        auto& gm = GameManager::Instance();
        for (int i = 0; i < 20 && gm.GameStatus.empty(); ++i) gm.TaskComplete();
    }
    static Text* TextIn(GameObject* panel, const std::string& child) {
        GameObject* g = Helper::FindChildByName(panel, child);
        return g ? g->GetComponent<Text>() : nullptr;
    }
    static std::string TextOf(GameObject* panel, const std::string& child) {
        Text* t = TextIn(panel, child);
        return t ? t->text : std::string("<missing " + child + ">");
    }
    // Waits until the result counters have counted up.
    void LetCountersFinish() { Seconds(4.0); }
    static int EventCount(const std::string& name) {
        int n = 0;
        for (auto& r : sdk::Analytics::Sink()) n += r.name == name;
        return n;
    }
    // The save file as written on disk.
    static nlohmann::json SaveFile() {
        std::ifstream in(Orin_SaveLoad::GetSavePath());
        return nlohmann::json::parse(in, nullptr, false);
    }

    RemoteConfigManager* rc = nullptr;
    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
    Orin_GameController* controller = nullptr;
};

}  // namespace orin::testing
