#pragma once
// What the career levels' character and car choice offers the level flow. The choice itself
// (characters on foot, parked cars, getting in) is its own component deriving from this; the
// level controller, the fall triggers and the result panel only need these operations.
//
// When a car has been entered, the choice hands it over with
// Orin_GameController::OnCareerCarChosen(car, spawnPoint), which makes it the level's player
// car, stores the respawn point and clears the run's stars and coins; the choice then starts
// the start countdown itself (RaceStartCountDown::StartCountDown(nullptr)).
#include "platform/engine/component.h"

namespace orin {

class CareerCharacterChoice : public Component {
public:
    // True while at least one character is left to try the level.
    virtual bool HasCharactersLeft() const = 0;
    // The next character picks another car (after a result or a fall).
    virtual void ChooseNextCharacter() = 0;
    // The walking character fell off the course: put it back.
    virtual void ResetPlayerPostion() = 0;
};

}  // namespace orin
