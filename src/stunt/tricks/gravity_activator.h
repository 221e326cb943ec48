#pragma once
// A volume that drops hanging objects (blocks, crates) when a car with the chosen tag enters:
// the listed bodies stop being kinematic and start to fall.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/rigidbody.h"

namespace orin {

class GravityActivator : public Component {
public:
    std::string tagToCompare = "Player";
    std::vector<Ref<Rigidbody>> objectsToActivateGravityUpon;

    void ActivateGravityOnObjects();
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
