#pragma once
// The driving camera: a rig that follows a car from behind, turning with it smoothly (and with its
// up direction on loops while the wheels touch), with orbit angles, a pivot that can swing to
// another local offset and rotation, and a field of view that widens with speed unless fixed.
// The Camera itself sits on the rig's child "Pivot" (created if missing).
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class CarController;
class Transform;

class CarCamera : public Component {
public:
    Ref<CarController> playerCar;  // the followed car
    // Third-person placement behind the car.
    float TPSDistance = 6.5f;
    float TPSHeight = 2.1f;
    float TPSLookHeight = 1.0f;        // point above the car's origin the camera looks at
    float TPSRotationDamping = 4.0f;   // how fast the camera swings behind the car (1/s)
    float TPSUpDamping = 3.0f;         // how fast it follows the car's up direction (loops)
    float TPSSpeedDistance = 0.25f;    // extra distance share at top speed
    bool followCarUp = true;
    bool occlusionCheck = true;        // pull in when scenery is between the camera and the car
    // Field of view.
    float minimumFOV = 58;
    float maximumFOV = 72;             // at 200 km/h and above
    float fovChangeSpeed = 3;
    // Orbit angles (degrees): X turns the view around the car, Y raises it.
    float orbitX = 0;
    float orbitY = 0;
    bool orbitReset = true;            // orbit eases back to zero after a while
    float orbitResetDelay = 2.0f;
    float orbitResetSpeed = 90.0f;     // degrees per second
    // While set, the camera keeps its pitch (X) / heading (Y) instead of following the car's.
    // The chase view the player picked with the camera action: 0 behind, 1 far behind, 2 close.
    int view = 0;
    static constexpr int kViews = 3;
    bool playerViews = true;  // the camera action and the right stick move it (a mode with its own camera switch turns this off)
    bool isFixXRotation = false;
    bool isFixYRotation = false;
    // The car's nitro component, when the game gives it one (kept for the game's use).
    Ref<Component> nitroComponent;

    void SetTarget(CarController* car, bool snap = true);
    CarController* target() const { return playerCar.get(); }
    void StopFollowing() { following_ = false; }
    void ResumeFollowing() { following_ = true; }
    bool following() const { return following_; }
    // Swings the pivot to a local offset and rotation; speed 1 takes about a second.
    void PivotSwitch(const Vec3& localOffset, const Quat& localRotation, float speed, bool realTime = false);
    bool pivotSwinging() const { return swinging_; }
    void SetFixedFov(float fov);
    void ReleaseFixedFov();
    bool fixedFov() const { return fixedFov_; }
    // Puts the camera behind its car at once (after a teleport).
    void Snap();

    Camera* camera() const { return camera_.get(); }
    Transform* pivot() const;

    CarCamera();
    ~CarCamera() override;
    // Every driving camera in the scene, switched on or off (whose car is the player's).
    static const std::vector<CarCamera*>& all();

    void Awake() override;
    void LateUpdate() override;

private:
    void UpdatePivot();
    void UpdateFov(float dt);

    Ref<Camera> camera_;
    Ref<GameObject> pivot_;
    bool following_ = true;
    bool snapped_ = false;
    Vec3 smoothUp_{0, 1, 0};
    Quat frame_;  // smoothed heading frame
    float lastOrbitX_ = 0, lastOrbitY_ = 0, orbitIdle_ = 0;
    // Pivot swing.
    Vec3 pivotPos_, pivotTargetPos_;
    Quat pivotRot_, pivotTargetRot_;
    float pivotSpeed_ = 1;
    bool pivotRealTime_ = false;
    bool swinging_ = false;
    bool fixedFov_ = false;
    float fixedFovValue_ = 60;
};

}  // namespace orin
