#pragma once
// A sliding hazard or platform: each DoRestart (from a scene event) slides the object along one
// world axis. With isFrom the object starts `value` metres off its place and slides back home;
// otherwise it starts at home and slides to the absolute coordinate `value`.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "stunt/tricks/trick_types.h"

namespace orin {

class DoMove : public Component {
public:
    Axis axis = Axis::X;
    float value = 0;
    float duration = 1;  // s, game time
    bool isFrom = false;
    Vec3 initialPosition;

    void DoRestart();

    void Awake() override;
};

}  // namespace orin
