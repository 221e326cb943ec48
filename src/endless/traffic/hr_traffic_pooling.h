#pragma once
// The endless road's traffic: a fixed set of cars built once (from the "Traffic" object pool)
// and moved, never created or destroyed, while the run goes on. A car that falls 15 m behind
// the camera, or drifts more than 525 m ahead, is put back into a random lane 150-499 m ahead;
// if that spot overlaps another car, or would leave no lane open around it, it waits, hidden,
// for a later frame. The number of cars on
// the road grows with the distance driven (the denser stretches come later in a run).
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class GameObject;
class HR_TrafficCar;
class Transform;

class HR_TrafficPooling : public Component {
public:
    static HR_TrafficPooling* instance();

    struct TrafficCars {
        std::string trafficCar;  // template name
        int frequence = 1;
    };

    Ref<GameObject> reference;  // follows the main camera
    std::vector<Ref<GameObject>> lines;
    std::vector<TrafficCars> trafficCars;
    std::vector<Ref<HR_TrafficCar>> _trafficCars;
    float trafficSpawnDelay = 1;
    // How many of the pool's cars are on the road at a distance: starts at `startCars`, one more
    // every `metersPerExtraCar`, never more than the pool (0: always the whole pool).
    int startCars = 0;
    float metersPerExtraCar = 400;
    // A respawned car never closes the last open lane within this many metres of itself.
    float wallGap = 45;
    // A wall of cars across every lane further ahead of the camera than this is opened up.
    float wallClearDistance = 160;

    std::vector<HR_TrafficCar*> GetCarsOnLane(int laneIndex) const;
    bool created() const { return created_; }
    int carsAllowed() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CreateTraffic();
    void Realign(HR_TrafficCar& car, float refZ);
    bool Overlaps(const HR_TrafficCar& car) const;
    bool ClosesTheRoad(const HR_TrafficCar& car) const;
    void OpenWalls(float refZ);
    bool created_ = false;
};

}  // namespace orin
