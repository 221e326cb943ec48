#pragma once
// Placing a level's layout as the level opens, spread over a few frames: 0.1 s of real time, the
// root and the start gate, 0.1 s, the finish gate, 0.1 s, then one group per layout entry (named
// like its piece template, a child of the root, one copy per stored position, rotation and
// scale), 0.05 s after each group. The stunt levels place their layout this way under the level
// controller; the lobby places its portal levels under a scene-root "Level" whose children the
// gates become, so they go with it.
#include <functional>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "stunt/level_layout.h"

namespace orin {

class GameObject;

struct LayoutPlacement {
    std::function<GameObject*()> makeRoot;         // called after the first wait
    bool gatesUnderRoot = false;                   // the gates become children of the root
    std::function<void(GameObject* start, GameObject* finish)> onGates;  // once both stand
    std::function<void(GameObject* root)> onPlaced;                      // once every piece stands
};

// Stops early, placing nothing more, if the root goes while it runs.
Routine PlaceLayoutOverFrames(LevelDataScriptable layout, LayoutPlacement how);

}  // namespace orin
