#pragma once
// The lobby's map: an island in the sea with a ring boulevard, a plaza with the lighthouse, a
// ramp park, a little town, windmill fields and fifteen portals on spurs off the ring, each an
// arch with its glowing gate, its number on top, a beacon seen from afar and a lamp per level
// lit for the levels driven; coins along the roads. Beside the island, out at sea, the carrier
// (the start of portals 1 to 12) and far off the mountain's foot (portals 13 to 15).
//
// The island is the lobby environment template ("LobbyEnvironment"): hidden while a portal
// level is driven. The sea, the sky and the carrier are the scene's own.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "stunt/level_table.h"

namespace orin {

class GameObject;
class MeshRenderer;

namespace lobby {

constexpr float kRingRadius = 300.0f;
constexpr float kIslandHalf = 500.0f;
Vec3 IslandCentre();
// Portal k's ring angle (degrees, from +x toward +z), its gate's centre, and the pose a car
// stands in a few metres before the gate, facing it.
float PortalAngle(int portal);
Vec3 PortalGate(int portal);
Pose PortalApproach(int portal);
// The lobby start: on the ring south of the plaza, facing along it toward portal 1.
Pose LobbyStart();
// The carrier's deck start (portals 1 to 12) and the mountain's foot (13 to 15), where the
// portal levels' layouts begin.
Pose CarrierStart();
Pose MountainStart();
// The way by road from `from` (on or near the ring) into portal k, with advised speeds: along
// the ring the way it runs, then out along the portal's spur and through the gate.
std::vector<PathPoint> RouteToPortal(const Vec3& from, int portal);

// Registers the "LobbyEnvironment" template (the island) and "LobbyReturnShine".
void EnsureLobbyTemplates();
// The scene's own surroundings: the sea and the carrier's hull (returned, hidden) .
GameObject* BuildSea();
GameObject* BuildCarrier();

// A portal's lamps: one per level of its series, lit gold for each level driven, all green once
// the series has been driven to its end; rebuilt whenever the portal's progress changes.
class PortalBoard : public Component {
public:
    int portal = 1;
    Ref<MeshRenderer> lamps;
    void Update() override;
    void Refresh();

private:
    int shownCounter_ = -1;
    bool shownCleared_ = false;
};

}  // namespace lobby
}  // namespace orin
