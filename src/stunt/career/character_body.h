#pragma once
// Moves a character model's limbs: legs and arms swing with the walking stride, an idle sway
// otherwise. The limbs are the model's pivots "LegL", "LegR", "ArmL", "ArmR".
#include "platform/engine/component.h"

namespace orin {

class CharacterMotor;

class CharacterBody : public Component {
public:
    Ref<CharacterMotor> motor;  // none: the line-up pose (a slow idle sway)
    float legSwing = 32;        // degrees at full walking speed
    float armSwing = 26;

    void Start() override;
    void LateUpdate() override;

private:
    Ref<GameObject> legL_, legR_, armL_, armR_;
    float idle_ = 0;
};

}  // namespace orin
