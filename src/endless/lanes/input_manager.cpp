/*
 * Turns keys, pad, on-screen arrows, swipes and the autopilot's flags into two lane requests, left
 * and right, worked out anew each frame. Held inputs are merged per side, then give one request
 * when pressed and further ones on a timer while held. A swipe skips that timer and adds a single
 * request.
 */
#include "endless/lanes/input_manager.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/input_actions.h"

namespace orin {

namespace {
Ref<InputManager>& InstanceRef() {
    static Ref<InputManager> r;
    return r;
}
const bool kReset = [] {
    Engine::AddResetHook([] { InstanceRef().reset(); });
    return true;
}();
}  // namespace

InputManager* InputManager::Instance() { return InstanceRef().get(); }

void InputManager::Awake() {
    (void)kReset;
    if (!InstanceRef()) InstanceRef() = this;
    // Virtual buttons live outside this object, so an arrow still held from before would otherwise
    // count as pressed.
    Input::SetVirtualButton("LEFT", false);
    Input::SetVirtualButton("RIGHT", false);
    left = right = false;
}

void InputManager::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef().reset();
}

// The keys and the pad come through the "lane left" / "lane right" actions, so the player's
// remapping holds; the on-screen arrows press the "LEFT" / "RIGHT" virtual buttons.
bool InputManager::HeldLeft() const {
    bool keys = keyboardControls && InputActions::Held(Action::LaneLeft);
    return keys || Input::GetButton("LEFT") || autoLeft;
}

bool InputManager::HeldRight() const {
    bool keys = keyboardControls && InputActions::Held(Action::LaneRight);
    return keys || Input::GetButton("RIGHT") || autoRight;
}

void InputManager::ReadSwipe(bool& swipeLeft, bool& swipeRight) {
    for (const Touch& t : Input::touches()) {
        // One finger is followed at a time; others are ignored until it lifts.
        if (t.phase == TouchPhase::Began && swipeFinger_ < 0) {
            swipeFinger_ = t.fingerId;
            swipeStart_ = t.position;
            swipeUsed_ = false;
        }
        if (t.fingerId != swipeFinger_) continue;
        float dx = t.position.x - swipeStart_.x, dy = t.position.y - swipeStart_.y;
        // The movement must be more sideways than vertical: 80 across and 30 down can count, 80
        // across and 90 down cannot.
        if (!swipeUsed_ && std::fabs(dx) >= swipeDistance && std::fabs(dx) > std::fabs(dy)) {
            // One lane per swipe, as soon as the finger has travelled far enough.
            (dx < 0 ? swipeLeft : swipeRight) = true;
            swipeUsed_ = true;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) swipeFinger_ = -1;
    }
    // Frees the finger slot even if its end was never reported, or no later swipe could start.
    if (Input::touchCount() == 0) swipeFinger_ = -1;
}

void InputManager::Update() {
    bool swipeLeft = false, swipeRight = false;
    ReadSwipe(swipeLeft, swipeRight);
    bool hl = HeldLeft(), hr = HeldRight();
    float dt = Time::deltaTime();
    // Compares this frame with the last, so it must run once per side per frame; a second call
    // would see the press as already held.
    auto direction = [&](bool held, bool& before) {
        bool request = false;
        if (held && !before) {
            request = true;  // the frame it is pressed
        } else if (held) {
            // While held, the delay runs down and each expiry gives one more request, so holding
            // the key keeps changing lanes.
            inputCheckDelay -= dt;
            if (inputCheckDelay <= 0) {
                request = true;
                inputCheckDelay = nextInputCheckDelay;
            }
        }
        before = held;
        return request;
    };
    left = direction(hl, heldLeftBefore_) || swipeLeft;
    right = direction(hr, heldRightBefore_) || swipeRight;
    if (!hl && !hr) {
        if (!swipeRight) right = false;
        // Letting go of both sides restores the full delay, so the next press does not repeat
        // early.
        inputCheckDelay = nextInputCheckDelay;
    }
}

}  // namespace orin
