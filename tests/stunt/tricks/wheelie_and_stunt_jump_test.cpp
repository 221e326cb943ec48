/*
 * Steps a manual clock through wheelies, a scripted jump and a camera's turns, and reads the
 * components' state between frames. A wheelie has to be armed by StartWheeliee and then given
 * enough throttle; until it starts, the car is held on its handbrake. A jump starts when the car
 * enters the trigger volume: its controller is switched off, it is carried to the landing point,
 * and control comes back at the end while the spectator camera stays on. Since the clock moves by
 * fixed amounts, durations are checked as frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "platform/render/camera.h"
#include "stunt/car_fixture.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/look_at.h"
#include "stunt/tricks/stunt_animation.h"
#include "stunt/tricks/stunt_trigger.h"
#include "stunt/tricks/wheeliee.h"

using namespace orin;
using namespace orin::testing;

namespace {

// Reads what the wheelie set, in the same physics step, before the world answers it.
struct SpinProbe : Component {
    // Spin about the car's own right axis, in which a rising nose is negative; the tests negate it
    // to get the lift rate.
    float aboutRight = 0;
    bool lifted = false;  // the wheelie set the spin in this step
    // The reading means something only if it is taken after the wheelie's own physics step, and
    // SetUp adds the probe after the wheelie. Both components must sit on the same object, as the
    // lookups are used without a null check.
    void FixedUpdate() override {
        auto* w = GetComponent<Wheeliee>();
        // A wheelie can be in process while the throttle is too low to lift, so the flag alone
        // would also count steps in which no spin was set.
        lifted = w->inProcess && w->carController->throttleInput > 0.3f;
        aboutRight = Vec3::Dot(GetComponent<Rigidbody>()->angularVelocity(), transform().right());
    }
};

class WheelieTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        MakeGround(0);
        camera = GameObject::Create("DrivingCamera")->AddComponent<CarCamera>();
        car = MakeTestCar({0, 0.05f, 0});
        wheelie = car.root->AddComponent<Wheeliee>();
        wheelie->frontForce = 400;  // far more than the cap allows
        wheelie->Groundweightfactor = 2;
        probe = car.root->AddComponent<SpinProbe>();
        // 0.6 s passes with the wheelie unarmed, giving the car, created slightly above the
        // ground, time to settle on its wheels.
        Step(30, 0.02);
    }
    TestCar car;
    Wheeliee* wheelie = nullptr;
    CarCamera* camera = nullptr;
    SpinProbe* probe = nullptr;
};

TEST_F(WheelieTest, LiftRateIsCappedAndOnlyGrowsWithTheSettings) {
    EXPECT_FLOAT_EQ(wheelie->LiftRate(0.02f), Wheeliee::kMaxLiftRate);
    wheelie->frontForce = 0.1f;
    wheelie->Groundweightfactor = 1;
    // With a weight factor of 1 the rate is 50 x 0.02 x 0.1 = 0.1, which lies under the cap and so
    // shows the plain product.
    EXPECT_NEAR(wheelie->LiftRate(0.02f), 50 * 0.02f * 0.1f, 1e-6f);
    // A negative force gives no lift at all; it must not turn into a push that drives the nose
    // down.
    wheelie->frontForce = -5;
    EXPECT_FLOAT_EQ(wheelie->LiftRate(0.02f), 0.0f);
}

TEST_F(WheelieTest, CarWaitsOnItsHandbrakeUntilArmedAndThrottled) {
    car.controller->throttleInput = 1;
    Step(20, 0.02);
    EXPECT_FLOAT_EQ(car.controller->handbrakeInput, 1.0f);  // not armed: still held
    EXPECT_FALSE(wheelie->inProcess);

    wheelie->StartWheeliee();
    // Too little throttle does not use up the request: the wheelie stays armed and waits.
    car.controller->throttleInput = 0.2f;  // too little throttle
    Step(20, 0.02);
    EXPECT_TRUE(wheelie->canWheeliee);
    EXPECT_FALSE(wheelie->inProcess);

    car.controller->throttleInput = 1;
    // One frame at full throttle is enough. Starting spends the request, lets go of the handbrake
    // and swings the driving camera to its wheelie angle.
    Step(1, 0.02);
    EXPECT_TRUE(wheelie->inProcess);
    EXPECT_FALSE(wheelie->canWheeliee);
    EXPECT_FALSE(wheelie->forceHandBrake);
    EXPECT_FLOAT_EQ(camera->orbitX, 100);
    EXPECT_FLOAT_EQ(camera->orbitY, -30);
}

TEST_F(WheelieTest, NoseLiftsNoFasterThanTheCapInTwoSpellsAndOnlyUnderThrottle) {
    wheelie->StartWheeliee();
    car.controller->throttleInput = 1;
    int liftingSteps = 0;
    float maxRate = 0;
    bool pauseSeen = false;
    for (int i = 0; i < 250; ++i) {  // 5 s of 0.02 s frames: both spells and the pause
        Step(1, 0.02);
        float aboutRight = probe->aboutRight;
        if (wheelie->inProcess) {
            ++liftingSteps;
            // Steps in which the wheelie set no spin are left out, because the rate seen there is
            // the physics world's answer and not the wheelie's setting.
            if (probe->lifted) maxRate = std::max(maxRate, -aboutRight);
        } else if (liftingSteps > 0 && liftingSteps < 80) {
            // A spell of 1.5 s is 75 frames. An idle frame with fewer than 80 lifting frames
            // counted therefore lies between the two spells, while the idle frames at the end come
            // after about 150.
            pauseSeen = true;
        }
    }
    EXPECT_TRUE(pauseSeen);
    EXPECT_NEAR(liftingSteps, 150, 4);  // 2 x 1.5 s
    EXPECT_NEAR(maxRate, Wheeliee::kMaxLiftRate, 1e-4f);
    EXPECT_FALSE(wheelie->inProcess);
    // It arms once per request.
    car.controller->throttleInput = 1;
    // The throttle is still down, but the request was spent on the two spells, so nothing starts
    // again.
    Step(10, 0.02);
    EXPECT_FALSE(wheelie->inProcess);
}

TEST_F(WheelieTest, PlayersCarWaitsOnTheHandbrakeUnderThrottleThenLaunches) {
    // The second car stands 10 units to the side, clear of the fixture's car.
    TestCar mine = MakeTestCar({10, 0.05f, 0}, Quat::Identity(), "Mine");
    mine.controller->externalController = false;  // the player drives: the car reads the controls
    auto* w = mine.root->AddComponent<Wheeliee>();
    Input::SetVirtualAxis("Vertical", 1);
    Step(50, 0.02);
    EXPECT_LT(mine.body->velocity().Length(), 0.5f);  // full throttle, held
    EXPECT_FLOAT_EQ(mine.controller->handbrakeInput, 1.0f);
    w->StartWheeliee();
    Step(2, 0.02);
    EXPECT_TRUE(w->inProcess);
    EXPECT_FALSE(mine.controller->externalController);  // the controls are the player's again
    Step(60, 0.02);
    EXPECT_GT(mine.controller->forwardSpeed(), 3.0f);
    // The axis is set through a static call and not on the car, so it is put back to 0 before the
    // test ends.
    Input::SetVirtualAxis("Vertical", 0);
}

TEST_F(WheelieTest, LiftingPausesWhileThrottleDropsDuringASpell) {
    wheelie->StartWheeliee();
    car.controller->throttleInput = 1;
    Step(3, 0.02);
    ASSERT_TRUE(wheelie->inProcess);
    car.controller->throttleInput = 0.1f;
    // The spin built up in the first three frames is cleared, so whatever the probe reads next was
    // added in that one step.
    car.body->SetAngularVelocity(Vec3::Zero());
    Step(1, 0.02);
    EXPECT_NEAR(probe->aboutRight, 0, 0.05f);  // nothing pushes the nose up
}

class StuntJumpTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // This fixture lays no ground, so without gravity switched off the car would drop before
        // reaching the trigger.
        Physics::SetGravity(Vec3::Zero());
        drivingCam = GameObject::Create("DrivingCamera");
        drivingCam->AddComponent<Camera>();
        drivingCam->AddComponent<CarCamera>();
        auto* spectator = GameObject::Create("SpectatorCamera");
        spectator->transform().SetPosition({40, 10, 60});
        spectatorCam = spectator->AddComponent<Camera>();
        lookAt = spectator->AddComponent<LookAt>();
        landing = GameObject::Create("LandingPoint");
        landing->transform().SetPosition({0, 2, 80});
        lookAt->landingPoint = landing;
        GameObject* vol = MakeVolume("StuntTrigger", {0, 1, 0}, {10, 4, 1});
        vol->AddComponent<StuntTrigger>();
        car = MakeTestCar({0, 0.2f, -6});
        anim = car.root->AddComponent<StuntAnimation>();
        car.root->AddComponent<EnforcedAntiRoll>();
        Step(2, 0.02);
    }
    GameObject* drivingCam = nullptr;
    GameObject* landing = nullptr;
    Camera* spectatorCam = nullptr;
    LookAt* lookAt = nullptr;
    StuntAnimation* anim = nullptr;
    TestCar car;
};

TEST_F(StuntJumpTest, CarFliesToTheLandingPointTurningOnceWhileTheSpectatorCameraTakesOver) {
    GameManager::Instance().currentGameMode = GameMode::CAREER;
    // Init binds the car to the landing point and the camera to the car ahead of the jump. The
    // lobby test leaves this call out to check that entering the trigger does the same.
    anim->Init();
    EXPECT_EQ(lookAt->lookAtTarget.get(), car.root);
    EXPECT_EQ(anim->targetPos.get(), landing);
    EXPECT_FALSE(spectatorCam->enabled());  // off until the jump

    car.body->SetVelocity({0, 0, 30});
    ASSERT_TRUE(StepUntil([&] { return anim->isAnimating; }, 100, 0.02));
    EXPECT_FALSE(car.controller->enabled());
    // Read just after the flight began, this is the start of the line against which the later
    // positions are measured.
    const Vec3 from = car.root->transform().position();
    Step(70, 0.02);  // 1.4 s: not yet halfway
    EXPECT_TRUE(drivingCam->activeSelf());
    // The two checks close in on the camera change: it has to happen between 1.4 s and 1.6 s of
    // flight.
    Step(10, 0.02);  // 1.6 s
    EXPECT_FALSE(drivingCam->activeSelf());
    EXPECT_TRUE(spectatorCam->enabled());
    // Halfway along the line, half a turn about its own length.
    const Vec3 to = landing->transform().position();
    Vec3 mid = car.root->transform().position();
    float share = Vec3::Distance(from, mid) / Vec3::Distance(from, to);
    EXPECT_NEAR(share, 0.55f, 0.05f);
    EXPECT_NEAR(Vec3::Distance(mid, Vec3::Lerp(from, to, share)), 0, 0.01f);  // on the straight line
    // The full turn is 359 degrees, so a share of 0.55 gives about 197. Spread over the 80 frames
    // so far that is some 2.5 degrees a frame, which the tolerance of 3.5 covers.
    EXPECT_NEAR(car.root->transform().eulerAngles().z, 359 * share, 3.5f);  // one frame of turn apart

    ASSERT_TRUE(StepUntil([&] { return !anim->isAnimating; }, 200, 0.02));
    EXPECT_NEAR(Vec3::Distance(car.root->transform().position(), landing->transform().position()), 0, 0.05f);
    EXPECT_TRUE(car.controller->enabled());
    EXPECT_FALSE(car.body->isKinematic);
    // Covering about 0.55 of 80 units in 1.6 s means roughly 27 units a second, so a body released
    // at rest would fail here.
    EXPECT_GT(car.body->velocity().z, 20);  // carries the flight's speed on
    EXPECT_TRUE(spectatorCam->enabled());   // the spectator view stays
    // The camera has turned to face the car.
    Vec3 toCar = (car.root->transform().position() - lookAt->transform().position()).Normalized();
    Step(10, 0.02);
    // The direction was taken before these 10 frames, and the car has moved on since. A limit of
    // 0.98, about 11 degrees, leaves room for that.
    EXPECT_GT(Vec3::Dot(lookAt->transform().forward(), toCar), 0.98f);
}

TEST_F(StuntJumpTest, LobbyIgnoresTheJumpAndAnUnboundCarBindsItselfElsewhere) {
    GameManager::Instance().currentGameMode = GameMode::LobbyMode;
    car.body->SetVelocity({0, 0, 30});
    // 0.6 s at 30 units a second is 18 units, well beyond the trigger 6 units ahead, so it is the
    // lobby mode that prevents the jump.
    Step(30, 0.02);
    EXPECT_FALSE(anim->isAnimating);
    EXPECT_TRUE(car.controller->enabled());

    GameManager::Instance().currentGameMode = GameMode::GT_STUNTS;
    // The same car goes back in front of the trigger, still without a call to Init, for a second
    // pass in a mode that allows the jump.
    car.body->SetPosition({0, 0.2f, -6});
    car.body->SetVelocity({0, 0, 30});
    ASSERT_TRUE(StepUntil([&] { return anim->isAnimating; }, 100, 0.02));
    EXPECT_TRUE(anim->isInitialised);
    EXPECT_EQ(anim->targetPos.get(), landing);
}

TEST(LookAtTurns, EachTurnLastsATenthOfASecondAndTheyOverlap) {
    // There is no fixture here, so the test resets the engine and installs its own clock, and
    // resets again at the end to leave nothing behind.
    Engine::ResetAll();
    auto clock = std::make_shared<ManualClock>();
    Engine::Get().SetClock(clock);
    Engine::Get().Tick();
    auto* cam = GameObject::Create("Cam");
    auto* look = cam->AddComponent<LookAt>();
    auto* target = GameObject::Create("Target");
    target->transform().SetPosition({10, 0, 0});
    look->lookAtTarget = target;
    for (int i = 0; i < 3; ++i) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
    }
    EXPECT_EQ(look->activeTurns(), 3u);  // started on three frames, none finished yet
    for (int i = 0; i < 12; ++i) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
    }
    // After 15 frames with one turn started in each, those older than 0.1 s have ended and the
    // latest six remain.
    EXPECT_EQ(look->activeTurns(), 6u);  // a turn lives six frames at 60 fps
    EXPECT_GT(Vec3::Dot(cam->transform().forward(), Vec3::Right()), 0.999f);
    // Without a target no new turn begins, and those still running end within six frames, so ten
    // are enough to empty the list.
    look->lookAtTarget = nullptr;
    for (int i = 0; i < 10; ++i) {
        clock->Advance(1.0 / 60);
        Engine::Get().Tick();
    }
    EXPECT_EQ(look->activeTurns(), 0u);
    Engine::ResetAll();
}

}  // namespace
