#pragma once
// Small scenes for car tests: flat ground, ramps, gates, a loop; cars built by the kit's builder.
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_builder.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/wheel_collider.h"
#include "test_support.h"

namespace orin::testing {

class CarTest : public SceneTest {
protected:
    static constexpr double kStep = 0.02;  // one physics step a frame

    void Run(int steps) { Step(steps, kStep); }
    template <class P>
    bool RunUntil(P pred, int maxSteps) { return StepUntil(pred, maxSteps, kStep); }

    GameObject* Ground(float length = 4000, float width = 400, const Vec3& center = {0, 0, 0}) {
        auto* g = GameObject::Create("Ground");
        g->layer = LayerMask::Ground;
        g->transform().SetPosition(center + Vec3{0, -1, 0});
        g->AddComponent<BoxCollider>(Vec3{width, 2, length});
        return g;
    }
    // A straight ramp of the given rise over its length, its foot at `foot`, facing +Z.
    GameObject* Ramp(const Vec3& foot, float length, float rise, float thickness = 0.5f, float width = 8) {
        auto* r = GameObject::Create("Ramp");
        r->layer = LayerMask::Ground;
        float angle = std::atan2(rise, length);
        float slope = std::sqrt(length * length + rise * rise);
        // Top surface from the foot to the lip; the box hangs below it.
        Quat q = Quat::AngleAxis(-angle * kRad2Deg, Vec3::Right());
        Vec3 mid = foot + Vec3{0, rise * 0.5f, length * 0.5f};
        r->transform().SetPositionAndRotation(mid + q * Vec3{0, -thickness * 0.5f, 0}, q);
        r->AddComponent<BoxCollider>(Vec3{width, thickness, slope});
        return r;
    }
    CarController* Car(const Vec3& at = {0, 0.05f, 0}, const Quat& rot = {}) {
        CarBlueprint bp;
        GameObject* g = BuildCar(bp, at, rot);
        auto* car = g->GetComponent<CarController>();
        car->externalController = true;
        return car;
    }
    static float Heading(CarController* c) { return c->transform().eulerAngles().y; }
    static Vec3 Pos(CarController* c) { return c->transform().position(); }
    // Full throttle until the car reaches a speed (km/h); false if it never does.
    bool DriveUpTo(CarController* c, float kmh, int maxSteps = 3000) {
        c->throttleInput = 1;
        c->brakeInput = 0;
        return RunUntil([&] { return c->speed >= kmh; }, maxSteps);
    }
};

}  // namespace orin::testing
