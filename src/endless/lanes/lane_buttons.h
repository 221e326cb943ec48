#pragma once
// The on-screen lane arrows: while a finger (or the mouse) holds one, its virtual button
// ("LEFT" or "RIGHT") is down for the lane reader.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class HoldButton;

class LaneButtons : public Component {
public:
    Ref<HoldButton> leftButton, rightButton;
    void Update() override;
    void OnDisable() override;
};

// Keys of the run's screens: Escape or P pauses and resumes; menus take the arrows and Enter
// only while a panel is open (during the run the arrows change lanes).
class EndlessKeys : public Component {
public:
    void Update() override;
};

}  // namespace orin
