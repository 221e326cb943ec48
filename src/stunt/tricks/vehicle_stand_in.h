#pragma once
// Interim car used by the trick components until the vehicle kit is part of the build: a body
// with ray-probed wheels that report whether they touch the ground, the driver inputs the tricks
// read, and a driving camera with the flags the tricks clear. Same names as the kit's.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace orin {

class WheelCollider : public Component {
public:
    float radius = 0.34f;
    float suspensionDistance = 0.25f;
    Vec3 center;
    bool isGrounded = false;
    // Suspension top in the car's space.
    Vec3 localPosition() const { return transform().localPosition() + center; }
};

class CarController : public Component {
public:
    bool canControl = true;
    bool externalController = false;
    float throttleInput = 0;
    float brakeInput = 0;
    float steerInput = 0;
    float handbrakeInput = 0;
    bool engineRunning = false;
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    void MuteAllSounds() {}

    const std::vector<WheelCollider*>& allWheelColliders() const { return wheels_; }
    WheelCollider* FrontLeftWheelCollider() const { return WheelAt(0); }
    WheelCollider* FrontRightWheelCollider() const { return WheelAt(1); }
    WheelCollider* RearLeftWheelCollider() const { return WheelAt(2); }
    WheelCollider* RearRightWheelCollider() const { return WheelAt(3); }
    void RefreshWheels() { wheels_ = GetComponentsInChildren<WheelCollider>(true); }
    bool IsGrounded() const {
        for (auto* w : wheels_)
            if (w->isGrounded) return true;
        return false;
    }
    Rigidbody* rigid() const { return GetComponent<Rigidbody>(); }

    void Awake() override { RefreshWheels(); }
    void FixedUpdate() override {
        for (auto* w : wheels_) {
            Vec3 top = transform().TransformPoint(w->localPosition());
            RaycastHit hit;
            w->isGrounded = Physics::Raycast(top, -transform().up(), w->suspensionDistance + w->radius + 0.05f, hit,
                                             1 << LayerMask::Ground | 1 << LayerMask::Default,
                                             QueryTriggerInteraction::Ignore) &&
                            hit.collider->attachedRigidbody() != rigid();
        }
    }

private:
    WheelCollider* WheelAt(size_t i) const { return i < wheels_.size() ? wheels_[i] : nullptr; }
    std::vector<WheelCollider*> wheels_;
};

// The driving camera: orbits the player's car.
class CarCamera : public Component {
public:
    Ref<GameObject> playerCar;
    bool isFixXRotation = false;
    bool isFixYRotation = false;
    float orbitX = 0;
    float orbitY = 0;
};

}  // namespace orin
