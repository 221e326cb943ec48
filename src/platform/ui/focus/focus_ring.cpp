/*
 * Chooses the control that deserves the focus ring and appends the ring's geometry to a mesh.
 * FocusRingTarget starts from the event system's selection and gives up at the first failed
 * condition; AddFocusRing needs just the node's rect.
 */
#include "platform/ui/focus/focus_ring.h"

#include "platform/engine/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus/modal_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_input.h"

namespace orin::ui_detail {

GameObject* FocusRingTarget(const std::vector<UiNode>& nodes) {
    EventSystem* es = EventSystem::current();
    if (!es || !es->showSelection) return nullptr;
    GameObject* sel = es->currentSelectedGameObject();
    if (!sel || !sel->activeInHierarchy() || sel->DestroyRequested()) return nullptr;
    auto* s = sel->GetComponent<Selectable>();
    if (!s || !s->enabled() || !s->navigable || !s->IsInteractable()) return nullptr;
    const UiNode* node = nullptr;
    for (const UiNode& n : nodes)
        if (n.go == sel) {
            node = &n;
            break;
        }
    // A control without a node in this list gets no ring, nor does one that is almost fully
    // transparent.
    if (!node || node->alpha < 0.05f || !node->interactable) return nullptr;
    if (ModalPanel::openCount() > 0) {
        int top = TopModal(nodes);
        // A negative index means no modal was found among the nodes, and then the selection is not
        // restricted.
        if (top >= 0 && !IsWithin(sel, nodes[static_cast<size_t>(top)].go)) return nullptr;
    }
    return sel;
}

void AddFocusRing(UiMesh& mesh, const UiNode& node) {
    constexpr float kGap = 7, kLine = 5;
    Rect2 r = node.rect;
    Rect2 outer{r.x - kGap - 2, r.y - kGap - 2, r.width + 2 * (kGap + 2), r.height + 2 * (kGap + 2)};
    Rect2 ring{r.x - kGap, r.y - kGap, r.width + 2 * kGap, r.height + 2 * kGap};
    float radius = std::min(24.0f, std::min(ring.width, ring.height) * 0.5f);
    // A dark edge under a bright one, so the ring reads on light and dark screens alike.
    static const SpritePtr edge = Sprites::RoundedFrame(26, kLine + 4);
    static const SpritePtr line = Sprites::RoundedFrame(24, kLine);
    // Small controls get tighter corners: a 20 x 20 control has a 34 x 34 ring, radius 17 and k of
    // about 1.41, while a 100 x 40 one keeps radius 24 and k = 1.
    float k = 24.0f / std::max(4.0f, radius);
    AddSlicedSprite(mesh, *edge, outer, k, false, outer, Color{0.02f, 0.03f, 0.08f, 0.75f});
    AddSlicedSprite(mesh, *line, ring, k, false, ring, Color::RGB255(255, 255, 255));
}

}  // namespace orin::ui_detail
