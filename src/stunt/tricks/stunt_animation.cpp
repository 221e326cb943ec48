#include "stunt/tricks/stunt_animation.h"

#include "stunt/tricks/enforced_anti_roll.h"
#include "stunt/tricks/look_at.h"
#include "stunt/vehicle_nitro.h"

namespace orin {

void StuntAnimation::Init() {
    lookAtHandler = GameObject::FindObjectOfType<LookAt>(true);
    vehicleController = GetComponent<CarController>();
    anitroll = GetComponent<EnforcedAntiRoll>();
    if (lookAtHandler) {
        lookAtHandler->lookAtTarget = gameObject();
        targetPos = lookAtHandler->landingPoint;
    }
    isInitialised = true;
}

void StuntAnimation::PlayAnime() {
    // Every collider of the car reports the same volume; the jump is played once.
    if (isAnimating) return;
    if (!isInitialised) Init();
    if (!targetPos) {
        Log::Warning("Stunt jump skipped: no spectator camera with a landing point in the scene");
        return;
    }
    isAnimating = true;
    // Nitro stays off once a scripted jump has taken the car.
    if (auto* nitro = GetComponent<VehicleNitro>()) nitro->isAnimeTrigger = true;
    if (vehicleController) vehicleController->SetEnabled(false);
    rb = GetComponent<Rigidbody>();
    StartCoroutine(FlyRoutine(), "FlyRoutine");
    Invoke("ActiveLookAtCam", [this] { ActiveLookAtCam(); }, duration * 0.5f);
}

Routine StuntAnimation::FlyRoutine() {
    const Vec3 from = transform().position();
    const Vec3 to = targetPos ? targetPos->transform().position() : from;
    const Quat startRotation = transform().rotation();
    flightVelocity_ = duration > 0 ? (to - from) / duration : Vec3::Zero();
    // The flight is scripted: physics must not pull the car off its line meanwhile.
    if (rb) {
        wasKinematic_ = rb->isKinematic;
        rb->isKinematic = true;
    }
    float elapsed = 0;
    while (true) {
        elapsed += Time::deltaTime();
        float t = duration > 0 ? mathf::Clamp01(elapsed / duration) : 1.0f;
        Vec3 p = Vec3::LerpUnclamped(from, to, t);
        Quat q = startRotation * Quat::AngleAxis(359.0f * t, Vec3::Forward());
        if (rb) {
            rb->SetPosition(p);
            rb->SetRotation(q);
        } else {
            transform().SetPositionAndRotation(p, q);
        }
        if (t >= 1) break;
        co_await Wait::NextFrame();
    }
    OnAnimationComplete();
}

void StuntAnimation::ActiveLookAtCam() {
    if (!lookAtHandler) return;
    if (CarCamera* driving = vehicle_kit::DrivingCamera()) driving->gameObject()->SetActive(false);
    if (lookAtHandler->cam) lookAtHandler->cam->SetEnabled(true);
}

void StuntAnimation::OnAnimationComplete() {
    if (rb) {
        rb->isKinematic = wasKinematic_;
        // The car lands carrying the speed of its flight rather than dropping dead.
        if (!rb->isKinematic) {
            rb->SetVelocity(flightVelocity_);
            rb->SetAngularVelocity(Vec3::Zero());
        }
    }
    if (anitroll) anitroll->SetEnabled(true);
    if (vehicleController) vehicleController->SetEnabled(true);
    isAnimating = false;
}

}  // namespace orin
