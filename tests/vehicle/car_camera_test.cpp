/*
 * Puts a camera rig behind real cars and checks where it ends up, how wide it sees and which car
 * it follows. Each test lays the ground, builds its cars, hands one to Rig and then runs the
 * scene, because the camera eases towards most of its goals over many frames. The last test turns
 * to VehicleKit, whose registry and settings are shared: registering a car there also retargets
 * the camera, and Engine::ResetAll restores the settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/vehicle/car_camera.h"
#include "platform/vehicle/vehicle_kit.h"
#include "vehicle/vehicle_test_support.h"

using namespace orin;
using orin::testing::CarTest;

namespace {

class CarCameraTest : public CarTest {
protected:
    CarCamera* Rig(CarController* target) {
        auto* g = GameObject::Create("DrivingCamera");
        auto* cam = g->AddComponent<CarCamera>();
        cam->SetTarget(target);
        return cam;
    }
    // How far behind the car the camera is, along the car's heading.
    static float Behind(CarCamera* cam, CarController* car) {
        Vec3 flat = car->transform().forward();
        // Dropping the height keeps a nose-up or nose-down car from skewing the measure. With the
        // car at z = 10 heading along +Z and the camera at z = 4, the result is 6; a camera in
        // front of the car gives a negative number.
        flat.y = 0;
        return Vec3::Dot(Pos(car) - cam->transform().position(), flat.Normalized());
    }
};

TEST_F(CarCameraTest, FollowsFromBehindAndSwingsRoundInTurns) {
    Ground();
    CarController* car = Car();
    CarCamera* cam = Rig(car);
    ASSERT_NE(cam->camera(), nullptr);
    // The view belongs to a "Pivot" object rather than to the rig's own, so the rig's transform
    // and the pivot's local offset can be checked separately.
    EXPECT_EQ(cam->camera()->gameObject()->name, "Pivot");
    ASSERT_TRUE(DriveUpTo(car, 80));
    EXPECT_GT(Behind(cam, car), 4.0f);
    EXPECT_GT(cam->transform().position().y, Pos(car).y + 1.0f);
    // Looking at the car.
    Vec3 toCar = (Pos(car) - cam->transform().position()).Normalized();
    // A dot product of 0.95 allows about 18 degrees between the view direction and the line to the
    // car.
    EXPECT_GT(Vec3::Dot(cam->transform().forward(), toCar), 0.95f);
    // A right-angle turn: the camera ends up behind again.
    car->throttleInput = 0.4f;
    car->steerInput = 1;
    float h0 = Heading(car);
    // DeltaAngle takes the short way round, so crossing north does no harm: from 350 to 81 degrees
    // counts as 91.
    ASSERT_TRUE(RunUntil([&] { return mathf::DeltaAngle(h0, Heading(car)) > 90; }, 600));
    car->steerInput = 0;
    Run(100);
    EXPECT_GT(Behind(cam, car), 4.0f);
    // Faster means a wider view.
    EXPECT_GT(cam->camera()->fieldOfView, cam->minimumFOV + 1);
}

TEST_F(CarCameraTest, PivotSwitchSwingsInGameOrRealTime) {
    Ground();
    CarController* car = Car();
    CarCamera* cam = Rig(car);
    Run(5);
    Time::SetTimeScale(0);  // paused or slowed: only a real-time swing moves
    Quat turn = Quat::Euler(10, 45, 0);
    // The last argument picks the clock, false for game time and true for real time. Game time
    // stands still here, so after 120 frames the pivot has not moved.
    cam->PivotSwitch({3, 1, 2}, turn, 1, false);
    Run(120);
    EXPECT_NEAR(cam->pivot()->localPosition().x, 0.0f, 1e-4f);
    cam->PivotSwitch({3, 1, 2}, turn, 1, true);
    EXPECT_TRUE(RunUntil([&] { return !cam->pivotSwinging(); }, 400));
    EXPECT_NEAR(Vec3::Distance(cam->pivot()->localPosition(), {3, 1, 2}), 0.0f, 1e-3f);
    EXPECT_LT(Quat::Angle(cam->pivot()->localRotation(), turn), 0.2f);
    Time::SetTimeScale(1);
    cam->PivotSwitch({}, Quat::Identity(), 1, false);  // back, in game time
    Run(30);
    float half = cam->pivot()->localPosition().x;
    // The swing back runs from x = 3 to 0. Bounds short of both ends show that it is under way and
    // did not jump.
    EXPECT_GT(half, 0.05f);
    EXPECT_LT(half, 2.9f);
    EXPECT_TRUE(RunUntil([&] { return !cam->pivotSwinging(); }, 400));
    EXPECT_NEAR(cam->pivot()->localPosition().Length(), 0.0f, 1e-3f);
}

TEST_F(CarCameraTest, FixedFieldOfViewHoldsUntilReleased) {
    Ground();
    CarController* car = Car();
    CarCamera* cam = Rig(car);
    cam->SetFixedFov(80);
    Run(120);
    EXPECT_NEAR(cam->camera()->fieldOfView, 80.0f, 0.5f);
    cam->ReleaseFixedFov();
    Run(200);
    // The car never moved, so the released view settles at its narrowest.
    EXPECT_NEAR(cam->camera()->fieldOfView, cam->minimumFOV, 0.5f);  // standing still
}

TEST_F(CarCameraTest, StopFollowingChangeTargetAndOrbit) {
    Ground();
    CarController* a = Car({0, 0.05f, 0});
    CarController* b = Car({50, 0.05f, 200});
    CarCamera* cam = Rig(a);
    Run(10);
    cam->StopFollowing();
    Vec3 held = cam->transform().position();
    ASSERT_TRUE(DriveUpTo(a, 60));
    // Exact equality, since a camera that has stopped following must not creep at all.
    EXPECT_EQ(cam->transform().position(), held);  // the car drives out of view
    cam->SetTarget(b);
    Run(1);
    // The held camera is about 200 m from b, so being this close after one frame means a new
    // target is jumped to, not glided towards.
    EXPECT_LT(Vec3::Distance(cam->transform().position(), Pos(b)), 12.0f);
    EXPECT_GT(Behind(cam, b), 4.0f);
    // Orbit X a quarter turn: the camera looks at the car from its side, then drifts back.
    cam->orbitX = 90;
    // Long enough to swing to the side, and short enough that the drift back has not undone it.
    Run(20);
    Vec3 side = cam->transform().position() - Pos(b);
    // The absolute value accepts either side of the car.
    EXPECT_GT(std::fabs(Vec3::Dot(side, b->transform().right())), 4.0f);
    Run(400);
    EXPECT_NEAR(cam->orbitX, 0.0f, 1e-3f);
    EXPECT_GT(Behind(cam, b), 4.0f);
}

TEST_F(CarCameraTest, KitRegistryAndSettings) {
    Ground();
    CarController* a = Car({0, 0.05f, 0});
    CarController* b = Car({10, 0.05f, 0});
    CarCamera* cam = Rig(a);
    EXPECT_EQ(VehicleKit::activePlayerCamera(), cam);
    // Being followed by the camera does not make a car the player's; a is neither registered nor
    // tagged yet.
    EXPECT_EQ(VehicleKit::activePlayerVehicle(), nullptr);
    b->gameObject()->tag = "Player";
    EXPECT_EQ(VehicleKit::activePlayerVehicle(), b);  // found by its tag
    // An explicit registration wins over the tag that b still carries. The two false flags leave a
    // without control and with its engine off.
    VehicleKit::RegisterPlayerVehicle(a, false, false);
    EXPECT_EQ(VehicleKit::activePlayerVehicle(), a);
    EXPECT_FALSE(a->canControl);
    EXPECT_FALSE(a->engineRunning);
    VehicleKit::RegisterPlayerVehicle(b);
    EXPECT_EQ(cam->target(), b);  // the camera follows the player's car
    GameObject::Destroy(b->gameObject());
    Run(1);
    // With b gone there is no falling back to a, although it was registered earlier.
    EXPECT_EQ(VehicleKit::activePlayerVehicle(), nullptr);

    // Global automatic reverse off: braking at a stand-still stays in drive.
    VehicleKit::settings().autoReverse = false;
    // Undoes the earlier registration's flags. Without control and a running engine, the gear
    // check below would prove nothing about automatic reverse.
    a->canControl = true;
    a->StartEngine();
    a->brakeInput = 1;
    Run(100);
    EXPECT_EQ(a->currentGear, 0);
    VehicleKit::settings().useSkidmarks = false;
    VehicleKit::SetSteeringMode(SteeringMode::SteeringWheel);
    // All three settings were changed beforehand, so the checks below can pass only if the reset
    // restores the defaults.
    Engine::ResetAll();
    EXPECT_TRUE(VehicleKit::settings().autoReverse);
    EXPECT_TRUE(VehicleKit::settings().useSkidmarks);
    EXPECT_EQ(VehicleKit::settings().steeringMode, SteeringMode::Buttons);
}

}  // namespace
