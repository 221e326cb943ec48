/*
 * Places the camera at a fixed offset from the target in LateUpdate, once the frame's Update calls
 * are done, and eases the field of view. Shakes go to a CameraShake found under this object or
 * added to its camera. ShakeOneTime fires a knock at once, while the sustained shake is a flag and
 * a timer that LateUpdate turns into repeated knocks.
 */
#include "endless/lanes/player_follow_camera.h"

#include <algorithm>

#include "endless/gameplay_controller.h"
#include "platform/camera_rig/camera_shake.h"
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
    _shaker = GetComponentInChildren<CameraShake>(true);
    if (!_shaker && _camera) _shaker = _camera->gameObject()->AddComponent<CameraShake>();
}

void PlayerFollowCamera::Start() {
    if (!InstanceRef()) InstanceRef() = this;
    if (!target)
        if (GameObject* p = GameObject::FindWithTag("Player")) target = p;
}

void PlayerFollowCamera::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

// One knock: a hit, or the landing after a stunt.
void PlayerFollowCamera::ShakeOneTime() {
    ++oneTimeShakes_;
    if (_shaker) _shaker->Shake(1.0f, 0.35f, 25.0f);
}

// The booster's rumble: a light shake kept going (started with a short rise) until stopped.
void PlayerFollowCamera::StartCameraShakeSustained() {
    // PlayerFx calls this in each Update of a booster; without the guard the timer would return to
    // 0 and a knock would fire every frame.
    if (shakeInProcess) return;
    shakeInProcess = true;
    sustainedFor_ = 0;
}

void PlayerFollowCamera::StopCameraShakeSustained(float fadeOut) {
    shakeInProcess = false;
    // The knocks under way die out on their own; a last soft one spans the fade.
    if (_shaker && fadeOut > 0) _shaker->Shake(0.08f, fadeOut, 20.0f);
}

void PlayerFollowCamera::LateUpdate() {
    if (shakeInProcess && _shaker) {
        sustainedFor_ -= Time::deltaTime();
        if (sustainedFor_ <= 0) {
            // Each knock lasts 0.45 s and the next follows after about 0.2 s, so they overlap
            // without a gap.
            _shaker->Shake(0.15f, 0.45f, 20.0f);
            sustainedFor_ = 0.2f;
        }
    }
    if (!target) {
        if (GameObject* p = GameObject::FindWithTag("Player")) target = p;
        return;
    }
    Vec3 t = target->transform().position();
    transform().SetPosition({defaultPosX, t.y + height, t.z - distance});
    transform().SetRotation(Quat::Euler(yawAngle, 0, 0));
    GameplayController* gc = GameplayController::Instance();
    // currentFov is only the goal. The camera closes the gap at a rate of 0.5 per second: from 60
    // toward 74 at 60 frames per second, the first frame adds about 0.12.
    currentFov = gc && gc->IsBoosterActive() ? maxFov : minFov;
    if (_camera)
        _camera->fieldOfView += (currentFov - _camera->fieldOfView) * std::clamp(Time::deltaTime() * 0.5f, 0.0f, 1.0f);
}

}  // namespace orin
