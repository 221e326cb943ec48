#pragma once
// A boost pad: the player's car driving onto it gets a fixed burst of nitro (force 70 for 1.5 s
// up to 50 m/s by default); the pad's glow hides while the car is on it.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class MeshRenderer;

class NitroTriggerer : public Component {
public:
    float forceAmount = 70;
    float durationOfNitro = 1.5f;
    Ref<MeshRenderer> padRenderer;  // the renderer hidden on contact (own one when empty)
    Ref<GameObject> playerCar;      // unused

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace orin
