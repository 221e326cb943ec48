#pragma once
// Turns its object about its up axis and bobs it up and down: coins, stars, nitro cans, windmill
// blades (any axis). Purely for looks; game time.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class Spinner : public Component {
public:
    float degreesPerSecond = 180;
    Vec3 axis = Vec3::Up();  // local axis
    float bobHeight = 0;     // metres up and down
    float bobSeconds = 1.6f; // one bob

    void Start() override;
    void Update() override;

private:
    Vec3 home_;
    Quat startRot_;
    float angle_ = 0, phase_ = 0;
};

}  // namespace orin
