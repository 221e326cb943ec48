#pragma once
// Moving props of a parking level. ParkingAnim is the trigger in front of a prop: when the
// player's car drives in, the prop's animator gets "playAnimation" (a boom gate lifts, a roller
// door rolls up), its motion component is switched on (a parked car pulls out) and its sound
// plays; when the car leaves, the animator gets "playReverse" and the exit sound plays.
// VehicleTyres spins a moving car's wheels; LevelComplete marks a level object.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AudioClip;
class AudioSource;
class GameObject;

// The animator of a prop: two poses of its object (closed and open) and the way between them.
class ParkingPropAnimator : public Component {
public:
    Vec3 closedLocalPosition, openLocalPosition;
    Quat closedLocalRotation = Quat::Identity(), openLocalRotation = Quat::Identity();
    float duration = 1.2f;  // seconds from one pose to the other
    // "playAnimation" opens, "playReverse" closes; other names are ignored.
    void SetTrigger(const std::string& name);
    float openness() const { return t_; }
    bool opening() const { return target_ > 0.5f; }

    void FixedUpdate() override;

private:
    float t_ = 0, target_ = 0;
};

// Move, rotate and scale towards a target once switched on.
class MRS_Manager : public Component {
public:
    Vec3 targetPosition;                     // world
    Quat targetRotation = Quat::Identity();  // world
    float duration = 3.0f;
    bool finished() const { return t_ >= 1.0f; }

    void OnEnable() override;
    void FixedUpdate() override;

private:
    Vec3 fromPos_;
    Quat fromRot_;
    float t_ = 0;
    bool started_ = false;
};

// Spins its object about a local axis while enabled.
class ObjectRotator : public Component {
public:
    Vec3 axis{1, 0, 0};
    float degreesPerSecond = 360;
    void Update() override;
};

class VehicleTyres : public Component {
public:
    std::vector<Ref<GameObject>> tyres;
    void OnEnable() override;
};

class LevelComplete : public Component {};

class ParkingAnim : public Component {
public:
    bool isVehicle = false;
    Ref<GameObject> animObj;
    Ref<GameObject> movementObj;
    std::shared_ptr<AudioClip> enterSound, exitSound;
    Ref<AudioSource> audioSrc;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void PlayClip(const std::shared_ptr<AudioClip>& clip);
    int insideCount_ = 0;
};

}  // namespace orin
