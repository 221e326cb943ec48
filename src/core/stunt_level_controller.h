#pragma once
// What the game-wide state needs from the controller of a running stunt level. The stunt
// level's own controller (`Orin_GameController`) derives from this; `GameManager` finds it
// through the scene (first object of this type, or the object tagged "GameController") and
// asks it to check the level whenever an objective is reached or the level is lost.
#include "platform/engine/component.h"

namespace orin {

class StuntLevelController : public Component {
public:
    // reason 0: an objective was reached or the level timer ran out; 1: a fail trigger or an
    // expired revive offer. The controller decides whether the level is won or lost.
    virtual void OnLevelCheck(int reason) = 0;

    // While set the controller stops counting level time.
    bool TimerPaused = false;
};

}  // namespace orin
