#pragma once
// The last beat of the intro cut scene: when its object first becomes active it marks the cut
// scene as seen, puts the time scale back to 1 and goes on to the splash screen.
#include "platform/engine/component.h"

namespace orin {

class CutSceneCompletion : public Component {
public:
    void Awake() override;
};

}  // namespace orin
