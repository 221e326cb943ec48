#pragma once
// The race countdown's cameras: a container of shots around the player's car (it follows the
// car to its grid slot), used one after another while the lights count down.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/racing/race_camera_manager.h"

namespace orin {

class Camera;

class CountdownCameras : public Component, public CountdownCameraSet {
public:
    std::vector<Ref<Camera>> _cameras;
    int cameraIndex = 0;
    Ref<GameObject> player;  // found at first use when empty

    void Start() override;

    // The next shot, or null once every camera has had its turn.
    Camera* SwitchToNextCamera() override;
    void DisableAllCountdownCameras() override;
    void ResetPosition() override;
    void SetPlayer(GameObject* car) override { player = car; }
};

}  // namespace orin
