#pragma once
// The endless road: a fixed ring of road patches. When the car leaves the end of a patch, the
// rearmost patch leapfrogs to the front, so the road never ends and no patch is ever built or
// destroyed while driving. Whoever dresses the road (the scene) hears each move and lays the
// moved patch out anew (its pickups, ramps, roadworks and roadside for that stretch).
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;

class EnvironmentRegenerator : public Component {
public:
    std::vector<Ref<GameObject>> patches;
    float patchLengthZ = 60;
    // Called with the patch just moved to the front and the count of moves so far.
    std::function<void(GameObject& patch, int moveCount)> onPatchMoved;

    void Regenerate();
    int moveCount() const { return moves_; }

private:
    int moves_ = 0;
};

// Sits at the end of a road patch; the car leaving it moves the road on.
class PatchEndTrigger : public Component {
public:
    Ref<EnvironmentRegenerator> regenerator;
    void Start() override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace orin
