#pragma once
// The garage's paint shop panel (frontend/customization/customization_handler.h) and the
// decal painter it drives.
namespace orin {
class Camera;
class CustomizationHandler;
class GameObject;
class Orin_PlayerSelection;
class ShowroomTurntable;

namespace content {
// Builds the shop under the canvas (hidden until PAINT), its painter on the garage camera.
// `mainUi` is the garage's own screen, hidden while the shop is open.
CustomizationHandler* BuildPaintShop(GameObject* canvasRoot, GameObject* mainUi, Orin_PlayerSelection* garage,
                                     ShowroomTurntable* turntable, Camera* camera);
}  // namespace content
}  // namespace orin
