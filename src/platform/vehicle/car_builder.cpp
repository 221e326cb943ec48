#include "platform/vehicle/car_builder.h"

#include "platform/engine/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/wheel_collider.h"

namespace orin {

GameObject* BuildCar(const CarBlueprint& bp, const Vec3& position, const Quat& rotation, GameObject* parent) {
    GameObject* root = GameObject::Create(bp.name, parent);
    root->transform().SetPositionAndRotation(position, rotation);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = bp.mass;

    GameObject* body = GameObject::Create("Body", root);
    body->AddComponent<BoxCollider>(bp.bodySize, Vec3{0, bp.groundClearance + bp.bodySize.y * 0.5f, 0});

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
    car->centerOfMassOffset = bp.centerOfMass;
    car->RefreshWheels();
    if (bp.decorate) bp.decorate(root, car);
    return root;
}

}  // namespace orin
