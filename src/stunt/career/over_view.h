#pragma once
// On the career overview camera: StartLevel ends the flight and opens the character choice
// without touching the HUD or the level timer. Under the autopilot it also ends the flight by
// itself once the camera has flown the course once, as a player pressing "Play" would.
#include "platform/engine/component.h"

namespace orin {

class Orin_GameController;
class AnimationPlayer;

class OverView : public Component {
public:
    Ref<Orin_GameController> gameController;
    bool endAfterOneFlight = false;  // set for the autopilot

    void StartLevel();

    void OnEnable() override;
    void Update() override;

private:
    Ref<AnimationPlayer> player_;
};

}  // namespace orin
