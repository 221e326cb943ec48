/*
 * Builds a separate camera object for the walking character in Awake, then mirrors the character's
 * enable, disable and destroy calls onto it.
 */
#include "stunt/career/character_view.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "stunt/career/character_camera.h"
#include "stunt/career/on_foot_driver.h"

namespace orin {

void CharacterView::Awake() {
    rig_ = GameObject::Create(gameObject()->name + "Camera");
    auto* cam = rig_->AddComponent<Camera>();
    cam->depth = depth;
    cam->fieldOfView = 60;
    cam->farClipPlane = 1500;
    view_ = rig_->AddComponent<CharacterCamera>();
    view_->target = gameObject();
    // With a view set, the driver walks relative to this camera instead of the world axes.
    if (auto* driver = GetComponent<OnFootDriver>()) driver->view = view_;
}

void CharacterView::OnEnable() {
    if (rig_) {
        rig_->SetActive(true);
    }
}

void CharacterView::OnDisable() {
    if (rig_) rig_->SetActive(false);
}

void CharacterView::OnDestroy() {
    if (rig_) GameObject::Destroy(rig_.get());
}

}  // namespace orin
