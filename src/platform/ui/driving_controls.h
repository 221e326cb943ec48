#pragma once
// The on-screen driving controls: steer with left / right arrow buttons or a steering wheel,
// accelerator and brake pedals, a handbrake and a nitro button. They feed the input layer
// only: "Horizontal" and "Vertical" axes and the "Handbrake" and "NOS" buttons, so the car
// reads touch, keyboard and pad alike. Left-handed mirrors the layout. The choice of controls
// and the hand come from the "Controls" and "LEFT_HANDED" preferences when the controls start.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class HoldButton;
class SteeringWheelControl;

class DrivingControls : public Component {
public:
    enum class Mode { Arrows = 0, SteeringWheel = 1 };  // the values of the "Controls" preference

    Ref<HoldButton> leftButton, rightButton, accelPedal, brakePedal, handbrakeButton, nosButton;
    Ref<SteeringWheelControl> wheel;
    Ref<GameObject> arrowsGroup;  // shown in Arrows mode
    Ref<GameObject> wheelGroup;   // shown in SteeringWheel mode
    // How fast arrow steering moves towards full lock (per second); 0 = at once.
    float steerRate = 6.0f;
    bool readPreferences = true;  // take Controls and LEFT_HANDED when starting

    Mode mode() const { return mode_; }
    void SetMode(Mode m);
    bool leftHanded() const { return leftHanded_; }
    void SetLeftHanded(bool left);
    // Re-reads "LEFT_HANDED" and mirrors the layout to match (the settings screen calls it).
    void ApplyOrientation();
    // Re-reads "Controls" and "LEFT_HANDED".
    void ApplyStoredSettings();

    float steer() const { return steer_; }
    float throttle() const { return throttle_; }

    // Builds the controls under a canvas (or any UI parent): "DrivingControls" with children
    // "Arrows"/"LeftButton", "RightButton", "Wheel"/"SteeringWheel", "Pedals"/"AccelPedal",
    // "BrakePedal", "HandbrakeButton", "NOSButton".
    static DrivingControls* Create(GameObject* parent);

    void Start() override;
    // After the input dispatch of the frame, so a press reaches the car one frame sooner.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Mirror();
    void Release();
    Mode mode_ = Mode::Arrows;
    bool leftHanded_ = false;
    bool mirrored_ = false;  // the layout as it stands now
    float steer_ = 0, throttle_ = 0;
};

}  // namespace orin
