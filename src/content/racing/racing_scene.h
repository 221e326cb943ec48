#pragma once
// The racing scene "MyGamePlay": one track of the race-track table with its race. The track is
// GameManager.CurrentLevel (from 0), the car GameManager.CurrentPlayer, the race settings the
// game-wide ones the track chooser copied; opened straight from the command line (--scene
// MyGamePlay --level N --car C, N from 1) it races track N with that track's own settings.
namespace orin {

// Copies track `index`'s race settings (type, difficulty, laps, rivals, reward) into the
// game-wide state, as the track chooser's play button does.
void ApplyTrackSettings(int index);
// Moves the game-wide state on to the track after the current one when that track is open;
// false when there is none (the last track, or the next one still locked).
bool ChooseNextTrack();
void RegisterRacingScene();

}  // namespace orin
