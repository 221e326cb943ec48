#pragma once
// The foot of an endless-road jump ramp: the car entering it leaves lane control, pops up and
// glides onto the ramp's launch line (posToGo); the stunt is counted here.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class Rigidbody;

class JumpStartTrigger : public Component {
public:
    Ref<GameObject> posToGo;
    float speedToMove = 5;
    bool isMoveToGoPos = false;
    Ref<GameObject> player;
    Ref<Rigidbody> rigBody;

    // Ramps on the road now (the autopilot steers for them).
    static const std::vector<JumpStartTrigger*>& Active();
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void Update() override;
};

}  // namespace orin
