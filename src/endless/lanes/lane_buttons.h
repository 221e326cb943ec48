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

// Keys of the run's screens: Escape or the pause action (P, the pad's Start) pauses and
// resumes, pad B resumes; losing the window's focus pauses. Menus take the arrows and Enter only
// while a panel is open (during the run the arrows change lanes).
class EndlessKeys : public Component {
public:
    void Update() override;
    void OnApplicationFocus(bool focused) override;
};

}  // namespace orin
