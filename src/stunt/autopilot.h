#pragma once
// The autopilot (--autoplay): the computer driver on the player's own car, following the level's
// waypoint path. The driver steers; the autopilot keeps to the course's advised speeds (eased
// down before bends and the line's own lane changes, slowed to a loop's speed before it and never
// braked in it, no faster over crests than the car stays on the road, braking earlier downhill,
// taking jumps no faster than the run-out after the landing allows), burns nitro where the
// course asks for more speed than the engine gives, lets the wheels roll in the air, brakes hard
// and steers hard at speed only on four wheels settled after a landing, runs into a loop
// straight (its path drifts sideways as it climbs), and presses on from the multiplayer opponent
// card. It waits, like the player, until the start countdown hands the car
// over.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "stunt/level_table.h"

namespace orin {

class AICarController;
class CarController;
class GameObject;
class WaypointPath;

class Autopilot : public Component {
public:
    Ref<AICarController> driver;
    Ref<CarController> car;
    std::vector<PathPoint> course;  // the level's waypoints with their advised speeds and kinds
    // Take-off speed bands of the course's jumps, in driving order (one per "takeoff" point).
    std::vector<std::pair<float, float>> jumpBands;
    float plannedDecel = 4.5f;      // m/s² the autopilot brakes with when it plans ahead (the car can do about 6)
    float crestGrip = 7.0f;         // m/s² of downward pull a crest may ask before the car flies
    float dipGrip = 0.0f;           // m/s² of extra load a dip may put on the springs (0: no limit)
    float hazardMargin = 1.4f;      // m the car keeps further from sliding blocks than the line does

    // Puts the autopilot on the car when the game was started with --autoplay; returns it (or null).
    static Autopilot* AttachIfRequested(GameObject* car, const Level_Data* level = nullptr);
    // Puts the driver and the autopilot on the car along `path` (the first path in the scene when null).
    static Autopilot* Attach(GameObject* car, const Level_Data* level = nullptr, WaypointPath* path = nullptr);
    // The speed a jump is taken at: inside its band, nearer its slow end, so the car lands well
    // within the landing piece and can still make what follows.
    static float TakeoffSpeed(float minSpeed, float maxSpeed);
    static bool Requested();

    // The speed to hold now, from the advised speeds within reach ahead of course point `index`
    // at speed `v` (m/s); `loopSpeed` is the speed of a loop within 60 m (0 when none).
    float TargetSpeed(size_t index, float v, float& loopSpeed) const;

    // Starts over from where the car stands now (after the car was put back somewhere else).
    void Restart();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    size_t Nearest(const Vec3& p);
    void KeepClearOfHazards(AICarController& ai, WaypointPath& path, float dt);
    struct Hazard {
        Ref<GameObject> object;
        float pathDistance = 0;
        float margin = 0;  // m of room asked for beyond the line
    };
    std::vector<Hazard> hazards_;
    std::vector<float> dist_;
    std::vector<float> limit_;  // per course point: the speed the autopilot holds there
    size_t index_ = 0;
    float sinceGround_ = 0;
    float sinceFirm_ = 0;
    float airTime_ = 0;     // s with no wheel on the ground, this flight
    float lastFlight_ = 0;  // s the last flight lasted
    bool usingNitro_ = false;
};

}  // namespace orin
