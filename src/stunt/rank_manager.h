#pragma once
// Places in a multiplayer stunt level: every 0.1 s the cars are ordered by the distance they
// still have to drive along the waypoint path (a stable order: equal distances keep the order
// the cars were found in). Stops for good once any car reaches the finish.
#include <map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class VehicleStats;

class RankManager : public Component {
public:
    static RankManager* Instance();

    std::vector<Ref<VehicleStats>> racers;
    std::map<VehicleStats*, float> _racers;
    std::vector<float> temp;  // remaining distances in place order

    void UpdateRanks();
    // The ranked cars in the order they were found (not in place order).
    std::vector<VehicleStats*> GetRacerVehicles() const;
    int TotalRacers() const { return static_cast<int>(racers.size()); }
    void StopUpdatingRanks();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartRanking();
};

}  // namespace orin
