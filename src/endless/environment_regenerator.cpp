/*
 * Keeps the road going by moving the rearmost patch one length beyond the foremost whenever the
 * player's car leaves a trigger.
 */
#include "endless/environment_regenerator.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"

namespace orin {

void EnvironmentRegenerator::Regenerate() {
    // Sorting in place keeps the ring's one vector: no allocation per move.
    std::sort(patches.begin(), patches.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        // A dead reference sorts to the far end, so the live patches stand first.
        float za = a ? a->transform().position().z : 1e30f;
        float zb = b ? b->transform().position().z : 1e30f;
        return za < zb;
    });
    size_t live = 0;
    while (live < patches.size() && patches[live]) ++live;
    // A single live patch would be both rear and front and would leapfrog itself.
    if (live < 2) return;
    GameObject* rear = patches.front().get();
    GameObject* front = patches[live - 1].get();
    // With 60 m patches at z 0, 60 and 120, the first goes to 180.
    rear->transform().SetPosition(front->transform().position() + Vec3::Forward() * patchLengthZ);
    ++moves_;
    if (onPatchMoved) onPatchMoved(*rear, moves_);
}

void PatchEndTrigger::Start() {
    if (!regenerator) regenerator = GetComponentInParent<EnvironmentRegenerator>(true);
}

void PatchEndTrigger::OnTriggerExit(Collider& other) {
    GameObject* root = other.rootObject();
    if (!root || !root->CompareTag("Player") || !regenerator) return;
    regenerator->Regenerate();
}

}  // namespace orin
