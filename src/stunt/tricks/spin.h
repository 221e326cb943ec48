#pragma once
// Keeps a part turning about its own vertical (or another) axis at a steady rate: the sweeping
// arm of a rod-and-ball obstacle, windmill sails, propellers. Game time.
#include "platform/engine/component.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class Spin : public Component {
public:
    Ref<GameObject> target;  // default: the child "Arm", else this object
    Axis axis = Axis::Y;
    float degreesPerSecond = 60;

    void Start() override;
    void Update() override;
};

}  // namespace orin
