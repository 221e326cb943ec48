#include "platform/vehicle/car_builder.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_audio.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin {

GameObject* BuildCar(const CarBlueprint& bp, const Vec3& position, const Quat& rotation, GameObject* parent) {
    GameObject* root = GameObject::Create(bp.name, parent);
    root->transform().SetPositionAndRotation(position, rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = bp.mass;
    // The mass is spread over the whole car, not just the collider box: inertia of the outline.
    Vec3 o = bp.bodySize;
    rb->SetInertiaTensor(Vec3{o.y * o.y + o.z * o.z, o.x * o.x + o.z * o.z, o.x * o.x + o.y * o.y} * (bp.mass / 12.0f));

    GameObject* body = GameObject::Create("Body", root);
    float shell = bp.shellLength > 0 ? bp.shellLength : std::min(bp.bodySize.z, bp.wheelBase + bp.wheelRadius * 1.4f);
    auto* box = body->AddComponent<BoxCollider>(Vec3{bp.bodySize.x, bp.bodySize.y, shell},
                                                Vec3{0, bp.groundClearance + bp.bodySize.y * 0.5f, 0});
    // The body slides when it scrapes (loops, hard landings) instead of grabbing the road.
    box->material.dynamicFriction = box->material.staticFriction = 0.15f;
    box->material.frictionCombine = PhysicMaterialCombine::Minimum;

    // At ride height the springs carry the car with a small static compression; the suspension
    // top sits that far above the wheel centre.
    float rideDrop = bp.suspensionDistance * 0.75f;
    GameObject* wheels = GameObject::Create("Wheels", root);
    struct Spot {
        const char* name;
        float x, z;
    } spots[] = {{"FL", -1, 1}, {"FR", 1, 1}, {"RL", -1, -1}, {"RR", 1, -1}};
    for (const Spot& s : spots) {
        GameObject* w = GameObject::Create(s.name, wheels);
        w->transform().SetLocalPosition({s.x * bp.track * 0.5f, bp.wheelRadius + rideDrop, s.z * bp.wheelBase * 0.5f});
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = bp.wheelRadius;
        wc->wheelWidth = bp.wheelWidth;
        wc->suspensionDistance = bp.suspensionDistance;
        wc->isFront = s.z > 0;
        wc->isLeft = s.x < 0;
        wc->wheelModel = GameObject::Create("Model", w);
    }
    auto* car = root->AddComponent<CarController>();
    root->AddComponent<CarAudio>();
    car->centerOfMassOffset = bp.centerOfMass;
    car->RefreshWheels();
    if (bp.decorate) bp.decorate(root, car);
    return root;
}

}  // namespace orin
