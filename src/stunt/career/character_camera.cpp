/*
 * Keeps a heading of its own and derives the camera's place from it each frame, after the target
 * has moved. The first frame with a target snaps the heading to the target's; later frames ease
 * towards it, and Place then sets position and rotation.
 */
#include "stunt/career/character_camera.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace orin {

Vec3 CharacterCamera::flatForward() const { return Quat::AngleAxis(heading, Vec3::Up()) * Vec3::Forward(); }
Vec3 CharacterCamera::flatRight() const { return Quat::AngleAxis(heading, Vec3::Up()) * Vec3::Right(); }

void CharacterCamera::Snap() {
    if (!target) return;
    heading = target->transform().eulerAngles().y;
    snapped_ = true;
    Place();
}

void CharacterCamera::Place() {
    Vec3 focus = target->transform().position() + Vec3{0, lookHeight, 0};
    // With the default values this is 5 back and 1.1 up from the focus point, a length of about
    // 5.12.
    Vec3 back = flatForward() * -distance + Vec3{0, height - lookHeight, 0};
    // Pull in when something solid stands between the character and the camera.
    RaycastHit hit;
    float len = back.Length();
    if (Physics::Raycast(focus, back / len, len, hit, LayerMask::kDefaultRaycastLayers & ~(1 << LayerMask::Player),
                         QueryTriggerInteraction::Ignore))
        back = back / len * std::max(0.8f, hit.distance - 0.3f);
    transform().SetPosition(focus + back);
    transform().SetRotation(Quat::LookRotation(focus - (focus + back), Vec3::Up()));
}

void CharacterCamera::LateUpdate() {
    if (!target) return;
    if (!snapped_) {
        Snap();
        return;
    }
    Vec3 facing = target->transform().forward();
    facing.y = 0;
    // A dot product above 0.8 means within about 37 degrees of the view, so walking sideways or
    // towards the camera leaves the heading alone.
    if (facing.SqrLength() > 1e-6f && Vec3::Dot(facing.Normalized(), flatForward()) > 0.8f) {
        float goal = target->transform().eulerAngles().y;
        heading = mathf::LerpAngle(heading, goal, followRate * Time::deltaTime());
    }
    Place();
}

}  // namespace orin
