#pragma once
// On the car: the scripted stunt jump. The car leaves the driver's hands, flies to the landing
// point of the scene's spectator camera while turning once about its own length, and the view
// cuts to the spectator camera halfway. Init binds the car to that camera (the career does it
// when a car becomes the player's; an unbound car binds itself on its first jump).
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "stunt/tricks/vehicle_kit.h"

namespace orin {

class EnforcedAntiRoll;
class LookAt;

class StuntAnimation : public Component {
public:
    Ref<GameObject> targetPos;
    float duration = 3;  // s, game time
    Ref<CarController> vehicleController;
    Ref<EnforcedAntiRoll> anitroll;
    Ref<LookAt> lookAtHandler;
    Ref<Rigidbody> rb;

    bool isAnimating = false;
    bool isInitialised = false;

    void Init();
    void PlayAnime();
    void OnAnimationComplete();
    void ActiveLookAtCam();

private:
    Routine FlyRoutine();
    Vec3 flightVelocity_;
    bool wasKinematic_ = false;
};

}  // namespace orin
