/*
 * Holds one process-wide flag for the on-screen steering mode; it starts as arrow buttons and goes
 * back to them on an engine reset.
 */
#include "frontend/driving_settings.h"

#include "platform/engine/engine_core.h"
#include "platform/engine/game_object.h"

namespace orin {

namespace {
bool& Wheel() {
    static bool wheel = false;
    return wheel;
}
const bool kReset = [] {
    Engine::AddResetHook([] { Wheel() = false; });
    return true;
}();
}  // namespace

void DrivingSettings::SetSteeringWheel(bool wheel) {
    (void)kReset;
    Wheel() = wheel;
}

bool DrivingSettings::steeringWheel() { return Wheel(); }

void DrivingSettings::ReapplyOrientation(GameObject* controls) { (void)controls; }

}  // namespace orin
