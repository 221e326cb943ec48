/*
 * DoBarrelRoll notes the heading and works out the duration from the car's speed, then a coroutine
 * turns the car step by step while levelling the other angles. The running flag blocks a second
 * roll until the coroutine ends, when the spin is stopped and the camera's rotation locks are
 * released.
 */
#include "stunt/tricks/barrel_roller.h"

#include <algorithm>
#include <cmath>

namespace orin {

void BarrelRoller::Start() {
    thisRigidbody = GetComponent<Rigidbody>();
    playerCam = vehicle_kit::DrivingCamera();
}

Rigidbody* BarrelRoller::Body() {
    if (!thisRigidbody) thisRigidbody = GetComponent<Rigidbody>();
    return thisRigidbody.get();
}

void BarrelRoller::DoBarrelRoll(RollAxies axies, RollDirection direction, int rollCount) {
    if (isDoingBarrelRoll) return;
    initialRotation = transform().eulerAngles();
    Rigidbody* body = Body();
    float speed = body ? body->velocity().Length() : 0.0f;
    // A count below one (a hand-set ramp) counts as one turn rather than dividing by zero.
    rollDuration = speed / 30.0f / static_cast<float>(std::max(1, rollCount));
    StartCoroutine(RollRoutine(axies, direction), "RollRoutine");
    isDoingBarrelRoll = true;
}

Routine BarrelRoller::RollRoutine(RollAxies axies, RollDirection direction) {
    co_await Wait::Seconds(0.1);
    const int axis = static_cast<int>(axies);
    float start = transform().eulerAngles()[axis];
    float end = start;
    if (direction == RollDirection::Left) {
        // Left counts up to 360. From 10 it turns 350 degrees; a car tilted the other way, say at
        // 350, starts from 1, or it would turn only 10.
        if (start > 90) start = 1;
        end = 360;
    } else if (direction == RollDirection::Right) {
        if (start < 90) start = 359;
        end = 0;
    }
    rollStartAngle = start;
    rollEndAngle = end;
    const float duration = rollDuration;
    float elapsed = 0;
    do {
        elapsed += Time::unscaledDeltaTime();
        // A zero duration goes straight to the end pose in a single pass.
        float t = duration > 0 ? mathf::Clamp01(elapsed / duration) : 1.0f;
        Vec3 e = transform().eulerAngles();
        float turned = std::fmod(start + (end - start) * t, 360.0f);
        // Pitch eases to level and yaw to the heading noted at the start; the chosen axis is then
        // overwritten with the roll angle.
        Vec3 goal{mathf::LerpAngle(e.x, 0, t), mathf::LerpAngle(e.y, initialRotation.y, t), e.z};
        goal[axis] = turned;
        Quat q = Quat::Euler(goal);
        if (Rigidbody* body = Body())
            vehicle_kit::TurnAboutCentre(*body, q);
        else
            transform().SetRotation(q);
        if (elapsed >= duration) break;
        co_await Wait::NextFrame();
    } while (elapsed < duration);

    // Physics would otherwise carry on any spin left over from before or during the roll.
    if (Rigidbody* body = Body()) body->SetAngularVelocity(Vec3::Zero());
    if (!playerCam) playerCam = vehicle_kit::DrivingCamera();
    if (playerCam) {
        playerCam->isFixXRotation = false;
        playerCam->isFixYRotation = false;
    }
    isDoingBarrelRoll = false;
}

}  // namespace orin
