#pragma once
// The loading cover in the game's look: a full-screen backdrop with the game's name, a rounded
// progress bar ("FillBar", its "Fill" image), the percentage ("Percentage") and a tip line
// ("Tip"), with a LoadingScreen component wired to them. Built hidden; LoadingScreen::LoadScene
// shows it.
#include <string>

namespace orin {

class GameObject;
class LoadingScreen;

// Builds "LoadingScreen" under a UI parent (a canvas); returns its component.
LoadingScreen* BuildLoadingScreen(GameObject* parent, const std::string& name = "LoadingScreen");

}  // namespace orin
