#pragma once
// A walking character on physics: an upright capsule on a body that does not tip over. Each
// frame the game says where to go (Move, a world direction of length 0..1); the motor
// accelerates the feet toward that walking speed while on the ground, turns the character to
// face its way, and leaves falling to gravity. Built by AddTo, which also sets up the capsule.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/layer_mask.h"

namespace orin {

class Rigidbody;
class CapsuleCollider;

class CharacterMotor : public Component {
public:
    float walkSpeed = 3.4f;       // m/s at full stick
    float acceleration = 14.0f;   // m/s² toward the wanted speed on the ground
    float airControl = 0.2f;      // share of acceleration while falling
    float turnSpeed = 540.0f;     // degrees per second
    float height = 1.8f;
    float radius = 0.32f;
    int groundMask = LayerMask::kDefaultRaycastLayers & ~(1 << LayerMask::Player);

    // Where to walk this frame (world, y ignored, length up to 1); kept until changed.
    void Move(const Vec3& direction);
    void Stop() { Move(Vec3::Zero()); }
    // Puts the character at a pose at once, standing still.
    void Teleport(const Vec3& position, const Quat& rotation);

    bool grounded() const { return grounded_; }
    // Horizontal speed, m/s, and how far through its stride the walk is (radians, for the body).
    float speed() const { return speed_; }
    float stridePhase() const { return phase_; }
    const Vec3& wanted() const { return wanted_; }

    // Adds a motor with its capsule and body to an object standing on its feet at the origin.
    static CharacterMotor* AddTo(GameObject* obj, float height = 1.8f, float radius = 0.32f, float mass = 75);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

private:
    Rigidbody* body_ = nullptr;
    Vec3 wanted_;
    bool grounded_ = false;
    float speed_ = 0;
    float phase_ = 0;
};

}  // namespace orin
