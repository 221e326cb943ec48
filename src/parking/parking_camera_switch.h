#pragma once
// The player's camera in a parking level, switched with the CAM button or C (the gamepad's Y):
// the chase camera behind the car, or a view from high above that keeps the car and what is
// around it in sight. The high view is a virtual camera shown by the brain; the chase view is
// the driving camera. Escape (or the gamepad's Start) opens and closes the pause panel. On the
// panels Enter (A) goes on (next level, retry after a failure, resume, collect), R retries and
// Escape (B) goes home or skips the reward offer.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CameraBrain;
class GameObject;
class ParkingGameController;
class VirtualCamera;

class ParkingCameraSwitch : public Component {
public:
    Ref<ParkingGameController> controller;
    Ref<VirtualCamera> topView;
    Ref<GameObject> cameraButton;  // shown once the car is handed over

    bool topDown() const { return topDown_; }
    void Toggle();

    void Update() override;

private:
    bool topDown_ = false;
};

}  // namespace orin
