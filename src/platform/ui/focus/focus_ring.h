#pragma once
// The focus ring: a bright frame drawn around the control that has the keyboard and pad focus,
// over the control and its label. It shows while the player moves around by keys or pad (not
// after a tap or click), and never on a control that is hidden, disabled or under a dialog.
#include <vector>

#include "platform/ui/ui_system.h"

namespace orin {

class GameObject;
struct UiMesh;

namespace ui_detail {
// The focused control to ring this frame, or nullptr.
GameObject* FocusRingTarget(const std::vector<UiNode>& nodes);
// The ring's mesh in the control's local units.
void AddFocusRing(UiMesh& mesh, const UiNode& node);
}  // namespace ui_detail

}  // namespace orin
