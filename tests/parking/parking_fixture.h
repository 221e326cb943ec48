/*
 * Gives the parking level tests their shared set-up and controls. SetUp registers the scene and
 * builds a services object with two fake ad adapters; Open then writes the session into
 * GameManager, loads the scene and stores the controller it finds. The car, gear and bar helpers
 * read through that stored controller, so Open has to come first. Results are read from outside
 * the controller too, through the save file and the analytics sink.
 */
#pragma once
// Parking level tests: the real "MyParkingMode" scene, headless, with the services a shipped game
// has (analytics, remote switches, ad networks whose readiness the test sets), opened as the level
// selection opens it, with helpers to wait out the camera flight and to put the car in the bay.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../services/fake_ad_adapters.h"
#include "../services/services_fixture.h"
#include "content/parking/parking_scene.h"
#include "core/game_manager.h"
#include "core/orin_save_load.h"
#include "core/save_data.h"
#include "parking/gear_selector.h"
#include "parking/parking_detection_script.h"
#include "parking/parking_game_controller.h"
#include "parking/parking_level.h"
#include "platform/engine/engine.h"
#include "platform/engine/launch_options.h"
#include "platform/physics/rigidbody.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "services/firebase_analytics.h"
#include "services/remote_config_manager.h"

namespace orin::testing {

class ParkingTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        RegisterParkingScene();
        GameObject* services = GameObject::Create("Services");
        services->AddComponent<FirebaseAnalytics>();
        services->AddComponent<RemoteConfigManager>();
        direct = services->AddComponent<FakeDirectAdapter>();
        mediation = services->AddComponent<FakeMediationAdapter>();
        // Open loads another scene; without this the adapters that direct and mediation point to
        // would go with the old one.
        GameObject::DontDestroyOnLoad(services);
        Frames(6);
        // Cleared last, after the services have had their frames, so that events logged during
        // start-up do not enter a test's counts.
        sdk::Analytics::ClearSink();
    }
    void TearDown() override {
        // The options are global state, so what one test sets must not reach the next.
        LaunchOptions::Get() = LaunchOptions{};
        ServicesTest::TearDown();
    }

    // Both adapters get the same answer, so a test does not depend on which network is asked.
    void RewardedReady(bool ready) { direct->rewardedReady = mediation->rewardedReady = ready; }
    // Plays the part of an ad watched to its end: runs the first waiting reward callback, the
    // direct adapter's before the mediation one's. False means that no reward was waiting.
    bool PayReward() {
        for (auto* pending : {&direct->pendingReward, &mediation->pendingReward})
            if (*pending) {
                // The slot is emptied before the call, so a new request made inside the callback
                // is not wiped afterwards. A moved-from callable need not be empty, hence the
                // explicit null.
                auto pay = std::move(*pending);
                *pending = nullptr;
                pay();
                return true;
            }
        return false;
    }
    // Adds up both ad kinds over both adapters for one placement, so a single rewarded video from
    // either network gives 1.
    int Shown(const std::string& what) const {
        return direct->Count("ShowInterstitialAd:" + what) + mediation->Count("ShowInterstitial:" + what) +
               direct->Count("ShowAdmobRewardedVideo:" + what) + mediation->Count("ShowRewardedVideo:" + what);
    }
    // Sets memory and file alike, which lets a test tell a change in memory from a saved one:
    // after 500 here, the file keeps 500 until the next save.
    void SaveWith(int coins, int parkingLevel = 1) {
        SaveData::Instance().Coins = coins;
        SaveData::Instance().ParkingModeLevel = parkingLevel;
        Orin_SaveLoad::SaveProgress();
    }

    // Opens level `level` as the level selection does; returns the controller once the car stands.
    ParkingGameController* Open(int level, int car = 0) {
        // The session is filled in before the load, so that scripts starting with the scene can
        // already read it. Levels count from 1, cars from 0.
        auto& gm = GameManager::Instance();
        gm.sessionStatus = 1;
        gm.Initialized = true;
        gm.currentGameMode = GameMode::PARKING;
        gm.CurrentLevel = level;
        gm.CurrentPlayer = car;
        SceneManager::LoadScene("MyParkingMode");
        Frames(2);
        controller = ParkingGameController::instance ? ParkingGameController::instance
                                                     : GameObject::FindObjectOfType<ParkingGameController>(true);
        // Waits at most 120 steps. If no car appears the controller is still returned, and Car()
        // and Detector() then give null.
        StepUntil([&] { return controller && controller->player; }, 120);
        return controller;
    }
    CarController* Car() const { return controller && controller->player ? controller->player->GetComponent<CarController>() : nullptr; }
    ParkingDetectionScript* Detector() const {
        return controller && controller->player ? controller->player->GetComponent<ParkingDetectionScript>() : nullptr;
    }
    GearSelector* Gear() const {
        return controller && controller->parking_UI.GearBox ? controller->parking_UI.GearBox->GetComponent<GearSelector>() : nullptr;
    }
    // Drains the SDK worker before each look, so queued work does not hold up the wait. The limit
    // of 600 steps is ten seconds at 60 a second, against a flight of 6.6 s.
    bool WaitForHandOver() {
        return StepUntil([&] {
            sdk::Worker::DrainAll();
            return controller && controller->flightEnded();
        }, 60 * 10);
    }
    // -1 stands for a missing bar or image, so that it cannot pass for an empty bar at 0. Needs an
    // opened level.
    float Fill() const {
        Image* bar = controller->parking_UI.parkingFillBar ? controller->parking_UI.parkingFillBar->GetComponent<Image>() : nullptr;
        return bar ? bar->fillAmount : -1.0f;
    }
    // The bar is shown and hidden through its parent, so the parent's own flag is the one to read.
    bool BarShown() const {
        GameObject* f = controller->parking_UI.parkingFillBar.get();
        return f && f->parentObject() && f->parentObject()->activeSelf();
    }
    // The bay's stop sensor of the level being played.
    GameObject* Sensor() const { return GameObject::Find("BaySensor"); }
    // Moves the car (kinematic or not) to stand with its nose in the bay's sensor, or well clear of it.
    void PutCarInBay() {
        GameObject* s = Sensor();
        Vec3 fwd = s->transform().forward();
        // Stands 1.9 behind the sensor, facing the way it faces, and 0.3 up so the car settles
        // onto the ground instead of starting in it.
        Car()->Reposition(s->transform().position() - fwd * 1.9f + Vec3{0, 0.3f, 0}, s->transform().rotation());
    }
    void PutCarAwayFromBay() {
        GameObject* s = Sensor();
        Vec3 at = s->transform().position() - s->transform().forward() * 12.0f + Vec3{0, 0.3f, 0};
        // A car stopped by the bay is kinematic and is moved by its transform; a free one goes
        // through Reposition.
        if (auto* rb = controller->player->GetComponent<Rigidbody>(); rb && rb->isKinematic)
            controller->player->transform().SetPositionAndRotation(at, s->transform().rotation());
        else
            Car()->Reposition(at, s->transform().rotation());
    }
    static int EventCount(const std::string& name) {
        int n = 0;
        for (auto& r : sdk::Analytics::Sink()) n += r.name == name;
        return n;
    }
    // Matches only events whose parameter carries the event's own name, such as
    // "parking_mode_1_started" with the value "started".
    static bool HasEvent(const std::string& name, const std::string& value) {
        for (auto& r : sdk::Analytics::Sink())
            if (r.name == name && r.parameter == name && r.value == value) return true;
        return false;
    }
    static nlohmann::json SaveFile() {
        std::ifstream in(Orin_SaveLoad::GetSavePath());
        // Parsing without exceptions: a missing or broken file gives a discarded value instead of
        // a throw.
        return nlohmann::json::parse(in, nullptr, false);
    }

    FakeDirectAdapter* direct = nullptr;
    FakeMediationAdapter* mediation = nullptr;
    // Not owned, and set only by Open; a scene load that the level itself starts does not refresh
    // it.
    ParkingGameController* controller = nullptr;
};

}  // namespace orin::testing
