#pragma once
// A flat panel that flips up into a kicker when a player car enters its volume: the panel (the
// volume's first child) plays its animation state "Ramp".
#include "platform/engine/component.h"

namespace orin {

class RampFlip : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
