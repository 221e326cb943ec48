#pragma once
// On the car body: keeps the visible axles between their wheel joints as the suspension works.
#include "platform/engine/component.h"

namespace orin {

class AxcelAdjuster : public Component {
public:
    Ref<GameObject> frontAxcel, rearAxcel;
    Ref<GameObject> frontLeftAxcelJoint, frontRightAxcelJoint, rearLeftAxcelJoint, rearRightAxcelJoint;

    void Update() override;

private:
    void Place(GameObject* axle, GameObject* left, GameObject* right);
};

}  // namespace orin
