/*
 * Checks the barrel roll trick from both ends: a car driven through a trigger volume, and
 * DoBarrelRoll called directly on the roller. The trigger chooses the number of turns from the
 * car's speed, and the roller turns the car after a short wait, its duration drawn from speed and
 * count. The tests step the scene frame by frame and add up the change in the car's z angle, since
 * the angle itself wraps at 360. They also cover the cases where no roll may start and the state a
 * finished roll leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stunt/car_fixture.h"
#include "stunt/tricks/barrel_roller.h"
#include "stunt/tricks/roll_trigger.h"

using namespace orin;
using namespace orin::testing;

namespace {

// Launch fills trigger, roller and car, so the ramp tests read them after it; tests that call the
// roller directly build their own car and leave trigger null.
class BarrelRollTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Physics::SetGravity(Vec3::Zero());  // the car flies straight through the ramp's volume
        Time::SetMaxStepsPerFrame(20);
    }
    // A ramp lip volume at the origin and a car approaching it along +Z at `speed`.
    void Launch(float speed) {
        GameObject* lip = MakeVolume("Ramp13Lip", {0, 1, 0}, {12, 4, 1});
        trigger = lip->AddComponent<RollTrigger>();
        car = MakeTestCar({0, 0.2f, -6});
        roller = car.root->AddComponent<BarrelRoller>();
        Step(2, 0.02);
        // The speed is set after two steps, so the car begins its approach from rest at z = -6
        // with its components already in the scene.
        car.body->SetVelocity({0, 0, speed});
    }
    RollTrigger* trigger = nullptr;
    BarrelRoller* roller = nullptr;
    TestCar car;
};

TEST(RollCountRule, CountsTurnsFromSpeedWithItsBoundaries) {
    // One turn belongs to speeds strictly between 40 and 60, two to those strictly between 60 and
    // 70. The boundaries 40, 60 and 70 themselves give three, as do the speeds outside those
    // ranges. That 39 gives three does not mean it rolls: the ramp test below expects no roll at
    // that speed.
    struct Case {
        float speed;
        int rolls;
    } cases[] = {{39, 3}, {40, 3}, {41, 1}, {50, 1}, {59.9f, 1}, {60, 3}, {65, 2}, {69.9f, 2}, {70, 3}, {80, 3}};
    for (const auto& c : cases) EXPECT_EQ(RollTrigger::RollCountFromSpeed(c.speed), c.rolls) << c.speed;
}

TEST_F(BarrelRollTest, RampRollsOnlyFastCarsAndOneTurnTakesSpeedOverThirtyOverCount) {
    struct Case {
        float speed;
        bool rolls;
        int count;
    } cases[] = {{39, false, 0}, {50, true, 1}, {65, true, 2}, {80, true, 3}};
    for (const auto& c : cases) {
        // GoogleTest runs SetUp once per test, so each case clears the engine and calls it again.
        // Launch then replaces the pointers left over from the previous scene.
        Engine::ResetAll();
        SetUp();
        Launch(c.speed);
        // The position test ends the wait for a car that never rolls, once it is past the lip.
        StepUntil([&] { return roller->isDoingBarrelRoll || car.root->transform().position().z > 3; }, 600);
        if (!c.rolls) {
            Step(60, 0.02);
            EXPECT_FALSE(roller->isDoingBarrelRoll) << c.speed;
            EXPECT_FLOAT_EQ(roller->rollDuration, 0.0f) << c.speed;
            continue;
        }
        ASSERT_TRUE(roller->isDoingBarrelRoll) << c.speed;
        EXPECT_EQ(trigger->rollCount, c.count) << c.speed;
        // Speed 50 with one turn gives 1.67 s, 65 with two gives 1.08 s and 80 with three gives
        // 0.89 s.
        const float expected = c.speed / 30.0f / c.count;
        EXPECT_NEAR(roller->rollDuration, expected, 0.02f) << c.speed;

        // The whole trick: the 0.1 s wait plus one turn of `expected` seconds, and exactly one turn.
        const double started = Time::unscaledTime();
        float turned = 0;
        float last = car.root->transform().eulerAngles().z;
        // The 5 s limit keeps a roll that never ends from hanging the test; the longest case needs
        // about 1.8 s.
        while (roller->isDoingBarrelRoll && Time::unscaledTime() - started < 5) {
            Step(1, 1.0 / 60.0);
            float now = car.root->transform().eulerAngles().z;
            // DeltaAngle takes the short way round, so a step from 359 to 1 adds 2 degrees and not
            // 358. That holds while a frame turns less than 180 degrees; here the average is at
            // most about 7.
            turned += std::fabs(mathf::DeltaAngle(last, now));
            last = now;
        }
        const double took = Time::unscaledTime() - started;
        EXPECT_NEAR(took, 0.1 + expected, 0.06) << c.speed;
        EXPECT_NEAR(turned, 359.5f, 2.0f) << c.speed;
        EXPECT_LT(car.body->angularVelocity().Length(), 1e-3f);
        // The flight itself is left alone.
        EXPECT_NEAR(car.body->velocity().z, c.speed, c.speed * 0.03f);  // only air drag
    }
}

TEST_F(BarrelRollTest, SecondRampDuringARollIsIgnored) {
    Launch(50);
    ASSERT_TRUE(StepUntil([&] { return roller->isDoingBarrelRoll; }, 100, 0.02));
    float first = roller->rollDuration;
    car.body->SetVelocity({0, 0, 80});
    // Had this call been accepted, speed 80 and three turns would have cut the duration from about
    // 1.67 s to 0.89 s. The unchanged value shows that the running roll kept its own.
    roller->DoBarrelRoll(RollAxies::Z, RollDirection::Left, 3);
    EXPECT_FLOAT_EQ(roller->rollDuration, first);
}

TEST_F(BarrelRollTest, CarWithoutARollerIsReportedAndSlowOrUntaggedCarsAreLeftAlone) {
    GameObject* lip = MakeVolume("Lip", {0, 1, 0}, {12, 4, 1});
    lip->AddComponent<RollTrigger>();
    TestCar bare = MakeTestCar({0, 0.2f, -6}, Quat::Identity(), "Bare");
    Step(2, 0.02);
    // Capture starts after the car has settled, so the lines collected come from the crossing.
    Log::StartCapture();
    bare.body->SetVelocity({0, 0, 50});
    // 30 steps of 0.02 s at speed 50 cover 30 units, which takes the car from z = -6 well past the
    // lip.
    Step(30, 0.02);
    auto lines = Log::StopCapture();
    bool reported = false;
    for (auto& l : lines) reported |= l.text == "No BarrelRoll Component Found On Triggered Object Bare";
    EXPECT_TRUE(reported);

    TestCar other = MakeTestCar({5, 0.2f, -6}, Quat::Identity(), "Other");
    // This car has a roller and a speed that would give one turn, and x = 5 is still within the
    // lip's width, so the tag is what must keep it from rolling.
    other.root->tag = "Enemy";
    auto* r = other.root->AddComponent<BarrelRoller>();
    Step(2, 0.02);
    other.body->SetVelocity({0, 0, 50});
    Step(30, 0.02);
    EXPECT_FALSE(r->isDoingBarrelRoll);
    EXPECT_FLOAT_EQ(r->rollDuration, 0.0f);
}

TEST_F(BarrelRollTest, LeftRollFromFiveDegreesTurnsUpToFullCircle) {
    car = MakeTestCar({0, 20, 0});
    roller = car.root->AddComponent<BarrelRoller>();
    Step(2);
    car.body->SetRotation(Quat::Euler(0, 0, 5));
    car.body->SetVelocity({0, 0, 45});
    roller->DoBarrelRoll(RollAxies::Z, RollDirection::Left, 1);
    std::vector<float> rolls;
    while (roller->isDoingBarrelRoll && rolls.size() < 400) {
        Step(1);
        rolls.push_back(car.root->transform().eulerAngles().z);
    }
    EXPECT_NEAR(roller->rollStartAngle, 5.0f, 0.01f);
    EXPECT_FLOAT_EQ(roller->rollEndAngle, 360.0f);
    // A speed of 45 and one turn last 1.5 s, about 90 frames, so more than 60 samples prove that
    // the loop watched a real turn.
    ASSERT_GT(rolls.size(), 60u);
    // Still at 5 degrees during the wait, then climbing frame by frame through the circle.
    float unwrapped = 5, prev = 5;
    for (float r : rolls) {
        // Summing the short-way differences undoes the wrap: the angle reads near 0 at the end,
        // while the sum goes on to 360.
        float d = mathf::DeltaAngle(prev, r);
        EXPECT_GE(d, -1e-3f);
        unwrapped += d;
        prev = r;
    }
    EXPECT_NEAR(unwrapped, 360.0f, 0.05f);
}

TEST_F(BarrelRollTest, RightRollFromFiveDegreesSnapsTo359AndTurnsDownToZero) {
    car = MakeTestCar({0, 20, 0});
    roller = car.root->AddComponent<BarrelRoller>();
    Step(2);
    car.body->SetRotation(Quat::Euler(0, 0, 5));
    car.body->SetVelocity({0, 0, 45});
    roller->DoBarrelRoll(RollAxies::Z, RollDirection::Right, 1);
    std::vector<float> rolls;
    while (roller->isDoingBarrelRoll && rolls.size() < 400) {
        Step(1);
        rolls.push_back(car.root->transform().eulerAngles().z);
    }
    EXPECT_NEAR(roller->rollStartAngle, 359.0f, 1e-3f);
    EXPECT_FLOAT_EQ(roller->rollEndAngle, 0.0f);
    // The first frame of the turn is just below 359 (the snap), the rest keeps falling to 0.
    size_t first = 0;
    while (first < rolls.size() && std::fabs(rolls[first] - 5.0f) < 0.01f) ++first;
    // Skipping the wait could run off the end if the car never left 5 degrees, so the index is
    // checked before it is used.
    ASSERT_LT(first, rolls.size());
    EXPECT_GT(rolls[first], 350.0f);
    // The sum starts after the snap, because the jump from 5 to 359 is itself a step of -6 degrees
    // and is not part of the turn.
    float unwrapped = rolls[first], prev = rolls[first];
    for (size_t i = first + 1; i < rolls.size(); ++i) {
        float d = mathf::DeltaAngle(prev, rolls[i]);
        EXPECT_LE(d, 1e-3f);
        unwrapped += d;
        prev = rolls[i];
    }
    EXPECT_NEAR(unwrapped, 0.0f, 0.05f);
}

TEST_F(BarrelRollTest, RollKeepsItsPaceWhileTheGameIsSlowed) {
    car = MakeTestCar({0, 20, 0});
    roller = car.root->AddComponent<BarrelRoller>();
    Step(2);
    car.body->SetVelocity({0, 0, 60});  // D = 2 s for one roll
    roller->DoBarrelRoll(RollAxies::Z, RollDirection::Left, 1);
    Step(7);  // past the 0.1 s wait (game time)
    Time::SetTimeScale(0.25f);
    const double started = Time::unscaledTime();
    ASSERT_TRUE(StepUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
    // Seven frames have already used 0.117 s of the 0.1 s wait plus 2 s turn, leaving about 1.98 s
    // of real time. A turn that followed the game clock at a quarter of its speed would need
    // nearly 8 s.
    EXPECT_NEAR(Time::unscaledTime() - started, 2.0 - 7.0 / 60.0 + 0.1, 0.1);
}

TEST_F(BarrelRollTest, RollClearsTheDrivingCameraLocksWhenDone) {
    auto* camObj = GameObject::Create("DrivingCamera");
    auto* cam = camObj->AddComponent<CarCamera>();
    cam->isFixXRotation = true;
    cam->isFixYRotation = true;
    car = MakeTestCar({0, 20, 0});
    roller = car.root->AddComponent<BarrelRoller>();
    Step(2);
    car.body->SetVelocity({0, 0, 45});
    roller->DoBarrelRoll(RollAxies::Z, RollDirection::Neutral, 1);
    ASSERT_TRUE(StepUntil([&] { return !roller->isDoingBarrelRoll; }, 600));
    // The test never hands the camera to the roller, so the roll has to find it in the scene. Both
    // locks were set beforehand, so false here shows that they were cleared.
    EXPECT_FALSE(cam->isFixXRotation);
    EXPECT_FALSE(cam->isFixYRotation);
}

}  // namespace
