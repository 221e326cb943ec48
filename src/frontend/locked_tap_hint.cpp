/*
 * Answers a tap with a click sound and a timed message, but only when the button exists, is not
 * interactable and a message is set.
 */
#include "frontend/locked_tap_hint.h"

#include "frontend/screen_utils.h"
#include "frontend/ui_sound.h"
#include "platform/ui/button.h"

namespace orin {

void LockedTapHint::OnPointerClick(PointerEventData&) {
    Button* b = button.get();
    if (!b || b->IsInteractable() || message.empty()) return;
    UiSound::Click();
    frontend::ShowMessage(messageText.get(), message, frontend::kMessageYellow, seconds);
}

}  // namespace orin
