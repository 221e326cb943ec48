#pragma once
// The coin-collect effect on a car: a burst and a chime wherever a coin (tagged "Coin") is hit.
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace orin {

class PickupHandler : public Component {
public:
    std::string pickupEffectToSpawn;  // template name
    std::string impactFx = "coin";
    std::vector<std::string> voiceOverFxClips;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
