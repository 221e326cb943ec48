#pragma once
// A player car for trick and career tests: body, four wheels and the car controller, tagged
// "Player", and flat ground to drive or land on.
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/car_builder.h"
#include "stunt/tricks/vehicle_kit.h"
#include "test_support.h"

namespace orin::testing {

struct TestCar {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    CarController* controller = nullptr;
};

// The kit's standard car: suspension tops at wheel radius plus three quarters of the travel.
inline constexpr float kWheelRadius = 0.34f;
inline constexpr float kSuspension = 0.26f;
inline constexpr float kWheelTop = kWheelRadius + kSuspension * 0.75f;
// How far below the car's origin the righting ray starts (the wheels' reach).
inline constexpr float kContactDrop = kWheelTop + kWheelRadius + kSuspension;

inline TestCar MakeTestCar(const Vec3& at, const Quat& rotation = Quat::Identity(), const char* name = "PlayerCar") {
    CarBlueprint bp;
    bp.name = name;
    bp.mass = 1200;
    bp.wheelRadius = kWheelRadius;
    bp.suspensionDistance = kSuspension;
    TestCar car;
    car.root = BuildCar(bp, at, rotation);
    car.root->tag = "Player";
    car.root->layer = LayerMask::Player;
    car.body = car.root->GetComponent<Rigidbody>();
    car.controller = car.root->GetComponent<CarController>();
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
