// A car's own sounds: the engine loop follows the revs, the tyres squeal in a slide, hard
// landings thump; the followed car is heard in full, the others quieter and from where they
// are; the pause holds them and muting (the level's end) stops them.
#include <gtest/gtest.h>

#include "../audio/recording_device.h"
#include "platform/audio/audio.h"
#include "platform/vehicle/car_audio.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_camera.h"
#include "vehicle_test_support.h"

namespace orin {
namespace {

// Pairs each car with a recording device, so a test can compare what an AudioSource claims with
// what arrives at the output.
class CarAudioTest : public testing::CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        // Installed here so that it is in place before a test builds its first car.
        device = testing::RecordingDevice::Install();
    }
    testing::RecordingDevice* device = nullptr;
};

TEST_F(CarAudioTest, EngineFollowsTheRevsAndTheTyresSquealInASlide) {
    Ground();
    CarController* car = Car();
    auto* audio = car->GetComponent<CarAudio>();
    ASSERT_TRUE(audio) << "every built car has its sounds";
    Run(25);
    AudioSource* engine = audio->engineSource();
    ASSERT_TRUE(engine->isPlaying());
    EXPECT_EQ(engine->outputAudioMixerGroup->name, "Vehicles");
    // No driving camera exists in this test, and the lone car still counts as the player's. Its
    // engine therefore plays flat, with a spatial blend of 0.
    EXPECT_TRUE(audio->isPlayerCar());
    EXPECT_EQ(engine->spatialBlend, 0.0f);
    // Copied as plain numbers, because the engine source goes on changing as the car drives.
    const float idlePitch = engine->pitch, idleVolume = engine->volume;
    EXPECT_GT(idleVolume, 0.0f);
    EXPECT_FALSE(audio->skidSource()->isPlaying()) << "a car at rest is quiet at the tyres";

    ASSERT_TRUE(DriveUpTo(car, 100));
    Run(3);
    EXPECT_GT(engine->pitch, idlePitch * 1.3f) << "higher revs, higher pitch";
    EXPECT_GT(engine->volume, idleVolume) << "louder on the throttle";
    // Looked up after the last Run, so the device's pitch and the source's belong to the same
    // frame and can be compared directly.
    const auto* heard = device->Sounding("EngineLoop");
    ASSERT_TRUE(heard) << "the engine reaches the device";
    EXPECT_FLOAT_EQ(heard->params.pitch, engine->pitch);
    EXPECT_GT(heard->params.gain, 0.0f);

    // Full lock and handbrake with the throttle shut, at the speed just reached, break the tyres
    // loose. The inputs stay set until the squeal is heard.
    car->throttleInput = 0;
    car->handbrakeInput = 1;
    car->steerInput = 1;
    EXPECT_TRUE(RunUntil([&] { return audio->skidSource()->isPlaying(); }, 60)) << "the slide squeals";
    EXPECT_TRUE(device->Sounding("TyreSqueal"));
    car->handbrakeInput = 0;
    car->steerInput = 0;
    // The limit is longer than for the start, 300 against 60, since the slide has to die away by
    // itself.
    EXPECT_TRUE(RunUntil([&] { return !audio->skidSource()->isPlaying(); }, 300)) << "and stops with the slide";
    EXPECT_FALSE(device->Sounding("TyreSqueal"));
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(CarAudioTest, PauseHoldsTheCarAndMutingOrKillingTheEngineStopsIt) {
    Ground();
    CarController* car = Car();
    Run(25);
    AudioSource* engine = car->GetComponent<CarAudio>()->engineSource();
    ASSERT_TRUE(engine->isPlaying());
    AudioListener::pause = true;
    // Lets the pause take hold before the position is noted; the check after 20 more frames is for
    // exact equality.
    Run(2);
    const float held = engine->time();
    Run(20);
    EXPECT_EQ(engine->time(), held) << "paused: the engine holds";
    ASSERT_TRUE(device->Sounding("EngineLoop"));
    // A paused voice stays on the device, marked as paused, while a muted one disappears from it,
    // as checked further down.
    EXPECT_TRUE(device->Sounding("EngineLoop")->paused);
    AudioListener::pause = false;
    Run(5);
    // Tests for a difference rather than a larger value, because a loop's position can wrap back
    // to its start.
    EXPECT_NE(engine->time(), held);
    EXPECT_FALSE(device->Sounding("EngineLoop")->paused);

    car->MuteAllSounds();  // the level is over
    Run(1);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(device->Sounding("EngineLoop"));
    // Unmuting alone brings the engine sound back; the test makes no call to start the engine.
    car->UnmuteAllSounds();
    Run(2);
    EXPECT_TRUE(engine->isPlaying());
    car->KillEngine();
    Run(2);
    EXPECT_FALSE(engine->isPlaying()) << "no engine, no engine sound";
    car->gameObject()->SetActive(false);
    Run(1);
    // Looks at the whole voice list, not just the engine loop, so any sound left behind by the car
    // fails the test.
    EXPECT_TRUE(device->voices.empty()) << "a car switched off is silent";
}

TEST_F(CarAudioTest, TheFollowedCarIsHeardInFullOthersFromWhereTheyAreAndLandingsThump) {
    Ground();
    CarController* mine = Car({0, 0.05f, 0});
    CarController* other = Car({6, 0.05f, 0});
    GameObject* cam = GameObject::Create("DrivingCamera");
    // The camera's target decides which car counts as the player's: mine is heard in full, and
    // other is treated as a passing car.
    cam->AddComponent<CarCamera>()->SetTarget(mine);
    Run(40);
    auto* mineAudio = mine->GetComponent<CarAudio>();
    auto* otherAudio = other->GetComponent<CarAudio>();
    EXPECT_TRUE(mineAudio->isPlayerCar());
    EXPECT_FALSE(otherAudio->isPlayerCar());
    EXPECT_EQ(mineAudio->engineSource()->spatialBlend, 0.0f);
    EXPECT_EQ(otherAudio->engineSource()->spatialBlend, 1.0f) << "the other car is heard from where it is";
    // Both cars stand idle, so the difference in volume does not come from revs or throttle.
    EXPECT_LT(otherAudio->engineSource()->volume, mineAudio->engineSource()->volume);
    // No listener in the scene: the car is heard from the driving camera.
    ASSERT_TRUE(device->listenerSet);
    // The listener sits at the camera itself, not at the car; the next check only asks that it is
    // within 15 m of the car.
    EXPECT_NEAR((device->listener - Camera::main()->transform().position()).Length(), 0.0f, 1e-3f);
    EXPECT_LT((device->listener - Pos(mine)).Length(), 15.0f);

    // A drop from a few metres: a real landing.
    other->Reposition({6, 4, 0}, Quat::Identity());
    // Counts starts rather than asking what sounds now, so a thump that is already over still
    // counts.
    EXPECT_TRUE(RunUntil([&] { return device->StartedCount("Thump") > 0; }, 100)) << "the landing thumps";
    EXPECT_EQ(device->StartedCount("Crash"), 0) << "a landing is no crash";
    EXPECT_EQ(otherAudio->impactSource()->spatialBlend, 1.0f);
}

}  // namespace
}  // namespace orin
