#pragma once
// The endless run's chase camera: above and behind the car, never moving sideways (the lanes
// slide under it), looking down the road; the view widens while a booster runs. It shakes once
// on a hit and at the end of a stunt, and keeps a light shake going while the booster runs.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class Camera;
class CameraShake;
class GameObject;

class PlayerFollowCamera : public Component {
public:
    static PlayerFollowCamera* instance();

    Ref<GameObject> target;
    float height = 3.6f, distance = 8.5f;
    float yawAngle = 12;
    float minFov = 60, maxFov = 74;
    float currentFov = 60;
    float defaultPosX = 0;
    Ref<Camera> _camera;
    Ref<CameraShake> _shaker;  // on the child camera
    bool shakeInProcess = false;

    void ShakeOneTime();
    void StartCameraShakeSustained();
    // Fades the booster's sustained shake out over `fadeOut` seconds.
    void StopCameraShakeSustained(float fadeOut = 0.5f);
    int oneTimeShakes() const { return oneTimeShakes_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int oneTimeShakes_ = 0;
    float sustainedFor_ = 0;  // s until the sustained shake's next knock
};

}  // namespace orin
