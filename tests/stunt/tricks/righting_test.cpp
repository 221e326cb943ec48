#include <gtest/gtest.h>

#include <cmath>

#include "stunt/car_fixture.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/fix_rotation_trigger.h"

using namespace orin;
using namespace orin::testing;

namespace {

class RightingTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        MakeGround(0);
    }
    // A car hanging in still air (no gravity) with its wheels' contact patch `height` above the
    // ground, pitched by `pitch` degrees.
    EnforcedAntiRoll* AirborneCar(float height, float pitch, bool automatic = true) {
        Physics::SetGravity(Vec3::Zero());
        car = MakeTestCar({0, height + kContactDrop, 0}, Quat::Euler(pitch, 0, 0));
        auto* ar = car.root->AddComponent<EnforcedAntiRoll>();
        ar->fixAutomatically = automatic;
        ar->airTimeRequiredForActivation = 0.5f;
        Step(1);
        car.body->SetVelocity({0, 0, 25});
        return ar;
    }
    TestCar car;
};

TEST_F(RightingTest, ShallowPitchIsLeftAloneAndSteepPitchIsRightedAfterTheAirTime) {
    EnforcedAntiRoll* shallow = AirborneCar(20, 5);
    Step(120);
    EXPECT_TRUE(shallow->IsInAir());
    EXPECT_GT(shallow->airTime, 1.5f);
    EXPECT_EQ(shallow->rightingsStarted, 0);
    EXPECT_NEAR(car.root->transform().eulerAngles().x, 5.0f, 0.01f);

    Engine::ResetAll();
    SetUp();
    EnforcedAntiRoll* steep = AirborneCar(20, 20);
    Step(20);  // a third of a second: not yet enough air time
    EXPECT_EQ(steep->rightingsStarted, 0);
    ASSERT_TRUE(StepUntil([&] { return steep->fixingRot; }, 60));
    EXPECT_GT(steep->airTime, 0.5f);
    EXPECT_EQ(steep->rightingsStarted, 1);
    float before = car.root->transform().eulerAngles().x;
    Step(90);
    float after = car.root->transform().eulerAngles().x;
    EXPECT_LT(after, before - 5);  // turning back toward level
    EXPECT_EQ(steep->rightingsStarted, 1);
    EXPECT_LT(car.body->angularVelocity().Length(), 1e-4f);
}

TEST_F(RightingTest, LandingTimeFromTwentyMetresIsTheFallTime) {
    EnforcedAntiRoll* ar = AirborneCar(20, 30);
    ASSERT_TRUE(StepUntil([&] { return ar->fixingRot; }, 60));
    // Before the first ray the estimate comes from the speed; the hit replaces it with the time
    // still to fall from where the car is, counted from the start of the righting.
    Step(1);
    EXPECT_NEAR(ar->landingTime - ar->rightingElapsed, std::sqrt(40.0f / 9.81f), 0.02f);
    // Falling from there, the righting runs until the car comes down, about that long.
    Physics::SetGravity({0, -9.81f, 0});
    const double started = Time::time();
    ASSERT_TRUE(StepUntil([&] { return !ar->fixingRot; }, 600));
    EXPECT_NEAR(Time::time() - started, 2.02, 0.15);
    EXPECT_NEAR(ar->transform().eulerAngles().x, 0.0f, 3.0f);  // came down level
}

// A righting started high over a gap, with nothing below yet, keeps going when the landing
// ground comes into view instead of counting its time from the start and giving up.
TEST_F(RightingTest, RightingOverAGapCarriesOnWhenTheGroundAppears) {
    EnforcedAntiRoll* ar = AirborneCar(20, 30, false);
    ar->groundLayer = 0;  // nothing below
    ar->FixRotation();
    ASSERT_TRUE(ar->fixingRot);
    Step(150);  // 2.5 s: longer than a fall from there would take
    EXPECT_TRUE(ar->fixingRot);
    float pitch = ar->transform().eulerAngles().x;
    EXPECT_LT(pitch, 25.0f);  // turning to fly true along its level path
    ar->groundLayer = ~0;
    Step(2);
    EXPECT_TRUE(ar->fixingRot);
    EXPECT_NEAR(ar->landingTime - ar->rightingElapsed, std::sqrt(40.0f / 9.81f), 0.05f);
}

