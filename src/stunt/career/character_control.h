#pragma once
// The on-foot controls on screen: a walking pad of four arrows feeding the "Horizontal" and
// "Vertical" axes while a character walks to a car (keys and pads work alongside).
#include "platform/engine/component.h"

namespace orin {

class HoldButton;

class CharacterControl : public Component {
public:
    Ref<HoldButton> upButton, downButton, leftButton, rightButton;

    // "CharacterControl" with "WalkPad"/"Up", "Down", "Left", "Right" at the bottom left.
    static CharacterControl* Create(GameObject* canvas);

    void Update() override;
    void OnDisable() override;

private:
    float lastX_ = 0, lastY_ = 0;
};

}  // namespace orin
