#include "stunt/tricks/child_to_parent_script.h"

#include <vector>

#include "platform/engine/game_object.h"

namespace orin {

namespace {
void Collect(Transform& t, const std::string& needle, std::vector<Transform*>& out) {
    if (t.gameObject()->name.find(needle) != std::string::npos) out.push_back(&t);
    for (Transform* c : t.children()) Collect(*c, needle, out);
}
}  // namespace

int ChildToParentScript::MoveChildren() {
    if (!_newParentObject) return 0;
    // Gather first: re-parenting while walking would skip or revisit parts.
    std::vector<Transform*> parts;
    Collect(transform(), _childName, parts);
    Transform& parent = _newParentObject->transform();
    int moved = 0;
    for (Transform* t : parts) {
        if (t == &parent || parent.IsChildOf(t)) continue;  // would put the parent under itself
        t->SetParent(&parent, true);
        ++moved;
    }
    return moved;
}

}  // namespace orin
