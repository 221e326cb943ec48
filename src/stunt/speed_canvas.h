#pragma once
// A small world-space display that rides on the player's car: once a car tagged "Player" exists,
// it becomes the car's child at `offSet`, turned with it.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Transform;

class SpeedCanvas : public Component {
public:
    Vec3 offSet{0, 2.2f, 0};
    Ref<GameObject> targetVehicle;

    void Update() override;
};

}  // namespace orin
