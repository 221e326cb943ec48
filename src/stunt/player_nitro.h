#pragma once
// A simpler boost: holds the car at its speed plus a margin for a while, or gives it one push.
// Scene events use it (nothing in the level flow calls it).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Rigidbody;

class PlayerNitro : public Component {
public:
    std::vector<Ref<GameObject>> nitroParticles;
    float increaseInVelocity = 10;  // m/s
    Ref<Rigidbody> thisRb;
    float velocityBeforeNitro = 0;
    bool activated = false;

    void ActivateNitro(float durationInSeconds, float increase);
    void StopNitro();
    void ApplyInstantForce(float fAmount);

    void Awake() override;
    void Update() override;
};

}  // namespace orin
