#pragma once
// The take-off volume of a scripted stunt jump: a player car entering it (outside the lobby)
// plays its StuntAnimation.
#include "platform/engine/component.h"

namespace orin {

class StuntTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
