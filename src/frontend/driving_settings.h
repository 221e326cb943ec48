#pragma once
// Where the settings window's control choices reach the driving side: the vehicle kit's
// on-screen steering mode and the on-screen driving controls of a scene. The stored
// "Controls" and "LEFT_HANDED" preferences are what every level reads when it starts; these
// calls make a change show at once where controls already exist.
namespace orin {

class GameObject;

class DrivingSettings {
public:
    // True: steering wheel; false: arrow buttons.
    static void SetSteeringWheel(bool wheel);
    static bool steeringWheel();
    // The on-screen controls under `controls` mirror themselves to the stored hand.
    static void ReapplyOrientation(GameObject* controls);
};

}  // namespace orin
