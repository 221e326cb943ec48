/*
 * Each frame turns the two input axes into one walking direction for the character's motor, and
 * stops the motor when disabled.
 */
#include "stunt/career/on_foot_driver.h"

#include "platform/character/character_motor.h"
#include "platform/engine/engine.h"
#include "stunt/career/character_camera.h"

namespace orin {

void OnFootDriver::Awake() {
    if (!motor) motor = GetComponent<CharacterMotor>();
}

void OnFootDriver::Update() {
    if (!motor) return;
    float x = Input::GetAxis("Horizontal");
    float y = Input::GetAxis("Vertical");
    // World axes are used while no view is set.
    Vec3 fwd = Vec3::Forward(), right = Vec3::Right();
    if (view) {
        fwd = view->flatForward();
        right = view->flatRight();
    }
    motor->Move(fwd * y + right * x);
}

void OnFootDriver::OnDisable() {
    if (motor) motor->Stop();
}

}  // namespace orin
