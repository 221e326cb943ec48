#pragma once
// Headlights for the player's car while its object is active (the night world carries one): a
// warm light thrown on the road ahead of the car, found again whenever the car is replaced.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Light;

class Headlights : public Component {
public:
    float range = 30.0f;
    float intensity = 2.2f;
    float ahead = 9.0f;  // metres in front of the car's centre

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    Light* light() const { return light_.get(); }
    GameObject* car() const { return car_.get(); }

private:
    Ref<GameObject> car_;
    Ref<Light> light_;
};

}  // namespace orin
