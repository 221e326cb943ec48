#pragma once
// The lobby's autopilot (--autoplay in "Freemode"): drives from the lobby start along the roads
// to the lowest-numbered portal whose series is not yet driven to its end, into it, plays the
// portal level it leads to with the stunt autopilot, takes the result (declining the ad offer)
// and drives on to the next portal. After a fall it retries the level.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "stunt/level_table.h"

namespace orin {

class FreeModeManager;
class WaypointPath;

class LobbyAutopilot : public Component {
public:
    Ref<FreeModeManager> manager;

    static bool Requested();
    // The portal the autopilot heads for: the lowest-numbered one not yet cleared (portal 1 once
    // every portal is).
    static int TargetPortal();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Driving { None, ToPortal, Level };
    void Drop();
    void DriveAlong(const std::vector<PathPoint>& points, const Level_Data* level, Driving what);

    Driving driving_ = Driving::None;
    Ref<GameObject> path_;
    int entry_ = -1;
    bool waitFrame_ = false;  // the old driver goes at the end of the frame; the new one comes next frame
    double phaseSince_ = 0;
    double startedAt_ = 0;
    int lastPhase_ = -1;
};

}  // namespace orin
