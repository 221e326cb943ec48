#pragma once
// A player car for trick and career tests: body, four wheels and the car controller, tagged
// "Player", and flat ground to drive or land on.
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "stunt/tricks/vehicle_kit.h"
#include "test_support.h"

namespace orin::testing {

struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    CarController* controller = nullptr;
};

inline constexpr float kWheelTop = 0.55f;    // suspension tops above the car's origin
inline constexpr float kWheelRadius = 0.34f;
inline constexpr float kSuspension = 0.25f;
// Height of the wheels' contact patch below the car's origin (what the righting ray allows for).
inline constexpr float kContactDrop = kWheelTop + kWheelRadius + kSuspension;

inline TestCar MakeTestCar(const Vec3& at, const Quat& rotation = Quat::Identity(), const char* name = "PlayerCar") {
    TestCar car;
    car.root = GameObject::Create(name);
    car.root->tag = "Player";
    car.root->layer = LayerMask::Player;
    car.root->transform().SetPositionAndRotation(at, rotation);
    car.body = car.root->AddComponent<Rigidbody>();
    car.body->mass = 1200;
    auto* shell = GameObject::Create("Body", car.root);
    shell->layer = LayerMask::Player;
    shell->AddComponent<BoxCollider>(Vec3{1.8f, 0.9f, 4.2f}, Vec3{0, 0.9f, 0});
    const Vec3 wheels[4] = {{-0.8f, kWheelTop, 1.3f}, {0.8f, kWheelTop, 1.3f}, {-0.8f, kWheelTop, -1.3f},
                            {0.8f, kWheelTop, -1.3f}};
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        auto* w = GameObject::Create(names[i], car.root);
        w->transform().SetLocalPosition(wheels[i]);
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = kWheelRadius;
        wc->suspensionDistance = kSuspension;
    }
    car.controller = car.root->AddComponent<CarController>();
    car.controller->externalController = true;  // tests write the inputs
    return car;
}

// A flat static slab whose top is at height `top`.
inline GameObject* MakeGround(float top = 0, float size = 400) {
    auto* g = GameObject::Create("Ground");
    g->layer = LayerMask::Ground;
    g->transform().SetPosition({0, top - 0.5f, 0});
    g->AddComponent<BoxCollider>(Vec3{size, 1, size});
    return g;
}

// A trigger box.
inline GameObject* MakeVolume(const char* name, const Vec3& at, const Vec3& size) {
    auto* v = GameObject::Create(name);
    v->transform().SetPosition(at);
    auto* c = v->AddComponent<BoxCollider>(size);
    c->isTrigger = true;
    return v;
}

}  // namespace orin::testing
