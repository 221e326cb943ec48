#pragma once
// The race's screens in the game's look, wired to the race HUD, the race manager and the racing
// controller: the in-race display (place, lap, times, standings, countdown lights, wrong-way
// warning, race messages, drift points, speed and the on-screen driving controls), the
// starting grid, pause, knock-out, results (with the drift results and the replay button), the
// replay bar, the reward-doubling offer and the loading cover. Also the name-tag template.
#include <string>

namespace orin {

class GameObject;
class RaceUI;

struct RaceScreens {
    GameObject* canvas = nullptr;
    GameObject* markers = nullptr;  // the name tags go here, under the panels
};

// Builds everything and fills `ui`'s references; the buttons reach the race manager and the
// racing controller through their instances when pressed.
RaceScreens BuildRaceScreens(RaceUI& ui, int racerRows);

// "RacerNameTag": a small pill with a racer's name, kept over its car by RacerNameTag.
void EnsureRaceMarkerTemplates();

}  // namespace orin
