#include "endless/lanes/player_follow_camera.h"

#include <algorithm>

#include "endless/gameplay_controller.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"

namespace orin {

namespace {
Ref<PlayerFollowCamera>& InstanceRef() {
    static Ref<PlayerFollowCamera> r;
    return r;
}
const bool kReset = [] {
    Engine::AddResetHook([] { InstanceRef().reset(); });
    return true;
}();
}  // namespace

PlayerFollowCamera* PlayerFollowCamera::instance() { return InstanceRef().get(); }

void PlayerFollowCamera::Awake() {
    (void)kReset;
    defaultPosX = transform().position().x;
    _camera = GetComponentInChildren<Camera>(true);
    if (_camera) currentFov = _camera->fieldOfView;
}

void PlayerFollowCamera::Start() {
    if (!InstanceRef()) InstanceRef() = this;
    if (!target)
        if (GameObject* p = GameObject::FindWithTag("Player")) target = p;
}

void PlayerFollowCamera::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

void PlayerFollowCamera::ShakeOneTime() { ++oneTimeShakes_; }

void PlayerFollowCamera::StartCameraShakeSustained() {
    if (shakeInProcess) return;
    shakeInProcess = true;
}

void PlayerFollowCamera::StopCameraShakeSustained(float /*fadeOut*/) { shakeInProcess = false; }

void PlayerFollowCamera::LateUpdate() {
    if (!target) {
        if (GameObject* p = GameObject::FindWithTag("Player")) target = p;
        return;
    }
    Vec3 t = target->transform().position();
    transform().SetPosition({defaultPosX, t.y + height, t.z - distance});
    transform().SetRotation(Quat::Euler(yawAngle, 0, 0));
    GameplayController* gc = GameplayController::Instance();
    currentFov = gc && gc->IsBoosterActive() ? maxFov : minFov;
    if (_camera)
        _camera->fieldOfView += (currentFov - _camera->fieldOfView) * std::clamp(Time::deltaTime() * 0.5f, 0.0f, 1.0f);
}

}  // namespace orin
