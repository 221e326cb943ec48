/*
 * When the player's car enters the volume, switches on the camera brain and detaches the first
 * virtual camera, then 0.01 s later swaps the driving camera for the second virtual camera.
 */
#include "stunt/bonus/manage_virtual_cams.h"

#include "platform/camera_rig/virtual_camera.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/car_camera.h"
#include "stunt/bonus/bonus_level_manager.h"

namespace orin {

void ManageVirtualCams::Start() { bonusLevelManager = BonusLevelManager::instance; }

void ManageVirtualCams::OnTriggerEnter(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player")) return;
    if (CameraBrainObj) CameraBrainObj->SetActive(true);
    if (!virtualCams.empty() && virtualCams[0]) virtualCams[0]->transform().SetParent(nullptr, true);
    Invoke("SecondCamera", [this] {
        // Without a second camera the callback stops here, so the driving camera stays on instead
        // of leaving no view.
        if (virtualCams.size() < 2 || !virtualCams[1]) return;
        VirtualCamera* cam = virtualCams[1].get();
        cam->transform().SetParent(nullptr, true);
        if (bonusLevelManager && bonusLevelManager->playerCam) bonusLevelManager->playerCam->gameObject()->SetActive(false);
        cam->gameObject()->SetActive(true);
    }, 0.01f);
}

}  // namespace orin
