#pragma once
// On the walking character: turns the "Horizontal" / "Vertical" input (keys, pad, the on-foot
// pad) into walking, against the on-foot camera's view.
#include "platform/engine/component.h"

namespace orin {

class CharacterMotor;
class CharacterCamera;

class OnFootDriver : public Component {
public:
    Ref<CharacterMotor> motor;
    Ref<CharacterCamera> view;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace orin
