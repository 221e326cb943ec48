#pragma once
// A volume that brings an object into the scene (a low-flying plane, a flock) when the player's
// car passes: the collider's own object, or the body it belongs to, carries the "Player" tag.
#include "platform/engine/component.h"

namespace orin {

class PlaneEnableDisable : public Component {
public:
    Ref<GameObject> Plane;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
