#pragma once
// A volume that asks a player car passing through it to right itself (for jumps where the car
// leaves the ramp at an awkward angle and automatic righting is off).
#include "platform/engine/component.h"

namespace orin {

class FixRotationTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
