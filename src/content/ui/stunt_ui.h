#pragma once
// The screens of a stunt level, built in the game's look and wired to its controller: the HUD
// (timer, coins, stars, speed, nitro bar and button, reset and pause, on-screen driving
// controls), the traffic-light countdown, the pause menu, the result panel of each mode with its
// counters and stars, the failure panel with its reason, the double-reward offer and its success
// popup, the revive offer, the multiplayer opponent card and the loading covers.
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

#include "core/game_enums.h"

namespace orin {

class GameObject;
class Orin_GameController;
class RaceStartCountDown;

// Draw order of a stunt level's canvases: the level's screens (0), the career's overview and
// driver choice (5), then the pause menu and the loading covers over both.
constexpr int kCareerScreensOrder = 5;
constexpr int kStuntOverlayOrder = 10;

struct StuntUi {
    GameObject* canvas = nullptr;
    GameObject* overlay = nullptr;  // the pause menu and the loading covers
    GameObject* hud = nullptr;
    GameObject* countdownUi = nullptr;
};

// Builds the canvas and every panel for a scene hosting `mode` (the multiplayer card only in
// MULTIPLAYER scenes), fills the controller's panel and label references, and wires the buttons.
// `countdown` (the scene's start countdown) gets its lights, texts, images and HUD.
// The racers' avatars (players pick one by SaveData::playerAvatarIndex; opponents get one too).
std::vector<SpritePtr> StuntAvatars();

StuntUi BuildStuntUi(Orin_GameController& controller, RaceStartCountDown* countdown, GameMode mode);
// The traffic lights and the big number of the start countdown under a UI parent, wired to
// `countdown` (scenes with a controller of their own, such as the bonus run).
GameObject* BuildCountdownUi(GameObject* parent, RaceStartCountDown* countdown);

}  // namespace orin
