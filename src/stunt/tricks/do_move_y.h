#pragma once
// DoMove along the vertical: gates that sink away, blocks that rise out of the road.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class DoMoveY : public Component {
public:
    float yValue = 0;
    float duration = 1;  // s, game time
    bool isFrom = false;
    Vec3 initialPosition;

    void DoRestart();

    void Awake() override;
};

}  // namespace orin
