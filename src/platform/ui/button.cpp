/*
 * Funnels pointer clicks and submit events into Press, which plays the optional scale kick and
 * then notifies the listeners.
 */
#include "platform/ui/button.h"

#include "platform/engine/game_object.h"
#include "platform/tween/tweens.h"

namespace orin {

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    if (punchScale > 0) {
        // Completing the object's tweens first returns an unfinished punch to its resting scale,
        // which the new one takes as its start.
        Tweens::Kill(gameObject(), true);
        Tweens::PunchScale(transform(), Vec3{punchScale, punchScale, 0}, 0.35f, 6, 0.6f)->SetRealTime(true);
    }
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit() { Press(); }

}  // namespace orin
