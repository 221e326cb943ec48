#pragma once
// The settings window as a panel any screen can host: volume with Save, graphics quality
// (three toggles, or the compact arrow selector), arrows or steering wheel, and the hand.
// Built hidden; showing its root object opens it.
namespace orin {
class GameObject;
class SettingsWindow;
}  // namespace orin

namespace orin::content {

enum class QualitySelector { Toggles, Arrows };

// Returns the window component; its object ("SettingsWindow") is the dimmed root to show.
SettingsWindow* BuildSettingsWindow(GameObject* canvas, QualitySelector selector = QualitySelector::Toggles);

}  // namespace orin::content
