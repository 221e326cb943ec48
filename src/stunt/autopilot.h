#pragma once
// The autopilot (--autoplay): the computer driver on the player's own car, following the level's
// waypoint path, plus what a player does beyond steering and pedals: no braking or steering in
// the air (the wheels land rolling), nitro on the run-ups where the course asks for more speed
// than the car has, and pressing on from the multiplayer opponent card. It waits, like the
// player, until the start countdown hands the car over.
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace orin {

class AICarController;
class CarController;
class GameObject;
class WaypointPath;

class Autopilot : public Component {
public:
    Ref<AICarController> driver;
    Ref<CarController> car;
    float landingGrace = 0.4f;  // s after touching down without brakes

    // Puts the autopilot on the car when the game was started with --autoplay; returns it (or null).
    static Autopilot* AttachIfRequested(GameObject* car);
    // Puts the driver and the autopilot on the car along `path` (the first path in the scene when null).
    static Autopilot* Attach(GameObject* car, WaypointPath* path = nullptr);
    static bool Requested();

    void FixedUpdate() override;
    void Update() override;

private:
    float sinceGround_ = 0;
    bool usingNitro_ = false;
};

}  // namespace orin
