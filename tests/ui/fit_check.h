#pragma once
// Checks that what a screen shows stays inside its boxes: every visible label's laid-out text
// fits its rectangle, and a control lies inside the card it belongs to.
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace orin::testing {

inline std::string PathOf(GameObject* g) {
    std::string p = g ? g->name : "";
    for (GameObject* a = g ? g->parentObject() : nullptr; a; a = a->parentObject()) p = a->name + "/" + p;
    return p;
}

// The visible labels under `root` whose text needs more room than their rectangle gives.
inline std::vector<std::string> OverflowingLabels(GameObject* root) {
    std::vector<std::string> out;
    if (!root) return out;
    for (Text* t : root->GetComponentsInChildren<Text>(false)) {
        if (!t->gameObject()->activeInHierarchy() || !t->enabled() || t->PlainText().empty()) continue;
        const TextLayoutResult& layout = t->Layout();
        Rect2 box = t->rectTransform()->rect();
        if (layout.size.x > box.width + 1.0f || layout.size.y > box.height + 1.0f)
            out.push_back(PathOf(t->gameObject()) + " \"" + t->PlainText() + "\" needs " + std::to_string(layout.size.x) +
                          " x " + std::to_string(layout.size.y) + " in " + std::to_string(box.width) + " x " +
                          std::to_string(box.height));
    }
    return out;
}

// `inner` lies within `outer` on the screen (a pixel of slack for rounding).
inline bool LiesInside(GameObject* inner, GameObject* outer) {
    if (!inner || !outer) return false;
    UiRect a = inner->GetComponent<RectTransform>()->ScreenRect();
    UiRect b = outer->GetComponent<RectTransform>()->ScreenRect();
    return a.x >= b.x - 1 && a.y >= b.y - 1 && a.x + a.w <= b.x + b.w + 1 && a.y + a.h <= b.y + b.h + 1;
}

}  // namespace orin::testing
