/*
 * Keeps a smoothed heading frame for the followed car and, after the car has moved each frame,
 * places the rig behind it from that frame, the chosen view and the orbit angles. Snap seeds the
 * frame at once, while LateUpdate eases it toward the car's heading and up direction. The pivot
 * child runs its own swing inside the rig, so a swing and the chase add up without knowing of each
 * other. Awake must have set up the pivot and camera before either is moved. Cameras also enter
 * themselves in a shared list for as long as they exist.
 */
#include "platform/vehicle/car_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/input_actions.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/vehicle/car_controller.h"

namespace orin {

namespace {
// A function-local static is built on first use, so a camera constructed during start-up still
// finds the list ready.
std::vector<CarCamera*>& Registry() {
    static std::vector<CarCamera*> cams;
    return cams;
}
}  // namespace

CarCamera::CarCamera() { Registry().push_back(this); }

// Taking the pointer out here keeps all() from handing out a destroyed camera.
CarCamera::~CarCamera() {
    auto& v = Registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<CarCamera*>& CarCamera::all() { return Registry(); }


namespace {
// Share of the remaining gap to close in `dt`, independent of frame rate: at rate 4, two steps of
// 1/60 s close 6.4% each, together the same 12.5% as one step of 1/30 s. A negative rate counts as
// 0 and moves nothing.
float Blend(float rate, float dt) { return 1.0f - std::exp(-std::max(0.0f, rate) * dt); }

// Projecting a direction onto a plane it is perpendicular to leaves almost nothing to normalize;
// the fallback then stands in for a division by nearly zero.
Vec3 SafeNormal(const Vec3& v, const Vec3& fallback) {
    float l = v.Length();
    return l > 1e-4f ? v / l : fallback;
}
}  // namespace

Transform* CarCamera::pivot() const { return pivot_ ? &pivot_->transform() : nullptr; }

void CarCamera::Awake() {
    Transform* p = transform().Find("Pivot");
    if (!p) {
        GameObject* g = GameObject::Create("Pivot", gameObject());
        p = &g->transform();
        // A camera on the rig itself moves to the pivot so the pivot can swing it.
        if (Camera* own = GetComponent<Camera>()) {
            // The settings are copied before the rig's own camera is destroyed, so the picture
            // stays the same and a single camera remains.
            Camera* c = g->AddComponent<Camera>();
            c->fieldOfView = own->fieldOfView;
            c->nearClipPlane = own->nearClipPlane;
            c->farClipPlane = own->farClipPlane;
            c->clearFlags = own->clearFlags;
            c->backgroundColor = own->backgroundColor;
            c->depth = own->depth;
            c->cullingMask = own->cullingMask;
            g->tag = gameObject()->tag;
            GameObject::Destroy(own);
        }
    }
    pivot_ = p->gameObject();
    camera_ = p->gameObject()->GetComponentInChildren<Camera>(true);
    if (!camera_) camera_ = p->gameObject()->AddComponent<Camera>();
    // Current and target pose start out equal, so the pivot rests where it was placed until
    // PivotSwitch gives it a new target.
    pivotPos_ = pivotTargetPos_ = p->localPosition();
    pivotRot_ = pivotTargetRot_ = p->localRotation();
    camera_->fieldOfView = minimumFOV;
}

// Also resumes following after StopFollowing. Without `snap`, the old frame stays and LateUpdate
// swings it over to the new car.
void CarCamera::SetTarget(CarController* car, bool snap) {
    playerCar = car;
    following_ = true;
    if (snap) Snap();
}

// Sets just the frame and the smoothed up; the position follows from them in the next LateUpdate.
// Without a car nothing changes, and `snapped_` stays as it was.
void CarCamera::Snap() {
    CarController* car = playerCar.get();
    if (!car) return;
    Transform& t = car->transform();
    Vec3 up = followCarUp && car->IsGrounded() ? t.up() : Vec3::Up();
    smoothUp_ = up;
    frame_ = Quat::LookRotation(SafeNormal(Vec3::ProjectOnPlane(t.forward(), up), Vec3::Forward()), up);
    snapped_ = true;
}

void CarCamera::PivotSwitch(const Vec3& localOffset, const Quat& localRotation, float speed, bool realTime) {
    pivotTargetPos_ = localOffset;
    pivotTargetRot_ = localRotation.Normalized();
    pivotSpeed_ = speed;
    pivotRealTime_ = realTime;
    swinging_ = true;
    if (speed <= 0) {  // at once
        pivotPos_ = pivotTargetPos_;
        pivotRot_ = pivotTargetRot_;
        swinging_ = false;
        UpdatePivot();
    }
}

void CarCamera::SetFixedFov(float fov) {
    fixedFov_ = true;
    fixedFovValue_ = fov;
}

void CarCamera::ReleaseFixedFov() { fixedFov_ = false; }

void CarCamera::UpdatePivot() {
    if (!pivot_) return;
    if (swinging_) {
        float dt = pivotRealTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
        // Each frame closes a share of what is left: speed 1 at 60 frames per second takes 5% a
        // frame, leaving about 5% after a second. The clamp stops a long frame from overshooting.
        float k = std::clamp(pivotSpeed_ * dt * 3.0f, 0.0f, 1.0f);
        pivotPos_ = Vec3::LerpUnclamped(pivotPos_, pivotTargetPos_, k);
        pivotRot_ = Quat::Slerp(pivotRot_, pivotTargetRot_, k);
        // The easing by itself never quite arrives, so within 1 mm and 0.1 degrees the pose is set
        // exactly and the swing ends.
        if ((pivotPos_ - pivotTargetPos_).Length() < 1e-3f && Quat::Angle(pivotRot_, pivotTargetRot_) < 0.1f) {
            pivotPos_ = pivotTargetPos_;
            pivotRot_ = pivotTargetRot_;
            swinging_ = false;
        }
    }
    pivot_->transform().SetLocalPosition(pivotPos_);
    pivot_->transform().SetLocalRotation(pivotRot_);
}

void CarCamera::UpdateFov(float dt) {
    Camera* cam = camera_.get();
    if (!cam) return;
    float target = minimumFOV;
    if (fixedFov_) target = fixedFovValue_;
    else if (CarController* car = playerCar.get())
        target = mathf::Lerp(minimumFOV, maximumFOV, car->speed / 200.0f);
    // A fixed field of view is approached twice as fast as the speed-driven one, which at 100 km/h
    // aims for 65 with the default limits.
    float rate = fixedFov_ ? fovChangeSpeed * 2 : fovChangeSpeed;
    cam->fieldOfView = mathf::LerpUnclamped(cam->fieldOfView, target, Blend(rate, dt));
}

void CarCamera::LateUpdate() {
    float dt = Time::deltaTime();
    // Pivot and field of view are updated before the following check, so both keep moving while
    // the rig itself stands still.
    UpdatePivot();
    UpdateFov(dt);
    CarController* car = playerCar.get();
    if (!following_ || !car) return;
    if (!snapped_) Snap();
    Transform& ct = car->transform();
    Vec3 carPos = ct.position();
    Vec3 carFwd = ct.forward();

    // Up: the car's on loops and banks while it touches the road, the world's in the air.
    Vec3 upTarget = followCarUp && car->IsGrounded() ? ct.up() : Vec3::Up();
    smoothUp_ = SafeNormal(Vec3::LerpUnclamped(smoothUp_, upTarget, Blend(TPSUpDamping, dt)), Vec3::Up());
    // With the nose pointing along the up direction there is no heading to read, so the frame's
    // previous one is kept.
    Vec3 heading = SafeNormal(Vec3::ProjectOnPlane(carFwd, smoothUp_), frame_ * Vec3::Forward());
    Quat desired = Quat::LookRotation(heading, smoothUp_);
    // Keeps the frame's own heading and lets just the up direction change.
    if (isFixYRotation) desired = Quat::LookRotation(SafeNormal(Vec3::ProjectOnPlane(frame_ * Vec3::Forward(), smoothUp_), heading), smoothUp_);
    frame_ = Quat::Slerp(frame_, desired, Blend(TPSRotationDamping, dt));
    if (isFixXRotation) {
        // Level the frame: no pitch from the car.
        Vec3 f = SafeNormal(Vec3::ProjectOnPlane(frame_ * Vec3::Forward(), Vec3::Up()), Vec3::Forward());
        frame_ = Quat::LookRotation(f, Vec3::Up());
    }

    // The player's camera controls: the camera action steps through the chase views, the pad's
    // right stick looks around.
    if (playerViews && car->canControl && !car->externalController) {
        if (InputActions::Pressed(Action::Camera)) view = (view + 1) % kViews;
        float rx = Input::GetGamepadAxis(GamepadAxis::RightX), ry = Input::GetGamepadAxis(GamepadAxis::RightY);
        if (std::fabs(rx) > 0.25f) orbitX = mathf::WrapAngle360(orbitX + rx * 150.0f * Time::unscaledDeltaTime());
        if (std::fabs(ry) > 0.25f) orbitY = std::clamp(orbitY + ry * 90.0f * Time::unscaledDeltaTime(), -30.0f, 60.0f);
    }
    // `view` is a public field and indexes the tables below, so a value set from outside is
    // brought into range first.
    view = std::clamp(view, 0, kViews - 1);
    static constexpr float kViewDistance[kViews] = {1.0f, 1.45f, 0.62f};
    static constexpr float kViewHeight[kViews] = {1.0f, 1.35f, 0.7f};

    // Orbit eases back once left alone.
    if (orbitX != lastOrbitX_ || orbitY != lastOrbitY_) orbitIdle_ = 0;
    else orbitIdle_ += dt;
    if (orbitReset && orbitIdle_ > orbitResetDelay) {
        orbitX = mathf::MoveTowardsAngle(orbitX, 0, orbitResetSpeed * dt);
        orbitY = mathf::MoveTowards(orbitY, 0, orbitResetSpeed * dt);
        if (std::fabs(mathf::DeltaAngle(orbitX, 0)) < 1e-3f) orbitX = 0;
    }
    // Stored after the easing, so the easing's own change is not taken for new input that would
    // restart the delay.
    lastOrbitX_ = orbitX;
    lastOrbitY_ = orbitY;
    Quat viewRot = frame_ * Quat::AngleAxis(orbitX, Vec3::Up()) * Quat::AngleAxis(std::clamp(orbitY, -80.0f, 80.0f), Vec3::Right());

    // The far view at 125 km/h with default settings: 6.5 * 1.45 * (1 + 0.25 * 0.5), about 10.6 m.
    float dist = TPSDistance * kViewDistance[view] * (1.0f + TPSSpeedDistance * std::clamp(car->speed / 250.0f, 0.0f, 1.0f));
    Vec3 up = frame_ * Vec3::Up();
    Vec3 look = carPos + up * TPSLookHeight;
    Vec3 pos = carPos + viewRot * Vec3{0, TPSHeight * kViewHeight[view], -dist};
    if (occlusionCheck) {
        Vec3 d = pos - look;
        float len = d.Length();
        if (len > 0.1f) {
            GameObject* root = ct.root()->gameObject();
            // Cast from the look point outward, and the loop stops at the first hit that counts,
            // so it relies on hits coming nearest first.
            for (auto& hit : Physics::RaycastAll(look, d / len, len, LayerMask::kDefaultRaycastLayers,
                                                 QueryTriggerInteraction::Ignore)) {
                if (hit.collider->rootObject() == root) continue;
                if (hit.rigidbody) continue;  // other cars pass through the view
                // Stops 0.3 m short of the obstacle but no closer than 1 m to the look point: a
                // hit at 4 m puts the camera at 3.7 m.
                pos = look + d / len * std::max(1.0f, hit.distance - 0.3f);
                break;
            }
        }
    }
    transform().SetPositionAndRotation(pos, Quat::LookRotation(SafeNormal(look - pos, heading), up));
}

}  // namespace orin
