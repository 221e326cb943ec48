/*
 * Lists the enabled hazards as raw pointers: each adds itself in OnEnable and must leave through
 * OnDisable before it is destroyed, or readers of Active() would follow a dangling pointer.
 */
#include "endless/road_hazard.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

namespace {
std::vector<RoadHazard*>& List() {
    static std::vector<RoadHazard*> l;
    return l;
}
const bool kReset = [] {
    Engine::AddResetHook([] { List().clear(); });
    return true;
}();
}  // namespace

const std::vector<RoadHazard*>& RoadHazard::Active() { return List(); }

void RoadHazard::OnEnable() {
    (void)kReset;
    List().push_back(this);
}

void RoadHazard::OnDisable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace orin
