#pragma once
// Sets up the track devices a level's table lists on the pieces its layout placed: each entry
// names a component, the piece it goes on (template and index) and the component's settings,
// other pieces being named the same way. Runs once the layout stands.
//
// Components: DoMove, DoMoveY (with "restartEvery" / "startDelay" they keep cycling), Swing,
// Spin, GravityActivator, Moving_Object (its event calls "DoRestart", "ActivateGravityOnObjects",
// "Play" or "SetActive" on other pieces), PlaneEnableDisable, RampFlip, RollTrigger,
// FixRotationTrigger, StuntTrigger and AnimationManager (its "path" becomes a route of nodes).
#include <vector>

#include "stunt/level_table.h"

namespace orin {

class GameObject;

class LevelDevices {
public:
    // The copy `ref.index` of the group named `ref.levelObject` under the level's root, or null.
    static GameObject* FindPiece(GameObject* levelRoot, const PieceRef& ref);
    // Returns how many devices were set up; an unknown component or a missing piece is logged
    // and skipped.
    static int Apply(GameObject* levelRoot, const std::vector<DeviceSetup>& devices);
};

}  // namespace orin
