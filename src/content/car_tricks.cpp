/*
 * Fits a car with its stunt components and, when its wheels allow, with two visible axle bars. The
 * roll, anti-roll and animation components go on first, so they stay even if the axle step gives
 * up. The bars share one mesh and one material and differ only in name and scale. AxcelAdjuster
 * receives the bars and the four wheel models as joints. Both pointers are used unchecked and must
 * not be null.
 */
#include "content/car_tricks.h"

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "stunt/tricks/axcel_adjuster.h"
#include "stunt/tricks/barrel_roller.h"
#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/stunt_animation.h"
#include "stunt/tricks/vehicle_kit.h"

namespace orin {

namespace {

// A dark steel bar one metre long along its own X: the adjuster turns that axis across the car.
GameObject* Axle(GameObject* car, const char* name, float length) {
    static std::shared_ptr<Mesh> bar = [] {
        auto m = Mesh::Create("Axle");
        // The 90 degree turn about Z lays the upright cylinder along X before it is baked into the
        // mesh.
        m->Append(*MeshShapes::Cylinder(0.045f, 1.0f, 8, true, Color::RGB255(60, 64, 70)),
                  Mat4::TRS({}, Quat::AngleAxis(90, Vec3::Forward()), Vec3::One()));
        m->RecalculateBounds();
        return m;
    }();
    static std::shared_ptr<Material> steel = Material::Create(Color::White(), "AxleSteel");
    GameObject* axle = CreateMeshObject(name, bar, steel, car);
    // Only X is scaled, so a 1.6 m track gives a 1.6 m bar of unchanged thickness.
    axle->transform().SetLocalScale({length, 1, 1});
    return axle;
}

}  // namespace

void AddCarTricks(GameObject* car, CarController* controller) {
    car->AddComponent<BarrelRoller>();
    auto* antiRoll = car->AddComponent<EnforcedAntiRoll>();
    antiRoll->playerCar = controller;
    antiRoll->fixAutomatically = true;
    antiRoll->airTimeRequiredForActivation = 0.6f;
    car->AddComponent<StuntAnimation>();

    // Axles between the wheel centres (the wheels' visible models, which the kit moves).
    WheelCollider* fl = controller->FrontLeftWheelCollider();
    WheelCollider* fr = controller->FrontRightWheelCollider();
    WheelCollider* rl = controller->RearLeftWheelCollider();
    WheelCollider* rr = controller->RearRightWheelCollider();
    // One missing collider or wheel model means no axles at all, as the adjuster needs all four
    // joints.
    if (!fl || !fr || !rl || !rr || !fl->wheelModel || !fr->wheelModel || !rl->wheelModel || !rr->wheelModel) return;
    float track = Vec3::Distance(fl->transform().position(), fr->transform().position());
    auto* adj = car->AddComponent<AxcelAdjuster>();
    adj->frontAxcel = Axle(car, "FrontAxle", track);
    adj->rearAxcel = Axle(car, "RearAxle", track);
    adj->frontLeftAxcelJoint = fl->wheelModel;
    adj->frontRightAxcelJoint = fr->wheelModel;
    adj->rearLeftAxcelJoint = rl->wheelModel;
    adj->rearRightAxcelJoint = rr->wheelModel;
}

}  // namespace orin
