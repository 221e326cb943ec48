/*
 * Drives the controls page as a small two-state machine: idle, where Update only listens for the
 * back press, and capturing, where it waits for one key or pad control for a chosen cell.
 * BeginCapture stores the action, slot and start frame; Update polls input, sends the choice to
 * the InputActions bindings and, for a new binding, passes the outcome to Finish, which leaves
 * capture and shows a message. Refresh redraws the cells from those bindings, so it runs after
 * each change.
 */
#include "frontend/controls_page.h"

#include "frontend/screen_utils.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/driving_controls.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace orin {

namespace {
constexpr float kCaptureSeconds = 8.0f;  // an unanswered prompt gives up
}

// Slot 2 is the pad; slot 1 is the second key and other values fall back to the first.
std::string ControlsPage::CellText(Action a, int slot) {
    const ActionBinding& b = InputActions::Binding(a);
    if (slot == 2) return InputActions::PadName(b.pad);
    Key k = b.keys[static_cast<size_t>(slot == 1 ? 1 : 0)];
    return k == Key::None ? "-" : InputActions::KeyName(k);
}

void ControlsPage::Refresh() {
    for (Row& r : rows)
        for (int slot = 0; slot < 3; ++slot)
            if (Text* t = r.labels[static_cast<size_t>(slot)].get()) {
                bool waiting = capturing_ && captureAction_ == r.action && captureSlot_ == slot;
                t->text = waiting ? "..." : CellText(r.action, slot);
            }
    // Set without notifying, so showing the stored state does not count as the player flipping the
    // toggle.
    if (Toggle* t = touchControlsToggle.get()) t->SetIsOnWithoutNotify(DrivingControls::AlwaysShown());
}

void ControlsPage::Message(const std::string& text, bool error) {
    frontend::ShowMessage(messageText.get(), text, error ? frontend::kMessageRed : frontend::kMessageYellow, 2.0f);
}

void ControlsPage::BeginCapture(Action a, int slot) {
    // Action::Count is the marker for no action, so it cannot be bound.
    if (slot < 0 || slot > 2 || a == Action::Count) return;
    capturing_ = true;
    captureAction_ = a;
    captureSlot_ = slot;
    captureFrame_ = Time::frameCount();
    captureTime_ = 0;
    EventSystem::HoldKeysForCapture();
    if (Text* p = promptText.get()) {
        p->text = slot == 2 ? std::string("Press a pad button or stick for ") + InputActions::Title(a) + "   (Esc cancels)"
                            : std::string("Press a key for ") + InputActions::Title(a) +
                                  "   (Esc cancels, Backspace clears)";
        p->gameObject()->SetActive(true);
    }
    Refresh();
}

void ControlsPage::CancelCapture() {
    if (!capturing_) return;
    capturing_ = false;
    if (Text* p = promptText.get()) p->gameObject()->SetActive(false);
    Refresh();
}

void ControlsPage::Finish(BindResult r, Action a, Action other, const std::string& what) {
    // Capture ends first, so the cell shows its binding again in place of the dots, whatever the
    // result.
    CancelCapture();
    switch (r) {
        case BindResult::Bound: Message(std::string(InputActions::Title(a)) + ": " + what, false); break;
        case BindResult::Unchanged: break;
        case BindResult::Conflict:
            Message(what + " is already used for " + InputActions::Title(other), true);
            break;
        case BindResult::Reserved: Message(what + " is kept for the menus", true); break;
    }
}

void ControlsPage::ResetToDefaults() {
    CancelCapture();
    InputActions::ResetToDefaults();
    Refresh();
    Message("Controls reset to defaults", false);
}

void ControlsPage::Close() {
    CancelCapture();
    gameObject()->SetActive(false);
}

void ControlsPage::OnEnable() {
    capturing_ = false;
    if (Text* p = promptText.get()) p->gameObject()->SetActive(false);
    Refresh();
}

// Only the flag is dropped here; OnEnable hides the prompt and redraws the cells at the next
// opening.
void ControlsPage::OnDisable() { capturing_ = false; }

void ControlsPage::Update() {
    if (!capturing_) {
        // Escape / Backspace / pad B close the page (and nothing behind it).
        if (frontend::BackPressed()) {
            frontend::TakeBack();
            Close();
        }
        return;
    }
    // Held again on each waiting frame, not just once when the prompt opens.
    EventSystem::HoldKeysForCapture();
    if (Time::frameCount() == captureFrame_) return;  // the press that opened the prompt
    // Unscaled time keeps the eight-second limit running even when game time is stopped.
    captureTime_ += Time::unscaledDeltaTime();
    // Escape is tested before the binding code, so it cancels in each slot and does not reach
    // BindKey.
    if (captureTime_ > kCaptureSeconds || Input::GetKeyDown(Key::Escape)) {
        CancelCapture();
        return;
    }
    Action a = captureAction_;
    Action other = Action::Count;
    if (captureSlot_ == 2) {
        PadControl p = InputActions::PadPressedThisFrame();
        if (p == PadControl::None) return;
        BindResult r = InputActions::BindPad(a, p, &other);
        Finish(r, a, other, InputActions::PadName(p));
        return;
    }
    // Must come before KeyPressedThisFrame, or these keys would be offered to BindKey as a new
    // key. They clear key slots only, since the pad branch has already returned.
    if (Input::GetKeyDown(Key::Backspace) || Input::GetKeyDown(Key::Delete)) {
        BindResult r = InputActions::BindKey(a, captureSlot_, Key::None, &other);
        CancelCapture();
        if (r == BindResult::Bound) Message(std::string(InputActions::Title(a)) + ": key cleared", false);
        return;
    }
    Key k = InputActions::KeyPressedThisFrame();
    if (k == Key::None) return;
    BindResult r = InputActions::BindKey(a, captureSlot_, k, &other);
    Finish(r, a, other, InputActions::KeyName(k));
}

}  // namespace orin
