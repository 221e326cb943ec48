#pragma once
// One car of the endless road's traffic: it keeps to the centre of its lane at its own speed,
// brakes for the car ahead (a look-ahead volume three body lengths long), changes lanes now and
// then when the target lane is clear (and soon when it is stuck behind roadworks), blinks and brakes with its lamps, and reacts to crashes:
// shoved on a rear-end, moved a lane on a side hit, thrown off the road at the road's edge or by
// a boosted player. The pool puts it back ahead of the player when it falls behind.
#include <string>
#include <vector>

#include "endless/lanes/endless_helper.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class BoxCollider;
class Collider;
class GameObject;
class Light;
class Rigidbody;

class HR_TrafficCar : public Component {
public:
    enum class ChangingLines : int { Straight = 0, Right = 1, Left = 2 };
    enum class SignalsOn : int { Off = 0, Right = 1, Left = 2, All = 3 };

    float maximumSpeed = 10;  // km/h
    bool canChangeLanes = true;
    int layer = 0;            // mask of what it brakes for
    float sideAcc = 180, sideAcc2 = 40;
    float grip = 16;
    std::vector<Ref<GameObject>> wheelModels;
    std::vector<Ref<Light>> headLights, brakeLights, signalLights;
    std::string engineSound;
    Ref<AudioSource> engineSoundSource;
    Ref<BoxCollider> bodyCollider;

    // Runtime state (read by the pool, the autopilot and tests).
    float _maximumSpeed = 10;
    float desiredSpeed = 0;
    float distance = 50;
    int currentLine = 0;
    ChangingLines changingLines = ChangingLines::Straight;
    float laneDelta = 0.5f, laneDelta2 = 0.1f;
    float backupSideAcc = 180;
    float backCollisionTime = -1, changeLaneTime = -1;
    float rotCoeff = 0.01f;
    int forwardDirectionOnLane = 1;
    bool immobilized = false;
    float spawnProtection = 0;
    SignalsOn signalsOn = SignalsOn::Off;
    float signalTimer = 0;
    bool headlightsOn = false, brakingOn = false;
    bool isHit = false, destroyed = false, isChangingLaneCollision = false;
    float hitForce = 0;
    float defaultPositionY = 0;
    Ref<BoxCollider> triggerCollider;
    Ref<Rigidbody> rigid;

    void OnCollisionWithPlayer(EndlessMode::CollisionDirection colDir, EndlessMode::CollisionDirection backForceDir);
    void OnCollisionWithTraffic(EndlessMode::CollisionDirection colDir);
    void OnReAligned();
    void DestroyThisVehicle();
    // Lane x of the pool's lane `lane` (the car's own x when the pool has no such lane).
    float LaneX(int lane) const;
    // Whether it has stood still behind something for a while (a jam at roadworks).
    bool stuck() const { return stuckFor_ > 2.5f; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void ChangeLines();
    bool LaneClear(int lane) const;
    void SideHit(EndlessMode::CollisionDirection colDir);
    void ApplyConstraints();
    static void ShowLamp(Light& l);
    bool MergeAround();
    bool ClosureAhead(float within) const;
    bool PlayerNear(int lane) const;
    bool destroyPending_ = false;
    bool hazardAhead_ = false;
    float stuckTime_ = 0;
    float stuckFor_ = 0;
};

}  // namespace orin
