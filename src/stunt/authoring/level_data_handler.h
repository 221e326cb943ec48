#pragma once
// Authoring aid for a hand-built scene: when the scene starts (with readParent set) it records
// where the start and finish gates and the ramps of every type stand, appending to its
// LevelsData (capturing twice doubles the entries). The other parents are kept for the
// designer's overview of the scene and are not read.
#include <memory>

#include "platform/engine/component.h"
#include "stunt/authoring/levels_data.h"

namespace orin {

class LevelDataHandler : public Component {
public:
    std::shared_ptr<LevelsData> levelData;
    bool readParent = false;
    Ref<GameObject> startPoint, finishPoint;
    Ref<GameObject> ramp1Parent, ramp2Parent, ramp3Parent, ramp6Parent, ramp8Parent, ramp13Parent, ramp18Parent;
    Ref<GameObject> checkPointParent, coinsParent, starsParent, redContainersParent, orangeContainersParent,
        greenContainersParent, levelFailTriggerParent, palmTreesParent, woodenHutsParent, bigRocksParent,
        lightHouseParent, windMillsParent, blimpsParent, woodenBoxesParent, smallRampParent, rodBallObstacleParent,
        yellowSignBoardParent, woodenCylindersParent, woodenJumpTracksParent, woodenJumpTrackParent,
        dockRampsParent, pendulamsParent, woodSquaeBoxesParent, woodCratesParent, platformsParent,
        hotAirBaloonsParent;

    void ReadValuesFromScene();
    static void CopyValues(const Transform& from, MyTransform& to);

    void Start() override;
};

}  // namespace orin
