#pragma once
// The on-screen driving controls: steer with left / right arrow buttons or a steering wheel,
// accelerator and brake pedals, a handbrake and a nitro button. They feed the input layer
// only: "Horizontal" and "Vertical" axes and the "Handbrake" and "NOS" buttons, so the car
// reads touch, keyboard and pad alike. Left-handed mirrors the layout. The choice of controls
// and the hand come from the "Controls" and "LEFT_HANDED" preferences when the controls start.
//
// They show only for touch: while the player drives by keyboard or pad they are hidden (and
// take no taps), and the first touch brings them back and presses what it lands on. The
// "TouchControls" preference (1) keeps them shown whatever drives the car. The wheel turns with
// the steering the car gets from any source.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class CanvasGroup;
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
    Ref<CanvasGroup> group;       // shows and hides the whole set
    // The steering the wheel shows while no finger holds it (the car's own steering); unset:
    // the keys and pad steering actions.
    std::function<float()> steerShown;

    // The "TouchControls" preference: 1 always shown, 0 (or unset) shown for touch only.
    static bool AlwaysShown();
    static void SetAlwaysShown(bool on);
    bool shown() const { return shown_; }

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
    // Shows or hides the controls for the input in use, before the frame's taps are handled.
    void Update() override;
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
    bool shown_ = true;
    void Show(bool on);
};

}  // namespace orin
