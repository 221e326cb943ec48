/*
 * Drives kit-built cars through small scenes and checks the motion that results, from settling on
 * the springs to bit-exact repeatability. Each test lays its ground, spawns a car through the
 * CarTest fixture, writes throttle, brake, steer and handbrake straight into the controller, then
 * advances simulated time with Run or RunUntil and reads back pose, speed, gear and wheel contact.
 * Writing the inputs directly works because the fixture's Car() turns externalController on. A
 * step is 0.02 s, so Run(50) is one second; speed is in km/h and positions are in metres.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle_kit.h"
#include "vehicle/vehicle_test_support.h"

using namespace orin;
using orin::testing::CarTest;

namespace {

// The car is dropped from 0.3 m and given 3 s to come to rest. The ground box is 2 m thick and
// centred at y = -1, so its top is y = 0, and a settled car has its origin at road level.
TEST_F(CarTest, SettlesOnItsWheelsAtRideHeight) {
    Ground();
    CarController* car = Car({0, 0.3f, 0});
    Run(150);
    EXPECT_TRUE(car->AllWheelsGrounded());
    EXPECT_NEAR(Pos(car).y, 0.0f, 0.08f);
    EXPECT_LT(car->speed, 0.2f);
    EXPECT_GT(car->transform().up().y, 0.999f);
    for (WheelCollider* w : car->allWheelColliders()) {
        EXPECT_GT(w->compression, 0.05f);
        EXPECT_LT(w->compression, 0.6f);
    }
    // The loop above would pass on an empty list, so the count is what proves that four wheels
    // were really checked.
    ASSERT_EQ(car->allWheelColliders().size(), 4u);
    EXPECT_TRUE(car->FrontLeftWheelCollider()->isFront && car->FrontLeftWheelCollider()->isLeft);
    EXPECT_TRUE(!car->RearRightWheelCollider()->isFront && !car->RearRightWheelCollider()->isLeft);
}

// The car starts at z = -1500 on ground that reaches z = 2000, which leaves 3500 m for the run-up
// of the fastest case.
TEST_F(CarTest, ReachesTopSpeedAndNoFurther) {
    Ground();
    struct Case {
        float maxspeed;
        int gears;
        DriveType drive;
    } cases[] = {{120, 5, DriveType::RWD}, {50, 3, DriveType::FWD}, {300, 6, DriveType::AWD}};
    for (const Case& c : cases) {
        CarController* car = Car({0, 0.05f, -1500});
        car->maxspeed = c.maxspeed;
        car->totalGears = c.gears;
        car->driveType = c.drive;
        car->throttleInput = 1;
        float top = 0;
        for (int i = 0; i < 2500; ++i) {
            Run(1);
            // Keeping the peak rather than the final speed also catches a brief overshoot of the
            // limit.
            top = std::max(top, car->speed);
        }
        // For maxspeed 120 the peak must fall between 115.2 and 121.2 km/h.
        EXPECT_GT(top, c.maxspeed * 0.96f) << c.maxspeed;
        EXPECT_LT(top, c.maxspeed * 1.01f) << c.maxspeed;
        // Gears count from zero, so a five-speed box ends in gear 4.
        EXPECT_EQ(car->currentGear, c.gears - 1) << c.maxspeed;
        EXPECT_LT(std::fabs(Pos(car).x), 5.0f) << "drives straight";
        // Each case spawns its car on the same spot, so the old one is destroyed and a step is run
        // before the next is built.
        GameObject::Destroy(car->gameObject());
        Run(1);
    }
}

TEST_F(CarTest, BrakesAndHandbrakeStopTheCar) {
    Ground();
    // From 100 km/h (27.8 m/s), stopping within 70 m takes an average of about 5.5 m/s², and
    // within 160 m about 2.4 m/s². The handbrake alone is therefore allowed to be much weaker.
    struct Case {
        const char* name;
        float brake, handbrake;
        float maxDistance;  // metres from 100 km/h
    } cases[] = {{"brake", 1, 0, 70}, {"handbrake", 0, 1, 160}, {"both", 1, 1, 70}};
    for (const Case& c : cases) {
        CarController* car = Car({0, 0.05f, -1000});
        ASSERT_TRUE(DriveUpTo(car, 100)) << c.name;
        // DriveUpTo returns with the throttle still at 1, so it has to be released or the engine
        // would work against the brakes.
        car->throttleInput = 0;
        car->brakeInput = c.brake;
        car->handbrakeInput = c.handbrake;
        Vec3 from = Pos(car);
        ASSERT_TRUE(RunUntil([&] { return car->speed < 0.5f; }, 1000)) << c.name;
        EXPECT_LT(Vec3::Distance(from, Pos(car)), c.maxDistance) << c.name;
        EXPECT_GT(car->transform().up().y, 0.99f) << c.name;
        GameObject::Destroy(car->gameObject());
        Run(1);
    }
}

TEST_F(CarTest, SteeringTurnsBothWays) {
    Ground();
    for (float steer : {1.0f, -1.0f}) {
        CarController* car = Car({0, 0.05f, 0});
        ASSERT_TRUE(DriveUpTo(car, 40));
        car->throttleInput = 0.3f;
        float h0 = Heading(car);
        Vec3 p0 = Pos(car);
        car->steerInput = steer;
        Run(60);
        // DeltaAngle gives the signed shortest turn, so crossing north does not upset the result:
        // from 0 to 320 degrees reads as -40, not 320.
        float turned = mathf::DeltaAngle(h0, Heading(car));
        // Multiplying by steer lets one check serve both directions: a left turn of -40 degrees
        // times -1 gives 40, which passes, while a turn the wrong way comes out negative and
        // fails.
        EXPECT_GT(turned * steer, 30.0f) << steer;  // right turns raise the heading
        EXPECT_GT((Pos(car).x - p0.x) * steer, 3.0f) << steer;
        EXPECT_GT(car->transform().up().y, 0.98f);
        GameObject::Destroy(car->gameObject());
        Run(1);
    }
}

TEST_F(CarTest, ReverseGearDrivesBackwards) {
    Ground();
    CarController* car = Car();
    Run(50);
    // Automatic: holding the brake at a stand-still selects reverse and backs up.
    car->brakeInput = 1;
    Run(150);
    EXPECT_EQ(car->currentGear, -1);
    EXPECT_EQ(car->direction, -1);
    EXPECT_LT(car->forwardSpeed(), -2.0f);
    EXPECT_LT(Pos(car).z, -2.0f);
    // Reverse is slow: capped well under the top speed.
    Run(600);
    EXPECT_LT(car->speed, car->maxspeed * 0.4f);
    // Throttle brakes while reversing, then drives forward again.
    car->brakeInput = 0;
    // The car is still rolling backwards here, so the 12 s limit has to cover both stopping it and
    // pulling away forwards.
    car->throttleInput = 1;
    ASSERT_TRUE(RunUntil([&] { return car->forwardSpeed() > 2.0f; }, 600));
    EXPECT_GE(car->currentGear, 0);

    // The gear selector (semi-automatic): gear -1 with the throttle backs up.
    CarController* sel = Car({10, 0.05f, 0});
    // Here the selected gear decides the direction, not the brake pedal. The car stands 10 m to
    // the side of the first one, which still has its throttle open.
    sel->semiAutomaticGear = true;
    Run(50);
    sel->ChangeGear(-1);
    sel->throttleInput = 1;
    Run(100);
    EXPECT_LT(sel->forwardSpeed(), -2.0f);
    // Gear 0 is the first forward gear. The throttle stays at 1 throughout, so the selector alone
    // turns the car round.
    sel->ChangeGear(0);
    Run(200);
    EXPECT_GT(sel->forwardSpeed(), 2.0f);
}

TEST_F(CarTest, NeutralRollsWithoutDrive) {
    Ground();
    CarController* car = Car({0, 0.05f, -500});
    ASSERT_TRUE(DriveUpTo(car, 80));
    car->NGear = true;  // foot stays on the throttle
    float before = car->speed;
    Run(150);
    EXPECT_LT(car->speed, before);
    // Three seconds of rolling from 80 km/h must leave more than about 64 km/h. The check above it
    // needs some loss, so a car that is still being driven fails too.
    EXPECT_GT(car->speed, before * 0.8f);  // rolling, not braking
    EXPECT_GT(car->engineRPM, car->minEngineRPM * 1.5f);  // the engine revs freely
    car->NGear = false;
    float rolled = car->speed;
    Run(100);
    EXPECT_GT(car->speed, rolled);  // drive again
}

TEST_F(CarTest, EngineOffOrNoControlMeansNoDrive) {
    Ground();
    CarController* car = Car();
    car->KillEngine();
    car->throttleInput = 1;
    Run(100);
    EXPECT_LT(car->speed, 1.0f);
    car->StartEngine();
    car->throttleInput = 1;
    Run(100);
    EXPECT_GT(car->speed, 20.0f);
    // The player's car without control waits on its handbrake whatever the keys say.
    car->externalController = false;
    // With externalController off the controller sets its own inputs. The test never writes
    // handbrakeInput, so the value of 1 checked below must come from the car itself.
    car->canControl = false;
    Run(300);
    EXPECT_LT(car->speed, 1.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
}

// The ramp rises 5 m over 20 m from z = 40, so its lip is at z = 60 and y = 5.
TEST_F(CarTest, RampJumpLeavesTheGroundAndLandsDrivingOn) {
    Ground();
    Ramp({0, 0, 40}, 20, 5);
    CarController* car = Car({0, 0.05f, -150});
    ASSERT_TRUE(DriveUpTo(car, 120));
    bool airborne = false;
    float peak = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Only a moment with no wheel down beyond the lip counts as flight; a hop at the foot of
        // the ramp does not.
        if (car->groundedWheelCount() == 0 && Pos(car).z > 60) airborne = true;
        peak = std::max(peak, Pos(car).y);
        // Without the airborne flag this would already be true on the flat approach, before the
        // jump.
        return airborne && car->AllWheelsGrounded() && Pos(car).y < 0.2f;
    }, 1000));
    EXPECT_GT(peak, 5.0f);
    Vec3 landed = Pos(car);
    Run(100);
    EXPECT_TRUE(car->AllWheelsGrounded());
    EXPECT_GT(car->transform().up().y, 0.98f);
    EXPECT_GT(car->speed, 80.0f);
    // At the 80 km/h demanded above, two seconds cover about 44 m, so 40 m shows that the car kept
    // driving after it landed.
    EXPECT_GT(Pos(car).z - landed.z, 40.0f);
    EXPECT_LT(std::fabs(Pos(car).x), 3.0f);
}

TEST_F(CarTest, FastCarDoesNotTunnelThroughAThinRamp) {
    Ground();
    Ramp({0, 0, 100}, 30, 6, 0.08f);  // an 8 cm plate
    CarController* car = Car({0, 0.05f, -100});
    car->maxspeed = 330;
    // The limit of 330 lies above the 324 km/h set below, and the extra torque helps hold that
    // speed up the slope.
    car->engineTorque = 9000;
    Run(20);
    // At 90 m/s the car moves 1.8 m per step, many times the plate's thickness, so a test of end
    // positions alone could miss the contact.
    car->rigid()->SetVelocity({0, 0, 90});  // 324 km/h
    car->throttleInput = 1;
    float peak = 0;
    // The return value is unused because the peak height decides the test. The lip is at z = 130
    // and y = 6, so z = 140 is just past it.
    RunUntil([&] {
        peak = std::max(peak, Pos(car).y);
        return Pos(car).z > 140;
    }, 200);
    EXPECT_GT(peak, 5.5f);  // it went up the plate instead of through it
}

}  // namespace

namespace {

// Counts trigger callbacks without merging repeats, so extra events from several parts of one car
// would show up as a higher number. Tag and name are read from the root object because the
// collider that touches the gate may sit on a child.
struct GateCounter : Component {
    int enters = 0, exits = 0;
    std::string lastRoot;
    void OnTriggerEnter(Collider& other) override {
        if (!other.rootObject()->CompareTag("Player")) return;
        ++enters;
        lastRoot = other.rootObject()->name;
    }
    void OnTriggerExit(Collider& other) override {
        if (other.rootObject()->CompareTag("Player")) ++exits;
    }
};

TEST_F(CarTest, GateSeesOneEnterAndOneLeavePerPassOfTheCar) {
    Ground();
    auto* gate = GameObject::Create("Gate");
    gate->transform().SetPosition({0, 2, 100});
    // Centred at y = 2 and 4 m high, the box reaches down to the road, so the car cannot pass
    // beneath it.
    gate->AddComponent<BoxCollider>(Vec3{12, 4, 1})->isTrigger = true;
    auto* counter = gate->AddComponent<GateCounter>();
    CarController* car = Car({0, 0.05f, 0});
    // The counter filters on this tag, so it must be set before the car reaches the gate.
    car->gameObject()->tag = "Player";
    car->gameObject()->name = "PlayerCar";
    ASSERT_TRUE(DriveUpTo(car, 150));
    ASSERT_TRUE(RunUntil([&] { return Pos(car).z > 130; }, 500));
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
    EXPECT_EQ(counter->lastRoot, "PlayerCar");
    // Back through it the other way.
    car->throttleInput = 0;
    // Holding the brake first stops the car and then, in automatic mode, selects reverse, which
    // carries it back through the gate. The counters are not reset, so the second pass brings them
    // to 2.
    car->brakeInput = 1;
    ASSERT_TRUE(RunUntil([&] { return Pos(car).z < 70; }, 3000));
    EXPECT_EQ(counter->enters, 2);
    EXPECT_EQ(counter->exits, 2);
}

TEST_F(CarTest, CarInIgnoreCollisionLayerDrivesThroughOtherCars) {
    Ground();
    for (bool ghost : {false, true}) {
        CarController* parked = Car({0, 0.05f, 60});
        CarController* car = Car({0, 0.05f, 0});
        if (ghost)  // what a respawn does: every object below the car's root
            for (Transform* t : {car->transform().Find("Body"), car->transform().Find("Wheels")})
                t->gameObject()->layer = LayerMask::IgnoreCollision;
        ASSERT_TRUE(DriveUpTo(car, 70));
        // The result is ignored on purpose: a car held up by the parked one need not reach z = 90.
        RunUntil([&] { return Pos(car).z > 90; }, 300);
        // Through it and beyond, or stuck behind it shoving it along.
        EXPECT_EQ(Pos(car).z > Pos(parked).z + 5, ghost) << ghost;
        EXPECT_EQ(std::fabs(Pos(parked).z - 60) > 1.0f, !ghost) << ghost;
        // Both cases must still rest on the road, so the ghost layer may switch off contact with
        // cars but not with the ground.
        EXPECT_TRUE(car->IsGrounded());
        GameObject::Destroy(parked->gameObject());
        GameObject::Destroy(car->gameObject());
        Run(1);
    }
}

// Same inputs, fresh engine, same result to the last bit.
TEST_F(CarTest, TwoRunsWithTheSameInputsEndAtTheSameTransform) {
    // Rebuilds engine, clock and scene from nothing, so the second run inherits no time or objects
    // from the first.
    auto run = [&]() {
        Engine::ResetAll();
        clock = std::make_shared<ManualClock>();
        Engine::Get().SetClock(clock);
        Engine::Get().Tick();
        Ground();
        Ramp({0, 0, 120}, 20, 4);
        CarController* a = Car({0, 0.05f, 0});
        CarController* b = Car({6, 0.05f, 0});
        for (int i = 0; i < 900; ++i) {
            // All inputs depend only on the frame index, so both runs receive exactly the same
            // sequence.
            a->throttleInput = i < 400 ? 1.0f : 0.4f;
            a->steerInput = std::sin(static_cast<float>(i) * 0.01f) * 0.3f;
            a->handbrakeInput = (i > 600 && i < 640) ? 1.0f : 0.0f;
            b->throttleInput = 1;
            b->brakeInput = i > 700 ? 1.0f : 0.0f;
            // Frames of 16.7 and 22.2 ms fall on either side of the 20 ms physics step, so frames
            // and steps drift against each other and leftover time is exercised as well.
            Step(1, i % 3 == 0 ? 1.0 / 60.0 : 1.0 / 45.0);  // uneven frames
        }
        std::vector<float> out;
        for (CarController* c : {a, b}) {
            Vec3 p = c->transform().position();
            Quat q = c->transform().rotation();
            Vec3 v = c->rigid()->velocity();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z});
        }
        return out;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: it even tells 0.0 from -0.0.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // Each car adds ten floats, position first, so index 2 is the z of car a. Two identical runs
    // that never moved would fail here.
    EXPECT_GT(first[2], 100.0f);  // the cars really went somewhere
}

}  // namespace
