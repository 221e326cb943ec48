#pragma once
// The player's car on the endless road: it drives itself toward its top speed (the booster's
// while a booster runs) and is pushed sideways onto the centre line of the lane the player asks
// for. Hitting traffic costs a hit (a booster smashes the other car instead), throws the car
// into another lane on a rear-end crash and shakes the camera.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class AudioSource;
class GameObject;
class PlayerFollowCamera;
class PlayerFx;
class Rigidbody;
class Transform;

class PlayerControl : public Component {
public:
    std::vector<Ref<GameObject>> wheels;
    Ref<Rigidbody> this_rb;
    float topSpeed = 150;              // km/h
    float topSpeedDuringBoost = 210;   // km/h
    float initialTopSpeed = 150;
    float currentSpeed = 0;
    float acceleration = 60, deceleration = 80;
    float laneDelta = 0.5f, laneDelta2 = 0.1f;
    float sideAcc = 180, sideAcc2 = 40;
    float grip = 16;
    int forwardDirectionOnLane = 1;
    float rotCoeff = 0.01f;
    float avoidFrequentCollisionTime = -1;
    Vec3 prevVel;
    Ref<PlayerFx> playerFx;
    Ref<PlayerFollowCamera> playerCam;
    std::vector<std::string> hitSfx = {"Crash"};
    std::string boosterHitSfx = "Crash";
    std::string skidSound = "TyreSqueal";
    Ref<AudioSource> sfxPlayer, engineSfx;
    int laneToGoIn = 2;
    int laneSwitching = 0;

    // Plays a clip on the car's sound player (skipped when either is missing).
    void PlaySound(const std::string& clip);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void MoveLaneAfterRearEnd(class HR_TrafficCar* traffic);
};

}  // namespace orin
