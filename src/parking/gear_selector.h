#pragma once
// The three-position gear selector of the parking car: a slider from drive (0) through neutral
// to reverse (1). Moving it into drive or reverse puts the gear in and gives the player the car;
// neutral takes the car away until a gear is chosen again. Keys: F drive, N neutral, R reverse
// (and the gamepad's shoulders step through the positions). On release the handle settles on
// the position it is in.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class Slider;

class GearSelector : public Component {
public:
    Ref<Slider> gearSlider;
    // 0 drive, 1 neutral, 2 reverse. Starts where the slider starts: neutral, so the first move
    // into drive or reverse is a change.
    int gearDirection = 1;
    Ref<GameObject> handPointer;  // hint shown until a gear is first chosen

    // Slider value of each position.
    static float ValueOf(int position) { return position == 0 ? 0.0f : position == 1 ? 0.5f : 1.0f; }
    // Moves the selector (as the player would) to a position.
    void Select(int position);
    void ChangeGear();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Wire();
    bool wired_ = false;
    bool wasDragging_ = false;
};

}  // namespace orin
