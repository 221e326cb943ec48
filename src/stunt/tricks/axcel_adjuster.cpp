/*
 * Every frame puts each axle midway between its two joints and turns it along the line joining
 * them.
 */
#include "stunt/tricks/axcel_adjuster.h"

#include "platform/engine/game_object.h"

namespace orin {

void AxcelAdjuster::Place(GameObject* axle, GameObject* left, GameObject* right) {
    if (!axle || !left || !right) return;
    Vec3 l = left->transform().position();
    Vec3 r = right->transform().position();
    Transform& t = axle->transform();
    t.SetPosition((l + r) * 0.5f);
    Vec3 across = l - r;
    // Joints closer than 0.00001 apart give no usable direction, so the old rotation stays.
    if (across.SqrLength() < 1e-10f) return;
    // The quarter turn lays the axle's x axis, not its z axis, along that line.
    t.SetRotation(Quat::LookRotation(across, transform().up()) * Quat::AngleAxis(90, Vec3::Up()));
}

void AxcelAdjuster::Update() {
    Place(frontAxcel.get(), frontLeftAxcelJoint.get(), frontRightAxcelJoint.get());
    Place(rearAxcel.get(), rearLeftAxcelJoint.get(), rearRightAxcelJoint.get());
}

}  // namespace orin
