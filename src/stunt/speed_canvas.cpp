/*
 * Looks for the car every frame until one is found, then attaches once; a canvas whose
 * targetVehicle is already set stays where it is.
 */
#include "stunt/speed_canvas.h"

#include "platform/engine/game_object.h"

namespace orin {

void SpeedCanvas::Update() {
    if (targetVehicle) return;
    GameObject* car = GameObject::FindWithTag("Player");
    if (!car) return;
    targetVehicle = car;
    Transform& t = transform();
    t.SetParent(&car->transform(), false);
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalScale(Vec3::One());
    t.SetLocalPosition(offSet);
    t.SetRotation(car->transform().rotation());
}

}  // namespace orin
