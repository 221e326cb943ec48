#pragma once
// The level selection's world chooser: a button under the coin counter opens a card of six
// choices, LEVEL'S OWN and the five worlds, each world locked until the mode's progress opens it.
namespace orin {

class GameObject;
class EnvironmentSelection;

// Builds the button and the chooser on `canvas` (stunt modes only) and returns the chooser.
EnvironmentSelection* BuildEnvironmentChooser(GameObject* canvas);

}  // namespace orin
