#pragma once
// The controls page as a dialog any screen can host (the settings window's CONTROLS button,
// the pause menu's). Built hidden; showing its root object ("ControlsPage") opens it.
namespace orin {
class ControlsPage;
class GameObject;
}  // namespace orin

namespace orin::content {

ControlsPage* BuildControlsPage(GameObject* canvas);

}  // namespace orin::content
