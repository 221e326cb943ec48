/*
 * Checks what passes between a car and the code around it: key, pad and on-screen input going in,
 * skid and sound callbacks coming out, an AI driver's progress along a path, and a scene loaded
 * twice. Tests feed input or set controller fields, advance by fixed steps, and then read the
 * car's fields or the events collected so far. Input state and the kit's settings are global, not
 * per car, so the order of presses, releases and steps within a test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/input.h"
#include "platform/vehicle/ai_car_controller.h"
#include "platform/vehicle/car_input.h"
#include "platform/vehicle/vehicle_kit.h"
#include "platform/vehicle/waypoint_path.h"
#include "vehicle/vehicle_test_support.h"

using namespace orin;
using orin::testing::CarTest;

namespace {

TEST_F(CarTest, PlayerDrivesWithKeysPadAndOnScreenControls) {
    Ground();
    CarController* car = Car();
    car->externalController = false;  // the player's car reads the input
    // Each press function is called with true and then false, and must undo everything it fed, or
    // its input leaks into the next case.
    struct Case {
        const char* name;
        std::function<void(bool)> press;
        float throttle, steer, handbrake;
    } cases[] = {
        {"up arrow", [](bool d) { Input::FeedKey(Key::Up, d); }, 1, 0, 0},
        {"W and D", [](bool d) { Input::FeedKey(Key::W, d); Input::FeedKey(Key::D, d); }, 1, 1, 0},
        {"pad trigger and stick", [](bool d) { Input::FeedGamepadAxis(2, d ? 1.0f : 0.0f); Input::FeedGamepadAxis(0, d ? -0.8f : 0.0f); }, 1, -0.8f, 0},
        {"on-screen pedal", [](bool d) { Input::SetVirtualAxis("Vertical", d ? 1.0f : 0.0f); }, 1, 0, 0},
        {"space", [](bool d) { Input::FeedKey(Key::Space, d); }, 0, 0, 1},
        {"on-screen handbrake", [](bool d) { Input::SetVirtualButton("Handbrake", d); }, 0, 0, 1},
    };
    for (const Case& c : cases) {
        c.press(true);
        Run(2);
        EXPECT_FLOAT_EQ(car->throttleInput, c.throttle) << c.name;
        EXPECT_NEAR(car->steerInput, c.steer, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(car->handbrakeInput, c.handbrake) << c.name;
        c.press(false);
        Run(2);
        // Only the throttle is checked after release. Steering left over shows up in the next case
        // instead: a stuck D key would spoil the stick's expected -0.8.
        EXPECT_EQ(car->throttleInput, 0.0f) << c.name;
    }
    // "NOS" from the keyboard or the on-screen button.
    Input::FeedKey(Key::N, true);
    // Pressed and released mark a change rather than a state, so they are checked exactly one step
    // after the key moves.
    Run(1);
    EXPECT_TRUE(CarInput::NitroHeld());
    EXPECT_TRUE(CarInput::NitroPressed());
    Input::FeedKey(Key::N, false);
    Run(1);
    EXPECT_TRUE(CarInput::NitroReleased());
    Input::SetVirtualButton("NOS", true);
    Run(1);
    // The on-screen button is followed all the way to the car's own boostInput, not just to
    // CarInput.
    EXPECT_EQ(car->boostInput, 1.0f);
}

TEST_F(CarTest, SlidesEmitSkidEventsAndSoundsFollowTheEngine) {
    Ground();
    CarController* car = Car();
    std::vector<SkidEvent> skids;
    std::vector<CarSoundState> sounds;
    // Both callbacks append to local vectors, so back() is the newest event, and the captured
    // references are good only while this test body runs.
    car->onSkid = [&](const SkidEvent& e) { skids.push_back(e); };
    car->onSoundUpdate = [&](const CarSoundState& s) { sounds.push_back(s); };
    Run(20);
    // back() on an empty vector is undefined, so this has to stop the test rather than merely
    // record a failure.
    ASSERT_FALSE(sounds.empty());
    float idlePitch = sounds.back().enginePitch;
    EXPECT_TRUE(sounds.back().engineOn);
    EXPECT_GT(sounds.back().engineVolume, 0.0f);
    ASSERT_TRUE(DriveUpTo(car, 90));
    EXPECT_GT(sounds.back().enginePitch, idlePitch);
    EXPECT_TRUE(skids.empty());  // straight-line driving does not slide
    // A handbrake turn: the rear steps out.
    car->throttleInput = 0;
    car->handbrakeInput = 1;
    car->steerInput = 1;
    Run(60);
    ASSERT_FALSE(skids.empty());
    bool rear = false;
    // Wheel indices from 2 up are the rear pair; one event from either is enough.
    for (auto& s : skids) rear |= s.wheel >= 2;
    EXPECT_TRUE(rear);
    EXPECT_EQ(skids.back().surface->gameObject()->name, "Ground");
    EXPECT_GT(sounds.back().skidVolume, 0.2f);
    // Skid marks off in the kit's settings: the slide makes no marks, the squeal stays.
    skids.clear();
    VehicleKit::settings().useSkidmarks = false;
    // The handbrake is still on and the steering swings to the other side, so the car is kept
    // sliding while marks are off.
    car->steerInput = -1;
    Run(30);
    EXPECT_TRUE(skids.empty());
    // Muting does not stop the callback: states keep arriving, flagged as muted and with their
    // volumes at zero.
    car->MuteAllSounds();
    Run(1);
    EXPECT_TRUE(sounds.back().muted);
    EXPECT_EQ(sounds.back().engineVolume, 0.0f);
    EXPECT_EQ(sounds.back().skidVolume, 0.0f);
    car->UnmuteAllSounds();
    car->KillEngine();
    Run(1);
    EXPECT_FALSE(sounds.back().engineOn);
}

TEST_F(CarTest, AiRestartCountsFromWhereTheCarStands) {
    Ground();
    auto* path = GameObject::Create("Path")->AddComponent<WaypointPath>();
    path->closed = false;
    // The path runs straight along z from 0 and the car starts at its beginning, so distance made
    // along the path can be compared directly with the car's z.
    path->SetPoints({{0, 0, 0}, {0, 0, 400}});
    CarController* car = Car({0, 0.05f, 0});
    auto* ai = car->gameObject()->AddComponent<AICarController>();
    Run(300);
    float made = ai->progressDistance;
    EXPECT_GT(made, 50.0f);
    EXPECT_NEAR(made, Pos(car).z, 3.0f);
    // Restart zeroes the progress but keeps the place on the path. A car at z = 100 would have
    // progressDistance 0 and pathDistance near 100.
    ai->Restart();
    EXPECT_EQ(ai->progressDistance, 0.0f);
    EXPECT_NEAR(ai->pathDistance, Pos(car).z, 1.0f);
    Run(50);
    // If the count had started from the beginning of the path, the first update would bring back
    // the whole distance and progress would exceed the earlier value.
    EXPECT_LT(ai->progressDistance, made);
}

// The same scene loaded twice in one run, with the same inputs, ends in the same place: the
// physics world starts afresh with each scene.
TEST_F(CarTest, ReloadedSceneRunsLikeItsFirstLoad) {
    // Being static, the pointer can be set by the scene builder without a capture, and each load
    // replaces it with the newly built car.
    static CarController* car = nullptr;
    SceneManager::Register("CarRepeat", [] {
        auto* g = GameObject::Create("Ground");
        g->layer = LayerMask::Ground;
        g->transform().SetPosition({0, -1, 0});
        g->AddComponent<BoxCollider>(Vec3{400, 2, 2000});
        // Crate i stands at x = 3i - 8 and z = 40 + 7i. The third is at (-2, 54) and the fourth at
        // (1, 61), close to the car's line.
        for (int i = 0; i < 6; ++i) {  // clutter so the broadphase has history to forget
            auto* b = GameObject::Create("Crate");
            b->transform().SetPosition({static_cast<float>(i) * 3 - 8, 0.5f, 40.0f + static_cast<float>(i) * 7});
            b->AddComponent<BoxCollider>(Vec3{1, 1, 1});
            b->AddComponent<Rigidbody>()->mass = 50;
        }
        CarBlueprint bp;
        car = BuildCar(bp, {0, 0.05f, 0})->GetComponent<CarController>();
        car->externalController = true;
    });
    auto run = [&] {
        // On the second call the pointer still refers to the first run's car until the builder has
        // run, so nothing may use it before the load and the step after it.
        SceneManager::LoadScene("CarRepeat");
        Step(1, kStep);
        for (int i = 0; i < 400; ++i) {
            car->throttleInput = 1;
            car->steerInput = i > 100 && i < 160 ? 0.4f : -0.1f;
            Step(1, kStep);
        }
        Vec3 p = car->transform().position();
        Quat q = car->transform().rotation();
        return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    };
    auto a = run();
    auto b = run();
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Guards against two runs that match only because the car stayed at its start.
    EXPECT_GT(a[2], 30.0f);
}

}  // namespace