TEST_F(RightingTest, TouchingDownStopsTheRightingAndResetsAirTime) {
    EnforcedAntiRoll* ar = AirborneCar(3, 25);
    ASSERT_TRUE(StepUntil([&] { return ar->fixingRot; }, 60));
    Physics::SetGravity({0, -9.81f, 0});
    ASSERT_TRUE(StepUntil([&] { return !ar->IsInAir(); }, 300));
    Step(1);
    EXPECT_FALSE(ar->fixingRot);
    EXPECT_FLOAT_EQ(ar->airTime, 0.0f);
    EXPECT_GT(ar->lastAirTime, 0.5f);
}

TEST_F(RightingTest, RequestedRightingRunsOnlyWhenAutomaticIsOff) {
    EnforcedAntiRoll* automatic = AirborneCar(20, 5);
    automatic->FixRotation();
    EXPECT_FALSE(automatic->fixingRot);

    Engine::ResetAll();
    SetUp();
    EnforcedAntiRoll* manual = AirborneCar(20, 25, false);
    Step(60);
    EXPECT_FALSE(manual->fixingRot);  // never by itself
    GameObject* vol = MakeVolume("FixRotation", car.root->transform().position() + Vec3{0, 0, 8}, {10, 10, 1});
    vol->AddComponent<FixRotationTrigger>();
    ASSERT_TRUE(StepUntil([&] { return manual->fixingRot; }, 60));
    EXPECT_EQ(manual->rightingsStarted, 1);
    manual->FixRotation();  // already running
    EXPECT_EQ(manual->rightingsStarted, 1);
}

TEST_F(RightingTest, RightingLevelsRollAsWellAsPitch) {
    Physics::SetGravity(Vec3::Zero());
    car = MakeTestCar({0, 20 + kContactDrop, 0}, Quat::Euler(15, 0, 30));
    auto* ar = car.root->AddComponent<EnforcedAntiRoll>();
    ar->fixAutomatically = false;
    Step(1);
    car.body->SetVelocity({0, 0, 25});
    ar->FixRotation();
    ASSERT_TRUE(ar->fixingRot);
    Step(100);
    Vec3 e = car.root->transform().eulerAngles();
    EXPECT_LT(std::fabs(mathf::DeltaAngle(0, e.z)), 12.0f);
    EXPECT_LT(std::fabs(mathf::DeltaAngle(0, e.x)), 6.0f);
}

// A lip that kicked the tail round sends the car off with its nose across its path: the
// righting turns the nose back along the flight, whichever way it points off, so the car does
// not touch down crabwise.
TEST_F(RightingTest, RightingTurnsTheNoseBackAlongTheFlight) {
    for (float yaw : {-16.0f, 20.0f}) {
        SCOPED_TRACE("nose " + std::to_string(yaw) + " degrees off the path");
        Engine::ResetAll();
        SetUp();
        Physics::SetGravity(Vec3::Zero());
        car = MakeTestCar({0, 20 + kContactDrop, 0}, Quat::Euler(20, yaw, 0));
        auto* ar = car.root->AddComponent<EnforcedAntiRoll>();
        ar->fixAutomatically = false;
        Step(1);
        car.body->SetVelocity({0, 0, 30});
        ar->FixRotation();
        ASSERT_TRUE(ar->fixingRot);
        Step(100);
        float off = mathf::DeltaAngle(0, car.root->transform().eulerAngles().y);
        EXPECT_LT(std::fabs(off), 4.0f);
        EXPECT_LT(std::fabs(off), std::fabs(yaw) * 0.5f);
    }
}

TEST(AngleHelpers, DeltaAndLerpTakeTheShortWayRound) {
    struct Case {
        float a, b, delta;
    } cases[] = {{10, 30, 20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180}, {90, 271, -179}};
    for (const auto& c : cases) EXPECT_NEAR(mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " " << c.b;
    EXPECT_NEAR(mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t clamped to 1
    EXPECT_NEAR(mathf::LerpAngle(20, 340, -1.0f), 20, 1e-4f);

    float diff = 0;
    EXPECT_TRUE(EnforcedAntiRoll::IsAngleAproximateEqual(10, 15, 5, diff));
    EXPECT_FLOAT_EQ(diff, 5);
    EXPECT_TRUE(EnforcedAntiRoll::IsAngleAproximateEqual(355, 3, 10, diff));
    EXPECT_FLOAT_EQ(diff, 8);
    EXPECT_FALSE(EnforcedAntiRoll::IsAngleAproximateEqual(100, 170, 30, diff));
    EXPECT_FLOAT_EQ(diff, 70);
}

}  // namespace
