#pragma once
// The endless run's lane requests: "one lane left" or "one lane right" this frame. Read from the
// "lane left" / "lane right" input actions (arrow keys and A / D, the pad's left stick, or what
// the player bound them to), the on-screen "LEFT" and "RIGHT" buttons, and horizontal swipes. A held direction asks once, then again every
// nextInputCheckDelay seconds; a swipe asks once.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace orin {

class InputManager : public Component {
public:
    static InputManager* Instance();

    bool keyboardControls = true;
    bool left = false, right = false;
    float nextInputCheckDelay = 0.2f;
    float inputCheckDelay = 0.2f;
    float swipeDistance = 60;  // pixels a finger travels sideways to change lane
    // Set by the autopilot: requests it makes in place of the player.
    bool autoLeft = false, autoRight = false;

    bool Left() const { return left; }
    bool Right() const { return right; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool HeldLeft() const;
    bool HeldRight() const;
    void ReadSwipe(bool& swipeLeft, bool& swipeRight);
    bool heldLeftBefore_ = false, heldRightBefore_ = false;
    int swipeFinger_ = -1;
    Vec2 swipeStart_;
    bool swipeUsed_ = false;
};

}  // namespace orin
