/*
 * Builds a level's gates and pieces from a stored layout in a coroutine that gives up control
 * between stages. The caller's makeRoot supplies the object the groups hang under, and the routine
 * tests that root again after each later wait, since it can go in between. The caller hears back
 * twice: through onGates before any piece exists, and through onPlaced after the last group.
 */
#include "stunt/layout_placement.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace orin {

namespace {

GameObject* PlaceGate(const std::string& tmpl, const Vec3& p, const Quat& r, const Vec3& s, GameObject* parent) {
    if (tmpl.empty()) return nullptr;
    GameObject* g = Templates::Instantiate(tmpl);
    if (!g) return nullptr;
    g->transform().SetLocalPosition(p);
    g->transform().SetLocalRotation(r);
    g->transform().SetLocalScale(s);
    if (parent) g->transform().SetParent(&parent->transform(), false);
    return g;
}

}  // namespace

// The layout and callbacks are taken by value because the coroutine outlives the call that starts
// it; a reference could dangle after the first wait.
Routine PlaceLayoutOverFrames(LevelDataScriptable layout, LayoutPlacement how) {
    co_await Wait::RealSeconds(0.1);
    Ref<GameObject> root(how.makeRoot ? how.makeRoot() : nullptr);
    if (!root) co_return;
    GameObject* gateParent = how.gatesUnderRoot ? root.get() : nullptr;
    Ref<GameObject> start(
        PlaceGate(layout.startPoint, layout.startPointPosition, layout.startPointRotation, layout.startPointScale, gateParent));
    co_await Wait::RealSeconds(0.1);
    if (!root) co_return;
    gateParent = how.gatesUnderRoot ? root.get() : nullptr;
    Ref<GameObject> finish(
        PlaceGate(layout.endPoint, layout.endPointPosition, layout.endPointRotation, layout.endPointScale, gateParent));
    // Either gate may be null here, when its template name is empty or nothing was instantiated.
    if (how.onGates) how.onGates(start.get(), finish.get());
    co_await Wait::RealSeconds(0.1);
    for (const auto& entry : layout.levelData) {
        if (!root) co_return;
        GameObject* group = GameObject::Create(entry.levelObject, root.get());
        // The shortest list decides: 5 positions, 5 rotations and 4 scales place 4 pieces.
        size_t n = std::min({entry.levelObjectPositions.size(), entry.levelObjectRotations.size(),
                             entry.levelObjectScales.size()});
        for (size_t i = 0; i < n; ++i) {
            GameObject* piece = Templates::Instantiate(entry.levelObject, entry.levelObjectPositions[i],
                                                       entry.levelObjectRotations[i], group);
            if (piece) piece->transform().SetLocalScale(entry.levelObjectScales[i]);
        }
        co_await Wait::RealSeconds(0.05);
    }
    if (root && how.onPlaced) how.onPlaced(root.get());
}

}  // namespace orin
