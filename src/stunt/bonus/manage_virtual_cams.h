#pragma once
// A volume before the end of the bonus course: the player's car passing it hands the view from
// the driving camera to the scene's finish cameras (a wide shot, then the camera that follows
// the car through its flight), shown by the camera rig's brain.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class BonusLevelManager;
class VirtualCamera;

class ManageVirtualCams : public Component {
public:
    Ref<GameObject> CameraBrainObj;              // optional
    std::vector<Ref<VirtualCamera>> virtualCams;  // 0: the wide shot, 1: the flight camera
    Ref<BonusLevelManager> bonusLevelManager;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace orin
