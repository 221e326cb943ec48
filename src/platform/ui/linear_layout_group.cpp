/*
 * Places children in a row or column by rewriting their anchors, sizeDelta and anchoredPosition.
 * FitSize may first change the group's own sizeDelta; ArrangeChildren then works from the
 * rectangle that results. Without forceExpand, lengths come from the children's sizeDelta and are
 * written back unchanged, so running the layout again gives the same result.
 */
#include "platform/ui/linear_layout_group.h"

#include <algorithm>
#include <vector>

#include "platform/engine/game_object.h"

namespace orin {

namespace {
std::vector<RectTransform*> ActiveChildren(const Transform& t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t.children()) {
        // Children already marked for destruction are left out, so they take up no length or
        // spacing.
        GameObject* g = c->gameObject();
        if (g->activeSelf() && !g->DestroyRequested()) out.push_back(EnsureRectTransform(g));
    }
    return out;
}
}  // namespace

void LinearLayoutGroup::Awake() { EnsureRectTransform(gameObject()); }

float LinearLayoutGroup::PreferredLength() const {
    auto kids = ActiveChildren(transform());
    float len = horizontal_ ? padding.left + padding.right : padding.top + padding.bottom;
    for (size_t i = 0; i < kids.size(); ++i) len += horizontal_ ? kids[i]->sizeDelta.x : kids[i]->sizeDelta.y;
    if (kids.size() > 1) len += spacing * static_cast<float>(kids.size() - 1);
    return len;
}

void LinearLayoutGroup::FitSize(const Rect2& parentRect) {
    // With forceExpand the children's lengths derive from the group's, so there is no content
    // length to fit.
    if (!fitContent || forceExpand) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float len = PreferredLength();
    // Size is anchor span plus sizeDelta, so the span is taken off: content of 300 in a 400-wide
    // parent with anchors 0..1 gives -100.
    if (horizontal_) rt->sizeDelta.x = len - parentRect.width * (rt->anchorMax.x - rt->anchorMin.x);
    else rt->sizeDelta.y = len - parentRect.height * (rt->anchorMax.y - rt->anchorMin.y);
}

void LinearLayoutGroup::ArrangeChildren(const Rect2& own) {
    auto kids = ActiveChildren(transform());
    if (kids.empty()) return;
    float availMain = horizontal_ ? own.width - padding.left - padding.right : own.height - padding.top - padding.bottom;
    float availCross = horizontal_ ? own.height - padding.top - padding.bottom : own.width - padding.left - padding.right;
    float gaps = spacing * static_cast<float>(kids.size() - 1);
    float share = (availMain - gaps) / static_cast<float>(kids.size());
    float total = gaps;
    for (auto* k : kids) total += forceExpand ? share : (horizontal_ ? k->sizeDelta.x : k->sizeDelta.y);
    // Relies on TextAnchor running row by row, three to a row: value 5 gives column 2, row 1, so
    // factors 1.0 and 0.5.
    int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    float mainAlign = horizontal_ ? col * 0.5f : row * 0.5f;
    float crossAlign = horizontal_ ? row * 0.5f : col * 0.5f;
    // When the children overflow, the clamp keeps them at the start edge whatever the alignment.
    float pos = std::max(0.0f, availMain - total) * mainAlign;  // from the start edge
    for (auto* k : kids) {
        float len = forceExpand ? share : (horizontal_ ? k->sizeDelta.x : k->sizeDelta.y);
        float cross = controlCrossSize ? availCross : (horizontal_ ? k->sizeDelta.y : k->sizeDelta.x);
        float crossPos = (availCross - cross) * crossAlign;
        // Every child is placed from the group's upper-left corner.
        k->anchorMin = k->anchorMax = {0, 1};
        float x, y, w, h;
        if (horizontal_) {
            x = padding.left + pos;
            y = padding.top + crossPos;
            w = len;
            h = cross;
        } else {
            x = padding.left + crossPos;
            y = padding.top + pos;
            w = cross;
            h = len;
        }
        k->sizeDelta = {w, h};
        // y counts down from the top while anchoredPosition counts up, hence the minus: y 10, h
        // 40, pivot 0.5 gives -30.
        k->anchoredPosition = {x + k->pivot.x * w, -(y + (1.0f - k->pivot.y) * h)};
        pos += len + spacing;
    }
}

}  // namespace orin
