#pragma once
// The drivers of a race. OpponentDriver puts the vehicle kit's computer driver on a rival car
// at one of four difficulties (Custom keeps the driver's own tuning); RacePlayerInput is the
// player's side: the car reads the keyboard, pad and on-screen controls itself, and this adds
// the race's own keys (Escape / P / the pad's Start pause, R puts the car back on the track).
#include "platform/engine/component.h"

namespace orin {

class AICarController;

// Difficulty values: 0 Custom, 1 Easy, 2 Medium, 3 Hard.
class OpponentDriver : public Component {
public:
    int difficulty = 0;
    void SetDifficulty(int aiDifficulty);
    AICarController* driver() const;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The tuning each difficulty gives the driver: share of the target speed, grip dared in bends.
    static float SpeedScaleFor(int aiDifficulty);
    static float GripFor(int aiDifficulty);
};

class RacePlayerInput : public Component {
public:
    void Update() override;
};

}  // namespace orin
