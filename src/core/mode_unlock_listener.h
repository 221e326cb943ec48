#pragma once
// A screen that shows mode locks and must redraw them when the unlock utilities open every
// mode. The mode-selection panel derives from this; Helper finds an open one in the scene.
#include "platform/engine/component.h"

namespace orin {

class ModeUnlockListener : public Component {
public:
    virtual void UpdateUIOnModesUnlocking() = 0;
};

}  // namespace orin
