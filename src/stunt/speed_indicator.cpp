/*
 * Polls the active player car every frame and writes its scaled speed into the label. When the
 * active car changes, one frame only swaps the reference and the old text stays up.
 */
#include "stunt/speed_indicator.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/text.h"
#include "platform/vehicle/car_controller.h"
#include "platform/vehicle/vehicle_kit.h"

namespace orin {

std::string SpeedIndicator::Format(float shownSpeed) {
    // Drops the fraction: a car speed of 50.4 becomes 60.48 and shows as 60.
    return std::to_string(static_cast<int>(std::trunc(shownSpeed))) + " <size=80>kmph</size>";
}

void SpeedIndicator::Start() {
    if (!textComponent) textComponent = GetComponent<Text>();
}

void SpeedIndicator::Update() {
    CarController* active = VehicleKit::activePlayerVehicle();
    if (carController && carController.get() == active) {
        speed = carController->speed * 1.2f;
        if (textComponent) textComponent->text = Format(speed);
    } else {
        carController = active;  // shown from the next frame on
    }
}

}  // namespace orin
