/*
 * Works out two flags in LateUpdate from the scroll view's hidden height and vertical position,
 * and switches a marker where its active state differs from its flag.
 */
#include "platform/ui/scroll_hint.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace orin {

void ScrollHint::LateUpdate() {
    ScrollRect* s = scroll.get();
    if (!s || !s->content) return;
    RectTransform* view = s->viewport ? s->viewport.get() : s->GetComponent<RectTransform>();
    bool below = false, above = false;
    if (view && s->vertical) {
        // More than a few units hidden counts; the elastic ends do not.
        float hidden = s->content->rect().height - view->rect().height;
        if (hidden > 4.0f) {
            float v = s->verticalNormalizedPosition();
            // Position 0 is the bottom: with 200 units hidden, this marker goes off within 4 units
            // of the end.
            below = v > 0.02f;
            above = v < 0.98f;
        }
    }
    if (moreBelow && moreBelow->activeSelf() != below) moreBelow->SetActive(below);
    if (moreAbove && moreAbove->activeSelf() != above) moreAbove->SetActive(above);
}

}  // namespace orin
