#pragma once
// Fades and locks a whole panel: alpha multiplies every graphic below, interactable false
// makes every control below non-interactable, blocksRaycasts false lets the pointer through.
#include "platform/engine/component.h"

namespace orin {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace orin
